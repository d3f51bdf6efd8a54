// The translation table: key sequences folded into single keys (or dropped)
// before anything reads them.
#pragma once

#include <string>
#include <vector>

#include "input/input_state.hh"

namespace jo {

struct Editor;

// Adds or changes a sequence: output 0 stops translating it, kTranslateDiscard
// drops it. Every node on the path waits at least waitMs.
void translateInsert(TranslateNode& root, const std::vector<KeyCode>& keys, uint16_t output, int32_t waitMs);
// The child of node with key k, or null.
TranslateNode* translateChild(const TranslateNode& node, KeyCode k);
// Fills the table with the terminal's own sequences.
void installPlatformTranslations(Editor& ed);
// The "*translate-key*" listing text.
std::string translateListing(const Editor& ed);

}  // namespace jo

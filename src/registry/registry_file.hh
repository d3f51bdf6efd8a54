// Registry files: the text form of a subtree, read and saved through the
// file layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace jo {

struct Editor;
struct Line;
struct RegistryNode;

// Applies a mode string ("uA" sets u, clears a) to modes; false after
// "Illegal Registry mode" for any other letter.
bool applyRegistryModes(Editor& ed, std::string_view letters, uint16_t& modes);

// Reads a file (fileName null: REG_FILE clear, the current buffer) into
// the node at path as the read options in modes say. The node, or null
// after a report; *parsed is false when the text had an error.
RegistryNode* readRegistry(Editor& ed, std::string_view path, std::string_view fileName, uint16_t modes,
                           bool* parsed = nullptr);
// Writes node's subtree to fileName (empty: the node's own file), or with
// toBuffer into the current buffer at the dot. 1, or 0 after a report.
int saveRegistry(Editor& ed, RegistryNode& node, std::string_view fileName, uint16_t modes, bool toBuffer = false);

// The file form of the subtree below top, one node a line.
std::string registryText(const RegistryNode& top);
// Parses lines (the ring after head) into node; 1, or 0 after a report
// naming `where`.
int parseRegistryLines(Editor& ed, RegistryNode& node, const Line* head, std::string_view where);

}  // namespace jo

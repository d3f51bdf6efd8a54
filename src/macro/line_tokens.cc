// Splitting a macro line once and handing its tokens out as the tokenizer would.
#include "macro/line_tokens.hh"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "macro/macro_state.hh"
#include "macro/tokenizer.hh"

namespace jo {

// Splits a macro line into tokens once and replays them, so that a repeated line skips the
// tokenizer. One function records where each token starts and stops, a per-body cache decides when
// a line is worth splitting, and the reader serves recorded tokens while line and position still
// match. Otherwise it falls back to the tokenizer, moving ms.pos the same way.
LineTokensRef tokenizeLine(std::string_view text) {
  auto lt = std::make_unique<LineTokens>();
  lt->source.assign(text);
  size_t pos = 0;
  for (;;) {
    LineToken t;
    t.from = static_cast<uint32_t>(pos);
    t.text = nextToken(text, pos);
    t.to = static_cast<uint32_t>(pos);
    const bool last = t.text.empty();
    lt->tokens.push_back(std::move(t));
    if (last) break;
  }
  return LineTokensRef(lt.release());
}

LineTokensRef BodyTokens::line(size_t index, std::string_view text) {
  if (index >= ran_.size()) ran_.resize(index + 1);
  // The first call for an index only marks it and returns null; a loop's second pass over the line
  // splits it.
  if (!ran_[index]) {
    ran_[index] = true;
    return {};
  }
  if (index >= lines_.size()) lines_.resize(index + 1);
  LineTokensRef& slot = lines_[index];
  if (!slot || slot->source != text) slot = tokenizeLine(text);
  return slot;
}

std::string takeToken(MacroState& ms, const LineToken** cached) {
  if (cached) *cached = nullptr;
  const LineTokens* lt = ms.tokens.get();
  // Whatever replaces the line replaces its tokens too; the length is a
  // cheap guard, debug builds compare the text.
  if (lt && lt->source.size() == ms.line.size()) {
#ifndef NDEBUG
    if (lt->source != ms.line) {
      std::fprintf(stderr, "jo: the tokens of \"%s\" were kept for \"%s\"\n", lt->source.c_str(), ms.line.c_str());
      std::abort();
    }
#endif
    const std::vector<LineToken>& v = lt->tokens;
    // Reading in order needs one comparison; after a move of ms.pos the binary search finds the
    // entry, and a position inside a token matches none.
    size_t i = ms.tokenHint;
    if (i >= v.size() || v[i].from != ms.pos) {
      auto it = std::lower_bound(v.begin(), v.end(), ms.pos, [](const LineToken& t, size_t p) { return t.from < p; });
      i = static_cast<size_t>(it - v.begin());
    }
    if (i < v.size() && v[i].from == ms.pos) {
      ms.pos = v[i].to;
      ms.tokenHint = i + 1;
      if (cached) *cached = &v[i];
      return v[i].text;
    }
  }
  return nextToken(ms.line, ms.pos);
}

}  // namespace jo

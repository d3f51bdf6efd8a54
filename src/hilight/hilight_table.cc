// Keeping a hilight table's tokens and their index.
#include "hilight/hilight_table.hh"

#include <algorithm>

namespace jo {

// Keeps the token list and the index over it in step: put and remove change the list, then reindex
// rebuilds the index from nothing. The index holds positions in tokens, so an erase leaves it
// stale until that call. A token is identified by its source text together with whether it is a
// column range, so the same text can exist once as each.
void HilightTable::put(HilightToken tok) {
  for (HilightToken& t : tokens)
    if (!t.removed && t.source == tok.source && ((t.type & TOK_COLUMNS) == (tok.type & TOK_COLUMNS))) {
      t = std::move(tok);
      reindex();
      return;
    }
  tokens.push_back(std::move(tok));
  reindex();
}

bool HilightTable::remove(const std::string& key, uint16_t type) {
  auto it = std::find_if(tokens.begin(), tokens.end(), [&](const HilightToken& t) {
    return !t.removed && t.source == key && (t.type & TOK_COLUMNS) == (type & TOK_COLUMNS);
  });
  if (it == tokens.end()) return false;
  tokens.erase(it);
  reindex();
  return true;
}

void HilightTable::reindex() {
  for (auto& v : byFirst) v.clear();
  classStart.clear();
  columns.clear();
  hasReplace = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const HilightToken& t = tokens[i];
    if (t.removed) continue;
    if (t.type & TOK_REPLACE) hasReplace = true;
    const auto idx = static_cast<uint16_t>(i);
    if (t.type & TOK_COLUMNS) {
      columns.push_back(idx);
    } else if (t.pattern.literal.empty()) {
      classStart.push_back(idx);
    } else {
      byFirst[static_cast<unsigned char>(t.pattern.literal[0])].push_back(idx);
    }
  }
  auto longerFirst = [&](uint16_t a, uint16_t b) {
    return tokens[a].pattern.literal.size() > tokens[b].pattern.literal.size();
  };
  // The stable sort keeps literals of equal length in list order, so the token added earlier is
  // tried first.
  for (auto& v : byFirst) std::stable_sort(v.begin(), v.end(), longerFirst);
  std::stable_sort(columns.begin(), columns.end(),
                   [&](uint16_t a, uint16_t b) { return tokens[a].from < tokens[b].from; });
}

}  // namespace jo

// Content rules of file hooks: a pattern tried on the first lines of a buffer.
#include <string>
#include <string_view>

#include "core/editor.hh"
#include "search/buffer_search.hh"
#include "search/regex_pattern.hh"

namespace jo {

int searchLinesForRegex(Editor& ed, Buffer& bp, Line* from, int maxLines, std::string_view pattern, bool ignoreCase,
                        std::string& matched) {
  RegexEnv env = searchEnv(ed);
  // searchEnv takes the mask of the current buffer, which need not be bp.
  env.wordMask = bp.charMask;
  // A local pattern keeps the compiled search patterns in the editor's state unchanged.
  RegexPattern rp;
  if (compilePattern(rp, pattern, ignoreCase, env) != 0) return -1;
  Line* lp = from;
  // Each line is matched alone, so a match cannot cross a line end. The only line of a buffer gets
  // both flags.
  for (int i = 0; i < maxLines && lp != bp.head; ++i, lp = lp->next) {
    int flags = lp == bp.firstLine() ? RXM_BUF_START : 0;
    if (lp->next == bp.head) flags |= RXM_BUF_END;
    int r = matchPattern(rp, lp->text(), lp->length, 0, lp->length, flags, env);
    if (r < 0) return -1;
    if (r == 0) continue;
    auto [start, end] = rp.positions[0];
    std::string_view text(lp->text() + start, static_cast<size_t>(end - start));
    // At most 1023 bytes are kept; matched is written only when 1 is returned.
    matched.assign(text.substr(0, 1023));
    return 1;
  }
  return 0;
}

}  // namespace jo

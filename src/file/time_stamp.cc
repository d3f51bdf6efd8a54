// Time stamps: $timestamp made into a search expression whose groups are the
// fields, and the digits of the first match overwritten with the local time.
#include "file/time_stamp.hh"

#include <ctime>

#include "core/build_options.hh"
#include "core/editor.hh"
#include "text/overwrite_chars.hh"
#include "display/message_line.hh"
#include "macro/system_variables.hh"
#include "search/buffer_search.hh"
#include "search/regex_pattern.hh"

namespace jo {
namespace {

// Rewrites the digits of the first line, among the top kStampLines, that matches the timestamp
// pattern. The pattern is first translated into a regex with one recorded group per % field; the
// match then gives each field's place in the line, and stampChars writes the local time there.
// Nothing happens outside time mode, with an empty pattern, or when the regex does not compile.
constexpr int kStampLines = 100;

struct Field {
  char kind;
  int group;
};

}  // namespace

void stampBuffer(Editor& ed, Buffer& bp) {
  if (!kHasTim || !bp.hasMode(Mode::Time)) return;
  std::string pattern = getSystemVariable(ed, findSystemVariable("timestamp"));
  if (pattern.empty()) return;
  mlWrite(ed, ML_CURSOR, "[Time stamping file]");
  std::string regex;
  std::vector<Field> fields;
  int groups = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size()) {
      char k = pattern[++i];
      if (k == 'Y') {
        fields.push_back({k, ++groups});
        // The optional century is a group of its own inside the year's, so it uses up a number: in
        // "%Y-%M" the year is group 1 and the month group 3.
        ++groups;
        regex += "\\(\\([0-9][0-9]\\)?[0-9][0-9]\\)";
      } else if (k == 'M' || k == 'D' || k == 'h' || k == 'm' || k == 's') {
        fields.push_back({k, ++groups});
        regex += "\\([0-9][0-9]\\)";
      } else {
        regex += k;
      }
      continue;
    }
    regex += c;
    if (c == '\\' && i + 1 < pattern.size()) {
      regex += pattern[++i];
      // Groups written in the pattern itself shift the numbers of the fields after them, so they
      // are counted too.
      if (pattern[i] == '(') ++groups;
    }
  }
  RegexEnv env = searchEnv(ed);
  RegexPattern rp;
  if (compilePattern(rp, regex, false, env) != 0) return;
  time_t now = std::time(nullptr);
  struct tm tm {};
  ::localtime_r(&now, &tm);
  int n = 0;
  for (Line* lp = bp.firstLine(); lp != bp.head && n < kStampLines; lp = lp->next, ++n) {
    if (matchPattern(rp, lp->text(), lp->length, 0, lp->length, 0, env) != 1) continue;
    for (const Field& f : fields) {
      auto [from, to] = rp.positions[f.group];
      // A group that took no part in the match has no position to write to.
      if (from < 0 || to - from < 2) continue;
      int value = f.kind == 'Y'   ? tm.tm_year + 1900
                  : f.kind == 'M' ? tm.tm_mon + 1
                  : f.kind == 'D' ? tm.tm_mday
                  : f.kind == 'h' ? tm.tm_hour
                  : f.kind == 'm' ? tm.tm_min
                                  : tm.tm_sec;
      const auto digit = [&](int v) { return static_cast<char>('0' + v % 10); };
      // Only the last two digits: 2024 gives 202 % 10 = 2 and 2024 % 10 = 4. A year matched with
      // four digits gets its "20" separately below, and one matched with two stays short.
      const char two[] = {digit(value / 10), digit(value)};
      stampChars(ed, bp, lp, n, to - 2, std::string_view(two, 2));
      if (f.kind == 'Y' && to - from == 4) {
        const char century[] = {digit(value / 1000), digit(value / 100)};
        stampChars(ed, bp, lp, n, from, std::string_view(century, 2));
      }
    }
    // The stamp is no edit: no undo record, the changed state as it was.
    return;
  }
}

}  // namespace jo

// The function table and the functions.
#include "macro/functions.hh"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdio>
#include <ctime>

#include "core/argument_source.hh"
#include "core/command_table.hh"
#include "core/editor.hh"
#include "core/file_service.hh"
#include "core/options.hh"
#include "core/registry.hh"
#include "display/message_line.hh"
#include "input/bindings.hh"
#include "input/key_names.hh"
#include "macro/line_tokens.hh"
#include "macro/macro_state.hh"
#include "macro/tokenizer.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"
#include "search/regex_api.hh"
#include "search/search_state.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Implements the macro functions, each found by the first three letters of its name. callFunction
// looks up the row, fetches the arguments its flags ask for from the macro line in order, converts
// them to numbers as well, and then switches on the id. Values are text throughout: truth is "1"
// or "0", a failed call gives kAbort, and several lookups that find nothing give kError. Functions
// that change a variable need its name and the scope it lives in, not just its value. The helpers
// in between handle character positions, lists, files and formats.
inline constexpr uint8_t F_ARG1 = 0x01, F_ARG2 = 0x02, F_ARG3 = 0x04, F_VAR = 0x08, F_READ = 0x10;

// The order must match the rows of kAllFunctions, since each id doubles as a row index. A new
// function goes into both at the same alphabetical place, and the counts asserted below change
// with it.
enum class Fn : uint8_t {
  Abs, Add, And, Ato, Ban, Bmo, Bno, Bor, Bxo, Cat, Cbi, Con, Dec, Div, Equ, Exi, Fin, Gmo, Gre, Inc, Ind, Inw, Ire,
  Ise, Isi, Ito, Kbi, Lde, Lef, Len, Les, Lfi, Lge, Lin, Lse, Mid, Mod, Mul, Nbi, Nbm, Neg, Not, Opt, Or, Pde, Pin,
  Reg, Rep, Rig, Ris, Rsi, Seq, Set, Sgr, Sin, Sle, Slo, Spr, Sta, Sub, Sup, Trb, Trl, Trr, Whi, Xir, Xis, Xre, Xse,
};

struct FunctionRow {
  std::string_view name;
  Fn fn;
  uint8_t flags;
  bool reduced;  // in the reduced build too
};

// The flags are sums of the F_ bits. 0x07 means three arguments, and 0x1b is 0x01 + 0x02 + 0x08 +
// 0x10: a variable whose old value is read, then a second argument. 0x0b leaves out the read, so
// "set" works on a variable without fetching its old value.
constexpr FunctionRow kAllFunctions[] = {
    {"abs", Fn::Abs, 0x01, true},  {"add", Fn::Add, 0x03, true},  {"and", Fn::And, 0x03, true},
    {"ato", Fn::Ato, 0x01, false}, {"ban", Fn::Ban, 0x03, true},  {"bmo", Fn::Bmo, 0x01, true},
    {"bno", Fn::Bno, 0x01, true},  {"bor", Fn::Bor, 0x03, true},  {"bxo", Fn::Bxo, 0x03, true},
    {"cat", Fn::Cat, 0x03, true},  {"cbi", Fn::Cbi, 0x01, false}, {"con", Fn::Con, 0x07, false},
    {"dec", Fn::Dec, 0x1b, false}, {"div", Fn::Div, 0x03, true},  {"equ", Fn::Equ, 0x03, true},
    {"exi", Fn::Exi, 0x09, false}, {"fin", Fn::Fin, 0x03, false}, {"gmo", Fn::Gmo, 0x01, true},
    {"gre", Fn::Gre, 0x03, true},  {"inc", Fn::Inc, 0x1b, false}, {"ind", Fn::Ind, 0x01, true},
    {"inw", Fn::Inw, 0x01, false}, {"ire", Fn::Ire, 0x07, false}, {"ise", Fn::Ise, 0x03, true},
    {"isi", Fn::Isi, 0x03, false}, {"ito", Fn::Ito, 0x01, false}, {"kbi", Fn::Kbi, 0x03, false},
    {"lde", Fn::Lde, 0x03, false}, {"lef", Fn::Lef, 0x03, true},  {"len", Fn::Len, 0x01, true},
    {"les", Fn::Les, 0x03, true},  {"lfi", Fn::Lfi, 0x03, false}, {"lge", Fn::Lge, 0x03, false},
    {"lin", Fn::Lin, 0x07, false}, {"lse", Fn::Lse, 0x07, false}, {"mid", Fn::Mid, 0x07, true},
    {"mod", Fn::Mod, 0x03, true},  {"mul", Fn::Mul, 0x03, true},  {"nbi", Fn::Nbi, 0x01, false},
    {"nbm", Fn::Nbm, 0x03, false}, {"neg", Fn::Neg, 0x01, true},  {"not", Fn::Not, 0x01, true},
    {"opt", Fn::Opt, 0x01, true},  {"or", Fn::Or, 0x03, true},    {"pde", Fn::Pde, 0x1b, false},
    {"pin", Fn::Pin, 0x1b, false}, {"reg", Fn::Reg, 0x03, false}, {"rep", Fn::Rep, 0x07, false},
    {"rig", Fn::Rig, 0x03, true},  {"ris", Fn::Ris, 0x03, false}, {"rsi", Fn::Rsi, 0x03, false},
    {"seq", Fn::Seq, 0x03, true},  {"set", Fn::Set, 0x0b, false}, {"sgr", Fn::Sgr, 0x03, true},
    {"sin", Fn::Sin, 0x03, false}, {"sle", Fn::Sle, 0x03, true},  {"slo", Fn::Slo, 0x01, false},
    {"spr", Fn::Spr, 0x01, false}, {"sta", Fn::Sta, 0x03, false}, {"sub", Fn::Sub, 0x03, true},
    {"sup", Fn::Sup, 0x01, false}, {"trb", Fn::Trb, 0x01, false}, {"trl", Fn::Trl, 0x01, false},
    {"trr", Fn::Trr, 0x01, false}, {"whi", Fn::Whi, 0x01, false}, {"xir", Fn::Xir, 0x07, false},
    {"xis", Fn::Xis, 0x03, false}, {"xre", Fn::Xre, 0x07, false}, {"xse", Fn::Xse, 0x03, false},
};
constexpr int kAllFunctionCount = sizeof(kAllFunctions) / sizeof(kAllFunctions[0]);
static_assert(kAllFunctionCount == 69, "the full build has 69 functions");

// Runs at compile time. The binary search in findFunction gives wrong answers on unsorted rows, so
// a misplaced row stops the build.
constexpr bool functionsSorted() {
  for (int i = 1; i < kAllFunctionCount; ++i)
    if (!(kAllFunctions[i - 1].name < kAllFunctions[i].name)) return false;
  for (int i = 0; i < kAllFunctionCount; ++i)
    if (static_cast<int>(kAllFunctions[i].fn) != i || !(kAllFunctions[i].flags & F_ARG1)) return false;
  return true;
}
static_assert(functionsSorted(), "function rows must be sorted, match their ids and take an argument");

// Rows left out of the reduced build stay in the table, so ids and sort order are the same in both
// builds.
constexpr bool inBuild(const FunctionRow& r) { return !kReducedBuild || r.reduced; }
constexpr int builtFunctionCount() {
  int c = 0;
  for (const auto& r : kAllFunctions) c += inBuild(r);
  return c;
}
static_assert(kReducedBuild ? builtFunctionCount() == 30 : builtFunctionCount() == 69);

const FunctionRow* findFunction(std::string_view name) {
  // Longer spellings work because only three characters count: "subtract" finds "sub". The
  // two-letter "or" must be given exactly.
  std::string_view key = name.substr(0, 3);
  int lo = 0, hi = kAllFunctionCount - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = key.compare(kAllFunctions[mid].name);
    // A function absent from this build looks the same as an unknown one.
    if (c == 0) return inBuild(kAllFunctions[mid]) ? &kAllFunctions[mid] : nullptr;
    if (c < 0) hi = mid - 1;
    else lo = mid + 1;
  }
  return nullptr;
}

std::string num(int32_t v) { return intToString(v); }
const char* truth(bool b) { return b ? "1" : "0"; }
// The sum is formed unsigned because signed overflow is undefined; 2147483647 + 1 wraps to
// -2147483648. The two helpers below do the same.
int32_t wrapAdd(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t wrapSub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t wrapMul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Character positions: an escape pair counts as one character.
std::vector<size_t> charStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i) {
    starts.push_back(i);
    // The byte after an escape lead belongs to the same character. For 'a', lead, 'x', 'b' the
    // starts are 0, 1 and 3, which makes three characters. A lead at the very end counts alone.
    if (s[i] == kEscapeLead && i + 1 < s.size()) ++i;
  }
  return starts;
}
int charCount(std::string_view s) { return static_cast<int>(charStarts(s).size()); }
// The characters [from, from + count) of s, clamped.
std::string charSlice(std::string_view s, int from, int count) {
  auto st = charStarts(s);
  int n = static_cast<int>(st.size());
  // With five characters, from 3 and count 9, the end is cut from 12 to 5 and the last two
  // characters are returned.
  from = std::clamp(from, 0, n);
  int to = std::clamp(from + std::max(count, 0), from, n);
  size_t b = from < n ? st[from] : s.size();
  size_t e = to < n ? st[to] : s.size();
  return std::string(s.substr(b, e - b));
}

// Case goes through the editor's tables, so set-char-mask's case pairs apply.
std::string lower(const CharTables& t, std::string s) {
  for (char& c : s) c = static_cast<char>(t.toLower(static_cast<unsigned char>(c)));
  return s;
}
std::string upper(const CharTables& t, std::string s) {
  for (char& c : s) c = static_cast<char>(t.toUpper(static_cast<unsigned char>(c)));
  return s;
}
bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Position (from 1) of the first or last occurrence of a in b, in characters.
int findIn(const CharTables& t, std::string a, std::string b, bool last, bool icase) {
  if (icase) {
    a = lower(t, a);
    b = lower(t, b);
  }
  size_t at = last ? b.rfind(a) : b.find(a);
  if (at == std::string::npos) return 0;
  // Turns the byte offset into a character position: "c" in "abc" is at offset 2, two characters
  // come before it, and the result is 3. A result of 0 is left free to mean not found.
  return charCount(std::string_view(b).substr(0, at)) + 1;
}

// The first character of a list is its separator, so "|a|b|" holds "a" and "b". Two separators in
// a row give an empty item, while the closing one adds nothing and may be missing.
std::vector<std::string> listItems(std::string_view list) {
  std::vector<std::string> items;
  if (list.empty()) return items;
  char sep = list[0];
  size_t p = 1;
  while (p < list.size()) {
    size_t e = list.find(sep, p);
    if (e == std::string_view::npos) e = list.size();
    items.emplace_back(list.substr(p, e - p));
    p = e + 1;
  }
  return items;
}
// Writes the separator before, between and after the items, the form listItems reads, and cuts the
// text at 1023 bytes.
std::string joinList(char sep, const std::vector<std::string>& items) {
  std::string s(1, sep);
  for (const auto& i : items) s += i + sep;
  return s.substr(0, 1023);
}

std::string replaceText(const CharTables& t, std::string_view a, std::string_view b, std::string_view c, bool icase) {
  // An empty search text would match at every step without moving forward.
  if (b.empty()) return std::string(a);
  // Matches are looked for in the folded copies but the output is cut from the original text. The
  // offsets agree because folding changes bytes one for one.
  std::string la = icase ? lower(t, std::string(a)) : std::string(a);
  std::string lb = icase ? lower(t, std::string(b)) : std::string(b);
  std::string out;
  size_t p = 0;
  while (p < a.size()) {
    size_t at = la.find(lb, p);
    if (at == std::string::npos) {
      out.append(a.substr(p));
      break;
    }
    out.append(a.substr(p, at - p));
    // Stops before a replacement that would pass the limit, so no replacement is inserted in part.
    if (out.size() + c.size() > 1023) break;
    out.append(c);
    p = at + b.size();
  }
  return out.substr(0, 1023);
}

bool fileExists(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

std::string absolute(Editor& ed, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  // An unknown current directory is treated as the root.
  std::string cwd = ed.platform.currentDir().value_or("/");
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return cwd + name;
}

// Tries the name itself first, relative to the current directory, then each directory of the
// colon-separated path. An executable name containing a slash is not searched for along the path.
// Empty path entries are skipped.
std::string findOnPath(Editor& ed, const std::string& name, const std::string& path, bool executable) {
  auto ok = [&](const std::string& p) { return executable ? access(p.c_str(), X_OK) == 0 && fileExists(p) : fileExists(p); };
  if (ok(absolute(ed, name))) return absolute(ed, name);
  if (name.find('/') != std::string::npos && executable) return std::string(kError);
  size_t p = 0;
  // The "or equal" lets the last entry be handled when it ends the string; p then becomes size + 1
  // and the loop stops.
  while (p <= path.size()) {
    size_t e = path.find(':', p);
    if (e == std::string::npos) e = path.size();
    std::string dir = path.substr(p, e - p);
    if (!dir.empty()) {
      if (dir.back() != '/') dir += '/';
      if (ok(dir + name)) return dir + name;
    }
    p = e + 1;
  }
  return std::string(kError);
}

// The letter in what picks the answer. The type is worked out first for all of them: H or F for a
// url, X for an illegal name or special file, D, R, or N when nothing was found.
std::string fileInfo(Editor& ed, char what, const std::string& name) {
  const bool http = isHttpName(name), ftp = isFtpName(name), url = http || ftp;
  // Classified by the file layer, on the canonical name.
  const std::string full = canonicalFileName(ed, name);
  FileStat fs;
  char type = 'N';
  if (http)
    type = 'H';
  else if (ftp)
    type = 'F';
  else if (name.find_first_of("*?") != std::string::npos || name.empty())
    type = 'X';  // not a legal file name
  else if (FileKind k = statFile(ed, full, 0, &fs); k == FK_DIRECTORY)
    type = 'D';
  else if (k == FK_REGULAR)
    type = 'R';
  else if (k == FK_SPECIAL)
    type = 'X';  // a FIFO, socket or device
  struct stat st{}, lst{};
  if (!url && type != 'N') ::stat(full.c_str(), &st);
  // lstat looks at the link itself, while the stat above describes what it points to.
  const bool link = !url && ::lstat(full.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
  char buf[128];
  switch (what) {
    case 'a': return type == 'D' && full.back() != '/' ? full + "/" : full;
    case 'd': {
      if (type == 'N' || url) return "0";
      struct tm tm;
      localtime_r(&st.st_mtime, &tm);
      // Packs the local time in the DOS layout, with seconds halved to fit five bits. A time of
      // 14:30:20 fills the low half with 28672 + 960 + 10 = 29642.
      uint32_t v = (static_cast<uint32_t>(tm.tm_year - 80) << 25) | ((tm.tm_mon + 1) << 21) | (tm.tm_mday << 16) |
                   (tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2);
      return intToString(static_cast<int32_t>(v));
    }
    case 'i': {
      if (type == 'F') mlWrite(ed, ML_ERROR, "[No url support in this version]"), type = 'N';
      // Builds a list that uses the backspace character as separator: place, type, permissions and
      // a size in two parts. A local regular file with mode 0644 and 1234 bytes gives the items L,
      // R, 420, 0 and 1234.
      std::string r = "\b";
      r += url ? (name[0] == 'h' ? 'H' : 'F') : 'L';
      r += '\b';
      if (link) r += 'L';
      r += type;
      r += '\b';
      int attr = (!url && type != 'X' && type != 'N') ? static_cast<int>(st.st_mode & 07777) : -1;
      r += std::to_string(attr);
      r += '\b';
      if (!url && type != 'X' && type != 'N') {
        std::snprintf(buf, sizeof buf, "%lu\b%lu", 0ul, static_cast<unsigned long>(st.st_size));
        r += buf;
      } else {
        // Leaves both size items empty, so the list still has five items and the positions do not
        // shift.
        r += '\b';
      }
      r += '\b';
      return r;
    }
    case 'm': {
      if (type == 'N' || url) return "   -  - - -- - - -  -";
      struct tm tm;
      localtime_r(&st.st_mtime, &tm);
      std::snprintf(buf, sizeof buf, "%4d%3d%2d%2d-%2d%2d%2d  -", tm.tm_year + 1900, tm.tm_yday, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour, tm.tm_min, tm.tm_sec);
      return buf;
    }
    case 'r': return truth(type == 'D' || (type == 'R' && access(full.c_str(), R_OK) == 0));
    case 's': return type == 'R' ? intToString(static_cast<long>(st.st_size)) : "-1";
    case 't': return std::string(1, type);
    case 'w': return truth(type == 'D' || type == 'X' || (type == 'R' && access(full.c_str(), W_OK) == 0));
    case 'x': return truth(type == 'D' || (type == 'R' && access(full.c_str(), X_OK) == 0));
    default: return std::string(kAbort);
  }
}

// Gives 0 and leaves out untouched when the mode name is unknown, which the callers turn into
// kAbort.
int modeResult(std::string_view name, const ModeSet& set, std::string& out) {
  int m = findMode(name);
  if (m < 0) return 0;
  out.assign(1, set.has(static_cast<Mode>(m)) ? '1' : '0');
  return 1;
}

// Takes arguments from the macro line as it meets each conversion, so the format decides how many
// tokens are used up. A missing one aborts the whole result.
std::string sprintfFormat(Editor& ed, std::string_view fmt) {
  std::string out;
  auto arg = [&](std::string& v) { return fetchLineArgument(ed, v, true) > 0; };
  for (size_t i = 0; i < fmt.size() && out.size() < 1024; ++i) {
    char c = fmt[i];
    if (c != '%' || i + 1 >= fmt.size()) {
      out += c;
      continue;
    }
    size_t start = i;
    ++i;
    int digits = -1;
    while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') {
      digits = (digits < 0 ? 0 : digits) * 10 + (fmt[i] - '0');
      // Keeps a long run of digits from overflowing.
      if (digits > 1024) digits = 1024;
      ++i;
    }
    if (i >= fmt.size()) break;
    char conv = fmt[i];
    std::string v;
    if (conv == 'd' || conv == 'o' || conv == 'x' || conv == 'X') {
      if (!arg(v)) return std::string(kAbort);
      // The scan accepts only digits between '%' and the letter, so snprintf gets one integer
      // conversion with at most a width.
      std::string spec(fmt.substr(start, i - start + 1));
      char buf[64];
      if (1024 - out.size() >= 16) {
        std::snprintf(buf, sizeof buf, spec.c_str(), macroInt(v));
        out += buf;
      }
    } else if (conv == 's' || conv == 'n') {
      // For strings the number is a repeat count, not a width: "%3s" with "ab" gives "ababab".
      // "%n" takes a count from the line first and multiplies it in, so "%2n" with 3 repeats the
      // next argument six times.
      int64_t times = digits < 0 ? 1 : digits;
      if (conv == 'n') {
        if (!arg(v)) return std::string(kAbort);
        times *= macroInt(v);
      }
      if (!arg(v)) return std::string(kAbort);
      // The result is cut at 1024 bytes: an empty string adds nothing however often.
      if (!v.empty())
        for (int64_t k = 0; k < times && out.size() < 1024; ++k) out += v;
    } else {
      // Any other letter stands for itself, which is how "%%" gives one percent sign.
      out += conv;
    }
  }
  if (out.size() > 1023) out.resize(1023);
  return out;
}

}  // namespace

int functionCount() { return builtFunctionCount(); }

int allFunctionCount() { return kAllFunctionCount; }
// The index runs over the full table and must lie from 0 to allFunctionCount() - 1. It is not
// checked, and the row may be one this build leaves out.
std::string_view functionName(int index) { return kAllFunctions[index].name; }
bool functionInBuild(std::string_view name) { return findFunction(name) != nullptr; }

// Runs one function and returns its value as text. Its arguments are the next tokens on the
// current macro line, so a failure partway leaves the earlier ones used up.
std::string callFunction(Editor& ed, std::string_view name) {
  MacroState& ms = ed.macro;
  const FunctionRow* row = findFunction(name);
  if (!row) return mlWrite(ed, ML_ERROR, "[Unknown function &%s]", std::string(name).c_str()), std::string(kAbort);
  auto failArg = [&] {
    // When functionsTooDeep is set, the failure is passed on without this message.
    if (!ms.functionsTooDeep)
      mlWrite(ed, ML_ERROR, "[Failed to get argument for function &%s]", std::string(row->name).c_str());
    return std::string(kAbort);
  };
  std::string a, b, c, varName;
  MacroCall* scope = ms.call;
  // These two take a key name and look up its binding, so they finish here, before the general
  // fetching. An unbound key gives kError and not an abort.
  if (row->fn == Fn::Cbi || row->fn == Fn::Nbi) {
    if (fetchLineArgument(ed, a, true) <= 0) return failArg();
    KeyCode k = parse_key_string(ed.prefixes, a);
    const KeyBinding* bd = k.valid() ? lookupBinding(ed, k) : nullptr;
    if (!bd) return std::string(kError);
    if (row->fn == Fn::Nbi) return bindingHasArg(bd->arg) ? num(bindingArg(bd->arg)) : "";
    CommandEntry* e = ed.commands.byId(bd->command);
    return e ? e->name : std::string(kError);
  }
  if (row->flags & F_VAR) {
    std::string tok = takeToken(ms);
    if (tok.empty()) return failArg();
    // The token is resolved to a variable name, not evaluated, and scope is set to the call the
    // name belongs to. For an argument such as "@1" that may be the caller.
    varName = evaluateName(ed, tok, scope);
    if (varName == kAbort) return failArg();
    if (row->flags & F_READ) {
      MacroCall* saved = ms.call;
      // The old value must be read in the same scope the new one is written to, so the running
      // call is switched just for this evaluation.
      ms.call = scope;
      a = evaluateToken(ed, varName);
      ms.call = saved;
      if (a == kAbort) return failArg();
    } else {
      a = varName;
    }
  } else if (fetchLineArgument(ed, a, true) <= 0) {
    return failArg();
  }
  if ((row->flags & F_ARG2) && fetchLineArgument(ed, b, true) <= 0) return failArg();
  if ((row->flags & F_ARG3) && fetchLineArgument(ed, c, true) <= 0) return failArg();
  // Converted for every function, including those that use only the text.
  const int32_t na = macroInt(a), nb = macroInt(b), nc = macroInt(c);
  auto write = [&](const std::string& v) { return setVariableIn(ed, varName, v, scope) > 0; };
  switch (row->fn) {
    // The most negative number has no positive partner and comes back unchanged.
    case Fn::Abs: return num(na < 0 ? wrapSub(0, na) : na);
    case Fn::Add: return num(wrapAdd(na, nb));
    case Fn::And: return truth(na && nb);
    case Fn::Ato: return num(a.empty() ? 0 : static_cast<unsigned char>(a[0]));
    case Fn::Ban: return num(na & nb);
    case Fn::Bmo:
    case Fn::Gmo: {
      std::string out;
      const ModeSet& set = row->fn == Fn::Gmo ? ed.globalModes : ed.curBuffer()->modes;
      return modeResult(a, set, out) ? out : std::string(kAbort);
    }
    case Fn::Bno: return num(~na);
    case Fn::Bor: return num(na | nb);
    case Fn::Bxo: return num(na ^ nb);
    case Fn::Cat: return (a + b).substr(0, 1023);
    case Fn::Con: return na ? b : c;
    case Fn::Dec:
    case Fn::Inc:
    case Fn::Pde:
    case Fn::Pin: {
      // All four store the new value. With a variable at 5 and a step of 1, "inc" and "pin" both
      // store 6, but "inc" returns 6 and "pin" returns the old 5.
      bool up = row->fn == Fn::Inc || row->fn == Fn::Pin;
      std::string nv = num(up ? wrapAdd(na, nb) : wrapSub(na, nb));
      if (!write(nv)) return std::string(kAbort);
      return (row->fn == Fn::Inc || row->fn == Fn::Dec) ? nv : num(na);
    }
    case Fn::Set: return write(b) ? b : std::string(kAbort);
    case Fn::Div:
      if (nb == 0) return mlWrite(ed, ML_ERROR, "[Divide by zero &div]"), std::string(kAbort);
      // This quotient does not fit in 32 bits and the plain division would be undefined, so the
      // wrapped value is given.
      return num(na == INT32_MIN && nb == -1 ? INT32_MIN : na / nb);
    case Fn::Mod:
      if (nb == 0) return mlWrite(ed, ML_ERROR, "[Modulus of zero &mod]"), std::string(kAbort);
      // Any number modulo -1 is 0; answering directly avoids the same overflow with INT32_MIN.
      return num(nb == -1 ? 0 : na % nb);
    case Fn::Mul: return num(wrapMul(na, nb));
    case Fn::Sub: return num(wrapSub(na, nb));
    case Fn::Neg: return num(wrapSub(0, na));
    case Fn::Not: return truth(na == 0);
    case Fn::Or: return truth(na || nb);
    case Fn::Equ: return truth(na == nb);
    case Fn::Gre: return truth(na > nb);
    case Fn::Les: return truth(na < nb);
    case Fn::Exi: {
      // Variables exist when evaluating them in their own scope gives neither kError nor kAbort. A
      // plain word is taken as a command name, and other kinds of token give "0".
      TokenKind k = tokenKind(varName);
      switch (k) {
        case TokenKind::Argument: case TokenKind::Register: case TokenKind::Global: case TokenKind::System:
        case TokenKind::Buffer: case TokenKind::Command: {
          MacroCall* saved = ms.call;
          ms.call = scope;
          std::string v = evaluateToken(ed, varName);
          ms.call = saved;
          return truth(v != kError && v != kAbort);
        }
        case TokenKind::Literal: return truth(ed.commands.find(varName) >= 0);
        default: return "0";
      }
    }
    case Fn::Fin: {
      std::string out;
      return findFileOnPath(ed, a, b, FOP_AS_GIVEN | FOP_SEARCH_PATH, out) ? out : std::string(kError);
    }
    case Fn::Whi: return findOnPath(ed, a, ed.platform.getEnv("PATH").value_or(""), true);
    case Fn::Ind: {
      // The argument was already evaluated when it was fetched, so this second evaluation follows
      // one level of indirection.
      std::string v = evaluateToken(ed, a);
      return v != a ? v : a;
    }
    case Fn::Inw: {
      if (a.empty()) return "0";
      unsigned char ch = static_cast<unsigned char>(a[0]);
      return truth(isWordChar(ed, ch));
    }
    case Fn::Ire: return replaceText(ed.search.tables, a, b, c, true);
    case Fn::Rep: return replaceText(ed.search.tables, a, b, c, false);
    case Fn::Ise: return truth(lower(ed.search.tables, a) == lower(ed.search.tables, b));
    case Fn::Seq: return truth(a == b);
    case Fn::Sgr: return truth(a > b);
    case Fn::Sle: return truth(a < b);
    case Fn::Isi: return num(findIn(ed.search.tables, a, b, false, true));
    case Fn::Sin: return num(findIn(ed.search.tables, a, b, false, false));
    case Fn::Ris: return num(findIn(ed.search.tables, a, b, true, true));
    case Fn::Rsi: return num(findIn(ed.search.tables, a, b, true, false));
    case Fn::Ito: {
      // Only the low eight bits count, so 321 gives 65, the letter A. Zero gives an empty string,
      // and 0x1c is returned doubled.
      unsigned char ch = static_cast<unsigned char>(na & 0xff);
      if (ch == 0) return "";
      if (ch == 0x1c) return "\x1c\x1c";
      return std::string(1, static_cast<char>(ch));
    }
    case Fn::Kbi: {
      int id = ed.commands.find(b);
      if (id < 0) return std::string(kAbort);
      // An empty first argument asks for a binding without a numeric argument, which differs from
      // one with the argument 0.
      uint32_t want = a.empty() ? 0 : kBindingHasArg + static_cast<uint32_t>(na);
      // A key the user can type is named before one only the editor makes.
      const KeyBinding* made = nullptr;
      // Accepts the first match the user can type. A made key is only remembered, and is returned
      // if both searches end without a better one.
      auto pick = [&](const KeyBinding& kb) {
        if (kb.command != id || kb.arg != want) return false;
        if (!isMadeKey(kb.key)) return true;
        if (!made) made = &kb;
        return false;
      };
      // The buffer's own bindings are searched before the global ones.
      if (Buffer* bp = ed.curBuffer(); bp && bp->localBindings)
        for (int i = 0; i < bp->localBindingCount; ++i)
          if (pick(bp->localBindings[i])) return key_string(ed.prefixes, bp->localBindings[i].key);
      for (const KeyBinding& kb : ed.bindings.global)
        if (pick(kb)) return key_string(ed.prefixes, kb.key);
      return made ? key_string(ed.prefixes, made->key) : "";
    }
    case Fn::Lde: {
      auto items = listItems(a);
      // A position outside the list leaves it unchanged. Deleting item 2 of "|a|b|c|" gives
      // "|a|c|".
      if (a.empty() || nb < 1 || nb > static_cast<int>(items.size())) return a;
      items.erase(items.begin() + (nb - 1));
      return joinList(a[0], items);
    }
    case Fn::Lfi: {
      auto items = listItems(a);
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == b) return num(static_cast<int32_t>(i + 1));
      return "0";
    }
    case Fn::Lge: {
      auto items = listItems(a);
      if (nb < 1 || nb > static_cast<int>(items.size())) return "";
      return items[nb - 1];
    }
    case Fn::Lin:
    case Fn::Lse: {
      // An empty list has no separator to build the result with.
      if (a.empty()) return std::string(kAbort);
      auto items = listItems(a);
      int n = static_cast<int>(items.size());
      if (row->fn == Fn::Lse) {
        // For "lse", 0 inserts at the front, a position outside the list appends, and any other
        // replaces that item.
        if (nb == 0) items.insert(items.begin(), c);
        else if (nb < 0 || nb > n) items.push_back(c);
        else items[nb - 1] = c;
      } else if (nb >= -1) {
        // For "lin", -1 appends, 0 and 1 insert at the front, and a position past the end is
        // pulled back to it.
        int at = nb == -1 ? n : std::clamp(nb <= 1 ? 0 : nb - 1, 0, n);
        items.insert(items.begin() + at, c);
      } else {
        // -2 and below insert into a sorted list, ignoring case from -3 down. Adding "b" to
        // "|a|c|" stops at index 1 and gives "|a|b|c|"; a new item goes before its equals.
        bool icase = nb <= -3;
        std::string key = icase ? lower(ed.search.tables, c) : c;
        int at = 0;
        while (at < n && (icase ? lower(ed.search.tables, items[at]) : items[at]) < key) ++at;
        items.insert(items.begin() + at, c);
      }
      return joinList(a[0], items);
    }
    case Fn::Lef: {
      int len = charCount(a);
      // A negative count leaves characters off the end: "hello" with -2 gives "hel".
      return charSlice(a, 0, nb >= 0 ? nb : len + nb);
    }
    case Fn::Rig: {
      int len = charCount(a);
      // A positive number skips that many characters and a negative one keeps that many: "hello"
      // gives "llo" for 2 and "lo" for -2.
      return nb >= 0 ? charSlice(a, nb, len) : charSlice(a, len + nb, -nb);
    }
    case Fn::Len: return num(charCount(a));
    case Fn::Mid: {
      int len = charCount(a);
      int start = nb < 0 ? len + nb : nb;
      int count = nc;
      if (start < 0) {
        // A start before the text uses up part of the count. "hello" with -7 and 4 starts at -2,
        // so the count falls to 2 and the result is "he".
        if (count >= 0) count = std::max(0, count + start);
        start = 0;
      }
      // A negative count stops that far before the end: "hello" with 1 and -1 takes 5 - 1 - 1 = 3
      // characters, "ell".
      if (count < 0) count = std::max(0, len - start + count);
      return charSlice(a, start, count);
    }
    case Fn::Nbm: {
      Buffer* bp = findBuffer(ed, a, 0);
      std::string out;
      if (!bp || !modeResult(b, bp->modes, out)) return std::string(kAbort);
      return out;
    }
    case Fn::Opt: {
      std::string_view key = std::string_view(a).substr(0, 3);
      for (size_t i = 0; i < std::size(kOptionNames); ++i)
        if (kOptionNames[i] == key) return truth(hasOption(static_cast<Opt>(i + 1)));
      return "0";
    }
    case Fn::Reg: {
      const RegistryNode* node = ed.registry.find(nullptr, a);
      // The second argument is the default, used when the node is missing or has no value.
      return node && node->hasValue() ? node->value : b;
    }
    case Fn::Slo: return lower(ed.search.tables, a);
    case Fn::Sup: return upper(ed.search.tables, a);
    case Fn::Spr: return sprintfFormat(ed, a);
    case Fn::Sta: return a.empty() ? std::string(kAbort) : fileInfo(ed, a[0], b);
    case Fn::Trb:
    case Fn::Trl:
    case Fn::Trr: {
      size_t s = 0, e = a.size();
      // "trl" trims only the left end, "trr" only the right, and "trb" both.
      if (row->fn != Fn::Trr)
        while (s < e && isWhite(a[s])) ++s;
      if (row->fn != Fn::Trl)
        while (e > s && isWhite(a[e - 1])) --e;
      return a.substr(s, e - s);
    }
    case Fn::Xis:
    case Fn::Xse: {
      int r = regexMatchString(ed, a, b, row->fn == Fn::Xis);
      // A negative result from the matcher also reads as no match.
      return r > 0 ? "1" : "0";
    }
    case Fn::Xir:
    case Fn::Xre: {
      std::string out;
      if (regexReplaceString(ed, a, b, c, row->fn == Fn::Xir, out) < 0) return std::string(kAbort);
      return out;
    }
    // Both returned before the switch; listing them keeps every id covered without a default.
    case Fn::Cbi:
    case Fn::Nbi: break;
  }
  return std::string(kAbort);
}

}  // namespace jo

// Compiling and matching hilight token patterns.
#include "hilight/hilight_pattern.hh"

#include <cctype>

#include "core/char_tables.hh"

namespace jo {
namespace {

// Compiles a token pattern into a list of elements and matches that list at one position of a
// line. Compiler makes a single pass from left to right, appending elements and their character
// sets, and stops at the first error with its message in err. The matcher then walks the elements
// once, each taking as many characters as it can, and never goes back to try fewer. Colour bounds
// are stored as element indexes and become text positions only during a match.
std::bitset<256> classSet(int (*pred)(int)) {
  std::bitset<256> s;
  for (int c = 0; c < 256; ++c)
    if (c < 128 && pred(c)) s.set(c);
  return s;
}

int isAnyChar(int) { return 1; }

// The helpers share i, the read position: escape() and bracketSet() start on their opening
// character and on success leave i just past what they used. After a failure p keeps whatever was
// added so far.
struct Compiler {
  std::string_view t;
  bool fold;
  HilightPattern& p;
  std::string& err;
  size_t i = 0;
  bool groupOpen = false;
  int groupStartElems = 0;

  bool fail(std::string msg) {
    err = std::move(msg);
    return false;
  }

  // The element holds an index into p.sets. Negation flips all 256 bits, and classSet leaves bytes
  // from 128 up unset, so \D matches those bytes while \d does not.
  void addSet(const std::bitset<256>& s, bool negate) {
    PatternElem e;
    e.kind = ElemKind::Set;
    e.set = static_cast<int16_t>(p.sets.size());
    p.sets.push_back(negate ? ~s : s);
    p.elems.push_back(e);
  }

  void addLiteral(unsigned char c) {
    PatternElem e;
    // Lowered once here, because the matcher lowers only the text's character; both must be given
    // the same foldCase.
    e.c = fold ? static_cast<unsigned char>(std::tolower(c)) : c;
    p.elems.push_back(e);
  }

  // A class letter of \s \d ...: false when c names none.
  bool namedEscape(char c) {
    int (*pred)(int) = nullptr;
    // Either case selects the class; an upper-case letter negates it, as \D does \d.
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 's':
        pred = [](int x) { return x == ' ' || x == '\t' || x == '\f' || x == '\v' || x == '\r' || x == '\n' ? 1 : 0; };
        break;
      case 'd':
        pred = [](int x) { return std::isdigit(x); };
        break;
      case 'h':
        pred = [](int x) { return std::isxdigit(x); };
        break;
      case 'l':
        pred = [](int x) { return std::islower(x); };
        break;
      case 'u':
        pred = [](int x) { return std::isupper(x); };
        break;
      case 'a':
        pred = [](int x) { return std::isalpha(x); };
        break;
      case 'm':
        pred = [](int x) { return std::isalnum(x); };
        break;
      // Word characters depend on the tables and mask passed at match time, so this stays a
      // separate element instead of a fixed set.
      case 'w': {
        PatternElem e;
        e.kind = ElemKind::Word;
        if (std::isupper(static_cast<unsigned char>(c))) e.flags |= ELEM_NEGATED;
        p.elems.push_back(e);
        return true;
      }
      default:
        return false;
    }
    std::bitset<256> s = classSet(pred);
    if (fold && (std::tolower(c) == 'l' || std::tolower(c) == 'u')) s = classSet([](int x) { return std::isalpha(x); });
    addSet(s, std::isupper(static_cast<unsigned char>(c)));
    return true;
  }

  bool namedClass(std::string_view name, std::bitset<256>& s, bool& word) {
    static const struct {
      const char* n;
      int (*pred)(int);
    } kNames[] = {{"space", [](int x) { return std::isspace(x); }},
                  {"digit", [](int x) { return std::isdigit(x); }},
                  {"xdigit", [](int x) { return std::isxdigit(x); }},
                  {"lower", [](int x) { return std::islower(x); }},
                  {"upper", [](int x) { return std::isupper(x); }},
                  {"alpha", [](int x) { return std::isalpha(x); }},
                  {"alnum", [](int x) { return std::isalnum(x); }},
                  {"sword", [](int x) { return std::isalnum(x) || x == '_' ? 1 : 0; }},
                  {"any", isAnyChar}};
    if (name == "word") {
      word = true;
      return true;
    }
    for (const auto& k : kNames)
      if (name == k.n) {
        // Added to what the bracket already holds, so "[[:digit:]_]" is the union of both.
        s |= classSet(k.pred);
        return true;
      }
    return fail("[Unknown hilight class " + std::string(name) + "]");
  }

  bool bracketSet() {
    ++i;  // past "["
    bool negate = i < t.size() && t[i] == '^';
    if (negate) ++i;
    std::bitset<256> s;
    bool word = false, first = true;
    // A "]" directly after "[" or "[^" is an ordinary member: "[]a]" matches "]" or "a".
    while (i < t.size() && (t[i] != ']' || first)) {
      first = false;
      if (t.compare(i, 2, "[:") == 0) {
        size_t close = t.find(":]", i + 2);
        if (close == std::string_view::npos) return fail("[Open []");
        if (!namedClass(t.substr(i + 2, close - i - 2), s, word)) return false;
        i = close + 2;
        continue;
      }
      unsigned char a = static_cast<unsigned char>(t[i]);
      if (a == '\\' && i + 1 < t.size()) a = static_cast<unsigned char>(t[++i]);
      unsigned char b = a;
      // A "-" just before the closing "]" is no range, so "[a-]" holds "a" and "-".
      if (i + 2 < t.size() && t[i + 1] == '-' && t[i + 2] != ']') {
        b = static_cast<unsigned char>(t[i + 2]);
        i += 2;
      }
      // An int counter lets a range reach byte 255 and still end; a reversed range such as "z-a"
      // adds nothing.
      for (int c = a; c <= b; ++c) {
        s.set(c);
        // Sets are tested against the text's character as it stands, so both cases have to be in
        // the set.
        if (fold) s.set(std::tolower(c)), s.set(std::toupper(c));
      }
      ++i;
    }
    if (i >= t.size()) return fail("[Open []");
    ++i;  // past "]"
    if (word && s.none()) {
      PatternElem e;
      e.kind = ElemKind::Word;
      if (negate) e.flags |= ELEM_NEGATED;
      p.elems.push_back(e);
      return true;
    }
    addSet(s, negate);
    return true;
  }

  bool escape() {
    // A lone backslash at the end of the pattern stands for itself.
    if (++i >= t.size()) {
      addLiteral('\\');
      return true;
    }
    char c = t[i++];
    switch (c) {
      case '|':
        return fail("[Hilight does not support \\|]");
      case '\'':
      case '<':
      case '>':
      case 'B':
      case '`':
      case 'b':
        return fail(std::string("[Hilight does not support \\") + c + "]");
      case 'e':
        addLiteral(0x1b);
        return true;
      case 'f':
        addLiteral('\f');
        return true;
      case 'g':
        addLiteral(7);
        return true;
      case 'n':
        addLiteral('\n');
        return true;
      case 'r':
        addLiteral('\r');
        return true;
      case 't':
        addLiteral('\t');
        return true;
      case 'v':
        addLiteral('\v');
        return true;
      case 'x': {
        int v = 0, digits = 0;
        while (digits < 2 && i < t.size() && std::isxdigit(static_cast<unsigned char>(t[i]))) {
          char h = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i++])));
          v = v * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
          ++digits;
        }
        // Catches both a zero value and no hex digits at all; "\x1b" gives 1 * 16 + 11 = 27.
        if (v == 0) return fail("[Invalid \\x character]");
        addLiteral(static_cast<unsigned char>(v));
        return true;
      }
      case '{':
        // No element is added, only the index of the next one: "a\{b\}c" gives colorStart 1 and
        // colorEnd 2, colouring just "b".
        p.colorStart = static_cast<int>(p.elems.size());
        return true;
      case '}':
        p.colorEnd = static_cast<int>(p.elems.size());
        return true;
      case '(':
        if (i >= t.size() || t.compare(i, 2, "\\)") == 0) return fail("[Bad group \\(.\\)]");
        // Group numbers run from 1 to 9, which fits the matcher's captured[10]; 0 marks an element
        // without a group.
        if (p.groups >= 9) return fail("[Too many groups]");
        groupOpen = true;
        groupStartElems = static_cast<int>(p.elems.size());
        return true;
      case ')':
        if (!groupOpen) return fail("[Unmatched group \\)]");
        if (static_cast<int>(p.elems.size()) != groupStartElems + 1)
          return fail("[A group \\(.\\) must enclose a single char]");
        groupOpen = false;
        p.elems.back().group = static_cast<uint8_t>(++p.groups);
        return true;
      default:
        if (c >= '0' && c <= '9') {
          // p.groups grows only when a group closes, so a reference can name only a group
          // completed before it.
          if (c == '0' || c - '0' > p.groups) return fail("[Back reference out of range]");
          PatternElem e;
          e.kind = ElemKind::BackRef;
          e.c = static_cast<uint8_t>(c - '0');
          p.elems.push_back(e);
          return true;
        }
        if (namedEscape(c)) return true;
        addLiteral(static_cast<unsigned char>(c));
        return true;
    }
  }

  bool run() {
    if (!t.empty() && t[0] == '^') {
      p.startOfLine = true;
      ++i;
    }
    while (i < t.size()) {
      char c = t[i];
      size_t before = p.elems.size();
      if (c == '\\') {
        if (!escape()) return false;
      } else if (c == '[') {
        if (!bracketSet()) return false;
      } else if (c == '.') {
        PatternElem e;
        e.kind = ElemKind::Any;
        p.elems.push_back(e);
        ++i;
      } else if (c == '$') {
        if (i + 1 != t.size()) return fail("[End-of-line $ must be the last char]");
        PatternElem e;
        e.kind = ElemKind::EndOfLine;
        p.elems.push_back(e);
        ++i;
      } else if ((c == '?' || c == '*' || c == '+') && !p.elems.empty() && before > 0 &&
                 !(p.elems.back().flags & (ELEM_OPTIONAL | ELEM_REPEATED))) {
        // Applies to the element before it. With none there, or one that already has a repeat
        // mark, the character is a literal instead: in "a**" the second star matches "*".
        p.elems.back().flags |= c == '?' ? ELEM_OPTIONAL : c == '*' ? (ELEM_OPTIONAL | ELEM_REPEATED) : ELEM_REPEATED;
        ++i;
      } else {
        addLiteral(static_cast<unsigned char>(c));
        ++i;
      }
    }
    if (groupOpen) return fail("[Bad group \\(.\\)]");
    // The zero-length test: every element may match nothing.
    bool canBeEmpty = true;
    // The end of line takes no characters, so "a*$" is refused like "a*", and so is a pattern
    // without elements; "ab?" passes because of its "a".
    for (const PatternElem& e : p.elems)
      if (!(e.flags & ELEM_OPTIONAL) && e.kind != ElemKind::EndOfLine) canBeEmpty = false;
    if (canBeEmpty) return fail("[Invalid zero length token]");
    // Collects the fixed text each match must begin with: "ab?c" gives "a", and "ab+c" gives "ab",
    // ending there because the number of b's is open.
    for (const PatternElem& e : p.elems) {
      if (e.kind != ElemKind::Literal || (e.flags & ELEM_OPTIONAL) || e.group) break;
      p.literal += static_cast<char>(e.c);
      if (e.flags & ELEM_REPEATED) break;
    }
    return true;
  }
};

}  // namespace

bool compilePattern(std::string_view text, bool foldCase, HilightPattern& out, std::string& err) {
  out = HilightPattern{};
  Compiler c{text, foldCase, out, err};
  return c.run();
}

PatternMatch matchPattern(const HilightPattern& p, std::string_view text, int pos, bool foldCase,
                          const CharTables& tables, uint8_t wordMask) {
  PatternMatch m;
  if (p.startOfLine && pos != 0) return m;
  unsigned char captured[10] = {};
  const int n = static_cast<int>(text.size());
  int at = pos;
  const int count = static_cast<int>(p.elems.size());
  for (int k = 0; k < count; ++k) {
    if (k == p.colorStart) m.colorBegin = at;
    if (k == p.colorEnd) m.colorEnd = at;
    const PatternElem& e = p.elems[k];
    if (e.kind == ElemKind::EndOfLine) {
      if (at != n) return PatternMatch{};
      continue;
    }
    auto one = [&](int i) {
      if (i >= n) return false;
      unsigned char c = static_cast<unsigned char>(text[i]);
      switch (e.kind) {
        case ElemKind::Literal:
          return (foldCase ? tables.toLower(c) : c) == e.c;
        case ElemKind::Any:
          return true;
        case ElemKind::Set:
          return static_cast<bool>(p.sets[e.set][c]);
        case ElemKind::Word:
          return tables.isWord(c, wordMask) != ((e.flags & ELEM_NEGATED) != 0);
        case ElemKind::BackRef:
          return c == captured[e.c];
        default:
          return false;
      }
    };
    int got = 0;
    // With no going back, "a*a" cannot match "aaa": the first element takes all three and leaves
    // nothing for the second.
    const int most = (e.flags & ELEM_REPEATED) ? n - at : 1;
    while (got < most && one(at + got)) ++got;
    if (got == 0 && !(e.flags & ELEM_OPTIONAL)) return PatternMatch{};
    // A repeated group keeps its first character only.
    if (e.group && got) captured[e.group] = static_cast<unsigned char>(text[at]);
    at += got;
  }
  // A mark after the last element has an index the loop never reaches. Without a "\}" the colour
  // runs to the end of the match.
  if (p.colorStart >= count) m.colorBegin = at;
  if (p.colorEnd < 0 || p.colorEnd >= count) m.colorEnd = at;
  // With "\}" ahead of "\{" the coloured part becomes empty, not negative in length.
  if (m.colorEnd < m.colorBegin) m.colorEnd = m.colorBegin;
  m.end = at;
  return m;
}

}  // namespace jo

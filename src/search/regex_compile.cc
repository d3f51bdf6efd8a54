// Compiling a regular expression into the node tree of its pattern record.
#include <cctype>
#include <cstring>
#include <new>

#include "core/char_tables.hh"
#include "core/text_encoding.hh"
#include "search/code_point_case.hh"
#include "search/regex_pattern.hh"
#include "search/regex_wide.hh"

namespace jo {

// Turns the text of a regular expression into a tree of nodes that the matcher walks, with
// shortcuts that let a search skip starts that cannot match. compilePattern returns early when the
// record already holds the same pattern. Otherwise it empties the record and runs a Compiler, a
// recursive-descent parser whose lists, sequences and atoms share one cursor into the stored text.
// After a successful parse, two passes over the tree work out the possible first bytes, the fixed
// start and the whole-literal form. Errors travel up as codes, and this function turns a code into
// its message.
const char* regexErrorText(int code) {
  // The code is the index, so the order of the texts has to follow the numbering of the error
  // codes.
  static const char* const kTexts[] = {
      "OKAY",
      "Unknown",
      "Trailing \\",
      "Open class ([...])",
      "Open group (\\(...\\))",
      "Bad class ([...])",
      "Unsupported class (\\sC)",
      "Bad \\ char",
      "Unmatched \\)",
      "Bad interval (\\{...\\})",
      "Undefined back-reference (\\#)",
      "Too many nested groups (\\(...\\))",
      "Malloc failure",
  };
  // A code outside 0 to 12, such as -1 or 13, gives "Unknown" instead of reading past the table.
  return code >= 0 && code <= 12 ? kTexts[code] : kTexts[1];
}

// The fallback when an environment carries no tables. The matcher falls back to the same object,
// so both sides classify bytes alike. It is built on the first call.
const CharTables& defaultCharTables() {
  static const CharTables tables;
  return tables;
}

// Defined with the matcher and used here to fill bracket sets and the first-byte filter, so a
// class letter means the same while compiling and while matching.
bool regexClassMatch(RxNode t, unsigned char c, const CharTables& tb, uint8_t wordMask);

namespace {

// The node type of a class escape letter, or Empty.
RxNode classEscape(char c) {
  switch (c) {
    case 'a':
      return RxNode::Letter;
    case 'A':
      return RxNode::NotLetter;
    case 'd':
      return RxNode::Digit;
    case 'D':
      return RxNode::NotDigit;
    case 'h':
      return RxNode::Hex;
    case 'H':
      return RxNode::NotHex;
    case 'l':
      return RxNode::Lower;
    case 'L':
      return RxNode::NotLower;
    case 'm':
      return RxNode::Alnum;
    case 'M':
      return RxNode::NotAlnum;
    case 's':
      return RxNode::Space;
    case 'S':
      return RxNode::NotSpace;
    case 'u':
      return RxNode::Upper;
    case 'U':
      return RxNode::NotUpper;
    case 'w':
      return RxNode::Word;
    case 'W':
      return RxNode::NotWord;
    default:
      return RxNode::Empty;
  }
}

// Feeds the line-end count of a pattern. Space and the negated classes can take a '\n', except
// NotSpace, since a line end counts as space.
bool canMatchNewlineClass(RxNode t) {
  switch (t) {
    case RxNode::Space:
    case RxNode::NotLetter:
    case RxNode::NotDigit:
    case RxNode::NotHex:
    case RxNode::NotLower:
    case RxNode::NotAlnum:
    case RxNode::NotUpper:
    case RxNode::NotWord:
      return true;
    default:
      return false;
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Nodes refer to each other by index, because rp_.nodes grows during parsing and may move. A
// RegexNode reference must not be held across newNode. The text and utf8 flag of the record have
// to be set before construction, as s_ refers to the record's own text.
class Compiler {
 public:
  Compiler(RegexPattern& rp, const CharTables& tb, bool ignoreCase, uint8_t wordMask)
      : rp_(rp), tb_(tb), s_(rp.text), ignoreCase_(ignoreCase), wordMask_(wordMask), utf8_(rp.utf8) {}

  // The passes at the end walk from rp_.root, so they can run only after a complete parse.
  // computeFirst is also what sets RXF_COMPILED, which leaves a pattern with a syntax error
  // unmarked.
  int run() {
    int nl = 0;
    int err = parseList(0, rp_.root, nl);
    if (err) return err;
    if (i_ < s_.size()) return kRegexUnmatchedClose;  // only a top-level \) stops the list early
    rp_.newlines = nl;
    // Slot 0 is the whole match and the others are the groups. The matcher's fixed-literal path
    // writes slot 0 without resizing, so the slot has to exist by now.
    rp_.positions.assign(rp_.groups + 1, {-1, -1});
    computeFirst();
    computePrefix();
    return kRegexOkay;
  }

 private:
  int newNode(RxNode t) {
    rp_.nodes.emplace_back();
    rp_.nodes.back().type = t;
    return static_cast<int>(rp_.nodes.size()) - 1;
  }
  int newSet(const CharSet& s) {
    rp_.sets.push_back(s);
    return static_cast<int>(rp_.sets.size()) - 1;
  }
  // Moves the contents out of ws, so the caller must not read it afterwards. parseBracket starts
  // each expression with a fresh wide_ for that reason.
  int newWide(WideSet& ws) {
    finishWideSet(ws);
    rp_.wide.push_back(std::move(ws));
    return static_cast<int>(rp_.wide.size()) - 1;
  }
  RegexNode& node(int i) { return rp_.nodes[i]; }

  // The length of a multi-byte character of UTF-8 text at i_ in the
  // pattern, 0 when there is none (8-bit text, ASCII, a byte that stands alone).
  int wideAt(char32_t& cp) const {
    if (!utf8_ || i_ >= s_.size() || static_cast<unsigned char>(s_[i_]) < 0x80) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(s_.data()) + i_;
    size_t room = s_.size() - i_;
    // A UTF-8 character has at most four bytes, and the smaller room near the end keeps the
    // decoder inside the pattern.
    int len = utf8SequenceLength(p, room < 4 ? static_cast<int>(room) : 4);
    if (len > 0) cp = utf8CodePoint(p, len);
    return len;
  }

  // One multi-byte character, its other case too when ignoring case.
  int wideCharNode(char32_t cp) {
    WideSet ws;
    addWideRange(ws, cp, cp);
    // literal is set only when the character has a single form to match. computePrefix and
    // computeLiteral rely on that to treat the node as fixed bytes.
    if (ignoreCase_ && codePointCasePartner(cp) != cp)
      foldWideCase(ws);
    else
      ws.literal = cp;
    int n = newNode(RxNode::Set);
    // The byte set stays empty: the matcher consults it only where no multi-byte character stands,
    // and there this node must fail.
    node(n).set = newSet(CharSet());
    node(n).wide = newWide(ws);
    return n;
  }
  bool at(char c, size_t off = 0) const { return i_ + off < s_.size() && s_[i_ + off] == c; }

  // A list of alternatives up to a \) (left unread) or the end. nl gets the
  // largest line-end count of its alternatives.
  int parseList(int depth, int& head, int& nl) {
    head = -1;
    int lastAlt = -1;
    nl = 0;
    for (;;) {
      int first = -1, altNl = 0;
      int err = parseSequence(depth, first, altNl);
      if (err) return err;
      if (altNl > nl) nl = altNl;
      if (head < 0)
        head = first;
      else
        node(lastAlt).alt = first;
      lastAlt = first;
      if (at('\\') && at('|', 1)) {
        i_ += 2;
        continue;
      }
      return kRegexOkay;
    }
  }

  // Atoms are chained through next. The line-end counts of atoms are added up, each counted once
  // whatever its repetition: \(a\n\|b\)\n gives 1 for the group plus 1, so 2.
  int parseSequence(int depth, int& first, int& nl) {
    int last = -1;
    bool atStart = true;
    for (;;) {
      if (i_ >= s_.size()) break;
      char c = s_[i_];
      // Both are left unread: parseList consumes \| itself, and \) belongs to the group that
      // opened it or is an error at the top level.
      if (c == '\\' && (at('|', 1) || at(')', 1))) break;
      // With nothing to repeat, or after an anchor, the signs *, + and ? fall through to parseAtom
      // and become ordinary characters, so ^* matches a star at a line start.
      bool canRepeat = last >= 0 && !isAnchor(node(last).type);
      if ((c == '*' || c == '+' || c == '?') && canRepeat) {
        // The bounds are overwritten, not combined, so with a+? the last sign wins and the atom is
        // taken 0 or 1 times. A max of -1 means no upper limit.
        RegexNode& n = node(last);
        if (c == '*')
          n.min = 0, n.max = -1;
        else if (c == '+')
          n.min = 1, n.max = -1;
        else
          n.min = 0, n.max = 1;
        ++i_;
        continue;
      }
      if (c == '\\' && at('{', 1)) {
        // Unlike a stray star, an interval with nothing before it is an error.
        if (!canRepeat) return kRegexBadInterval;
        i_ += 2;
        int err = parseInterval(node(last));
        if (err) return err;
        continue;
      }
      int n = -1, atomNl = 0;
      int err = parseAtom(depth, atStart, n, atomNl);
      if (err) return err;
      nl += atomNl;
      if (first < 0)
        first = n;
      else
        node(last).next = n;
      last = n;
      // Only the first atom of an alternative sees atStart, so a later ^ is a plain character.
      atStart = false;
    }
    // An empty alternative still gets a node, so head, alt and group bodies point at something
    // real and the empty string can match.
    if (first < 0) first = newNode(RxNode::Empty);
    return kRegexOkay;
  }

  // Reads from just after \{ and changes n only once everything is valid. \{3\} gives 3 to 3,
  // \{2,\} gives 2 to no limit, \{,5\} gives 0 to 5, and \{\} is an error.
  int parseInterval(RegexNode& n) {
    auto number = [&](int& out) {
      bool any = false;
      long v = 0;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
        v = v * 10 + (s_[i_] - '0');
        // Checked after each digit, so v never passes 655359 and cannot overflow however many
        // digits follow.
        if (v > 65535) return -1;
        any = true;
        ++i_;
      }
      out = static_cast<int>(v);
      return any ? 1 : 0;
    };
    int lo = 0, hi = -1;
    int gotLo = number(lo);
    if (gotLo < 0) return kRegexBadInterval;
    if (at(',')) {
      ++i_;
      int gotHi = number(hi);
      if (gotHi < 0) return kRegexBadInterval;
      // number stores 0 when it finds no digits, which would read as "at most none", so the open
      // end is put back.
      if (!gotHi) hi = -1;
    } else {
      if (!gotLo) return kRegexBadInterval;
      hi = lo;
    }
    if (!(at('\\') && at('}', 1))) return kRegexBadInterval;
    i_ += 2;
    if (hi >= 0 && hi < lo) return kRegexBadInterval;
    n.min = lo;
    n.max = hi;
    return kRegexOkay;
  }

  // The character escapes shared by atoms and bracket members; i_ is on the
  // letter after the backslash. 0 when c is not one of them.
  int charEscape(int& out, bool& handled) {
    handled = true;
    switch (s_[i_]) {
      case 'e':
        out = 0x1b;
        break;
      case 'f':
        out = 0x0c;
        break;
      case 'g':
        out = 0x07;
        break;
      case 'n':
        out = 0x0a;
        break;
      case 'r':
        out = 0x0d;
        break;
      case 't':
        out = 0x09;
        break;
      case 'v':
        out = 0x0b;
        break;
      case 'x': {
        // The pattern ends before two digits. A lone character that is no hex digit is reported as
        // a bad escape, anything else as cut short.
        if (i_ + 1 >= s_.size() || i_ + 2 >= s_.size()) {
          if (i_ + 1 < s_.size() && hexValue(s_[i_ + 1]) < 0) return kRegexBadEscape;
          return kRegexTrailingBackslash;
        }
        int h = hexValue(s_[i_ + 1]), l = hexValue(s_[i_ + 2]);
        // \x00 is refused along with non-hex digits. A valid \x41 gives 4 * 16 + 1 = 65.
        if (h < 0 || l < 0 || (h | l) == 0) return kRegexBadEscape;
        out = h * 16 + l;
        // Steps over the x and both digits and returns at once, so the shared single step below is
        // not applied as well.
        i_ += 3;
        return kRegexOkay;
      }
      default:
        handled = false;
        return kRegexOkay;
    }
    ++i_;
    return kRegexOkay;
  }

  // A byte with another case becomes a Pair when case is ignored. Otherwise it is a Char, which
  // alone may go into the fixed prefix.
  int charNode(int c, int& nl) {
    unsigned char uc = static_cast<unsigned char>(c);
    int n;
    if (ignoreCase_ && tb_.caseFlip[uc] != uc) {
      n = newNode(RxNode::Pair);
      node(n).c1 = uc;
      node(n).c2 = tb_.caseFlip[uc];
      if (node(n).c2 == '\n') nl = 1;
    } else {
      n = newNode(RxNode::Char);
      node(n).c1 = uc;
    }
    if (uc == '\n') nl = 1;
    return n;
  }

  // The order of the tests matters: the unescaped signs come first, then multi-byte characters,
  // then escapes, where groups and back references precede classes, anchors and character escapes.
  int parseAtom(int depth, bool atStart, int& n, int& nl) {
    char c = s_[i_];
    if (c == '^' && atStart) {
      ++i_;
      n = newNode(RxNode::LineStart);
      return kRegexOkay;
    }
    if (c == '$') {
      ++i_;
      n = newNode(RxNode::LineEnd);
      return kRegexOkay;
    }
    if (c == '.') {
      ++i_;
      n = newNode(RxNode::Any);
      return kRegexOkay;
    }
    if (c == '[') return parseBracket(n, nl);
    char32_t cp = 0;
    if (int len = wideAt(cp)) {
      i_ += static_cast<size_t>(len);
      n = wideCharNode(cp);
      return kRegexOkay;
    }
    if (c != '\\') {
      ++i_;
      n = charNode(c, nl);
      return kRegexOkay;
    }
    if (i_ + 1 >= s_.size()) return kRegexTrailingBackslash;
    ++i_;
    char e = s_[i_];
    if (e == '(') {
      ++i_;
      if (depth + 1 > kRegexMaxNesting) return kRegexTooDeep;
      // Numbers are given at the opening \(, so an outer group has a lower number than the groups
      // inside it.
      int number = ++rp_.groups;
      open_.push_back(number);
      n = newNode(RxNode::Group);
      // c1 is a byte, so groups past 255 share the value 255. Back references reach no further
      // than 9 and are not affected.
      node(n).c1 = static_cast<uint8_t>(number > 255 ? 255 : number);
      int body = -1;
      int err = parseList(depth + 1, body, nl);
      if (err) return err;
      // parseList stops without error at the end of the text too, so the closing \) has to be
      // checked here.
      if (!(at('\\') && at(')', 1))) return kRegexOpenGroup;
      i_ += 2;
      // Looked up again by index, since parsing the body added nodes and may have moved this one.
      node(n).body = body;
      open_.pop_back();
      // Inner groups close first: in \(\(a\)\) group 2 is stored before group 1, so the vector
      // grows to fit the number instead of being appended to.
      if (static_cast<int>(groupNl_.size()) <= number) groupNl_.resize(number + 1);
      groupNl_[number] = nl;
      return kRegexOkay;
    }
    if (e >= '1' && e <= '9') {
      ++i_;
      int g = e - '0';
      if (g > rp_.groups) return kRegexUndefinedBackref;
      // A group cannot refer to itself while still open. There the digit is taken literally, so
      // the \1 in \(a\1\) matches the character 1.
      for (int o : open_)
        if (o == g) {
          n = charNode(e, nl);
          return kRegexOkay;
        }
      n = newNode(RxNode::Backref);
      node(n).c1 = static_cast<uint8_t>(g);
      rp_.hasBackrefs = true;
      // A back reference repeats the text of its group, so it can take in as many line ends as the
      // group can.
      nl = g < static_cast<int>(groupNl_.size()) ? groupNl_[g] : 0;
      return kRegexOkay;
    }
    RxNode cls = classEscape(e);
    if (cls != RxNode::Empty) {
      ++i_;
      n = newNode(cls);
      if (canMatchNewlineClass(cls)) nl = 1;
      // Marks a first-byte set that depends on the character tables or word mask, so
      // compilePattern knows when to compute it again.
      if (cls != RxNode::Hex && cls != RxNode::NotHex) rp_.flags |= RXF_TABLE_FIRST;
      return kRegexOkay;
    }
    RxNode anchor = RxNode::Empty;
    switch (e) {
      case '`':
        anchor = RxNode::BufStart;
        break;
      case '\'':
        anchor = RxNode::BufEnd;
        rp_.flags |= RXF_BUF_END;
        break;
      case '<':
        anchor = RxNode::WordStart;
        break;
      case '>':
        anchor = RxNode::WordEnd;
        break;
      case 'b':
        anchor = RxNode::WordBound;
        break;
      case 'B':
        anchor = RxNode::NotWordBound;
        break;
      default:
        break;
    }
    if (anchor != RxNode::Empty) {
      ++i_;
      n = newNode(anchor);
      // Relies on RxNode listing the word anchors from WordStart on, after the buffer anchors.
      if (anchor >= RxNode::WordStart) rp_.flags |= RXF_TABLE_FIRST;
      return kRegexOkay;
    }
    int ch = 0;
    bool handled = false;
    int err = charEscape(ch, handled);
    if (err) return err;
    if (!handled) {
      // After a backslash with no special meaning the character stands for itself. A multi-byte
      // one is taken whole, so it is not split into separate bytes.
      if (int len = wideAt(cp)) {
        i_ += static_cast<size_t>(len);
        n = wideCharNode(cp);
        return kRegexOkay;
      }
      ch = static_cast<unsigned char>(s_[i_++]);
    }
    n = charNode(ch, nl);
    return kRegexOkay;
  }

  // Fills the byte set and also notes the class in wide_, which answers for multi-byte characters.
  // Starting at 1 keeps the zero byte out, even for negated classes.
  void addClass(CharSet& set, RxNode cls) {
    for (int c = 1; c < 256; ++c)
      if (regexClassMatch(cls, static_cast<unsigned char>(c), tb_, wordMask_)) set.set(c);
    wide_.classes.push_back(static_cast<uint8_t>(cls));
    if (cls != RxNode::Hex && cls != RxNode::NotHex) rp_.flags |= RXF_TABLE_FIRST;
  }

  // "[:name:]" at i_; false (i_ unchanged) when it is no class.
  bool posixClass(CharSet& set) {
    size_t end = s_.find(":]", i_ + 2);
    if (end == std::string::npos) return false;
    std::string_view name(s_.data() + i_ + 2, end - i_ - 2);
    // An unknown name returns on the first pass, with c at 0, before set or i_ has changed. The
    // caller can then treat the [ as a plain member.
    for (int c = 0; c < 256; ++c) {
      unsigned char uc = static_cast<unsigned char>(c);
      bool in;
      if (name == "space" || name == "blank")
        in = tb_.isSpace(uc);
      else if (name == "digit")
        in = c >= '0' && c <= '9';
      else if (name == "xdigit")
        in = tb_.wordClass[uc] & WCLASS_HEX;
      else if (name == "upper")
        in = tb_.wordClass[uc] & WCLASS_UPPER;
      else if (name == "lower")
        in = tb_.wordClass[uc] & WCLASS_LOWER;
      else if (name == "alpha")
        in = tb_.isLetter(uc);
      else if (name == "alnum")
        in = tb_.isLetter(uc) || (c >= '0' && c <= '9');
      else if (name == "print")
        in = tb_.isPrintable(uc);
      else if (name == "punct")
        in = c < 128 && std::ispunct(c);
      else if (name == "graph")
        in = tb_.isPrintable(uc) && c != ' ';
      else if (name == "cntrl")
        in = c < 128 && std::iscntrl(c);
      else
        return false;
      if (in) set.set(c);
    }
    if (name != "digit" && name != "cntrl" && name != "punct") rp_.flags |= RXF_TABLE_FIRST;
    i_ = end + 2;
    if (name == "space" || name == "blank")
      wide_.classes.push_back(static_cast<uint8_t>(RxNode::Space));
    else if (name == "upper")
      wide_.classes.push_back(static_cast<uint8_t>(RxNode::Upper));
    else if (name == "lower")
      wide_.classes.push_back(static_cast<uint8_t>(RxNode::Lower));
    else if (name == "alpha" || name == "alnum")
      wide_.classes.push_back(static_cast<uint8_t>(RxNode::Letter));
    else if (name == "print")
      wide_.classes.push_back(kWidePrint);
    else if (name == "graph")
      wide_.classes.push_back(kWideGraph);
    else if (name == "cntrl")
      wide_.classes.push_back(kWideCntrl);
    return true;
  }

  // A bracket member character after a backslash (i_ on the backslash).
  int bracketEscape(int& out, RxNode& cls) {
    cls = RxNode::Empty;
    if (i_ + 1 >= s_.size()) return kRegexTrailingBackslash;
    ++i_;
    cls = classEscape(s_[i_]);
    if (cls != RxNode::Empty) {
      ++i_;
      return kRegexOkay;
    }
    bool handled = false;
    int err = charEscape(out, handled);
    if (err) return err;
    if (!handled) out = static_cast<unsigned char>(s_[i_++]);
    return kRegexOkay;
  }

  // A bracket member that is a character: an escape gives a byte, a
  // multi-byte character of UTF-8 text its code point (wide true).
  int bracketChar(int32_t& out, bool& wide) {
    wide = false;
    char32_t cp = 0;
    if (int len = wideAt(cp)) {
      i_ += static_cast<size_t>(len);
      out = static_cast<int32_t>(cp);
      wide = true;
      return kRegexOkay;
    }
    out = static_cast<unsigned char>(s_[i_++]);
    return kRegexOkay;
  }

  // Adds lo to hi; in UTF-8 text a range with a character beyond ASCII at
  // an end is one of code points, else one of bytes.
  void addMembers(CharSet& set, int32_t lo, int32_t hi, bool wide) {
    if (!wide) {
      for (int32_t x = lo; x <= hi; ++x) set.set(static_cast<size_t>(x));
      return;
    }
    // A mixed range is split at 0x80. From a (0x61) to U+00E9, the bytes 0x61 to 0x7F go into the
    // set and 0x80 to 0xE9 become a code point range.
    for (int32_t x = lo; x <= hi && x < 0x80; ++x) set.set(static_cast<size_t>(x));
    if (hi >= 0x80) addWideRange(wide_, static_cast<char32_t>(lo < 0x80 ? 0x80 : lo), static_cast<char32_t>(hi));
  }

  int parseBracket(int& n, int& nl) {
    ++i_;
    bool negate = at('^');
    if (negate) ++i_;
    CharSet set;
    wide_ = WideSet();
    bool first = true;
    for (;;) {
      if (i_ >= s_.size()) return kRegexOpenClass;
      char c = s_[i_];
      // A ] right after [ or [^ is a member, so []a] matches either ] or a.
      if (c == ']' && !first) {
        ++i_;
        break;
      }
      first = false;
      if (c == '[' && at(':', 1)) {
        if (posixClass(set)) continue;
        set.set('[');  // no class: the '[' is a member, the ':' goes on
        ++i_;
        continue;
      }
      int32_t lo;
      bool loWide = false;
      if (c == '\\') {
        RxNode cls;
        int esc = 0;
        int err = bracketEscape(esc, cls);
        if (err) return err;
        if (cls != RxNode::Empty) {
          addClass(set, cls);
          // A class never starts a range: in [\d-z] the - and the z are then read as members of
          // their own.
          continue;
        }
        lo = esc;
      } else {
        bracketChar(lo, loWide);
      }
      // A - just before the closing ] is not a range but a member, read on the next round.
      if (at('-') && i_ + 1 < s_.size() && s_[i_ + 1] != ']') {
        ++i_;
        int32_t hi;
        bool hiWide = false;
        if (s_[i_] == '\\') {
          RxNode cls;
          int esc = 0;
          int err = bracketEscape(esc, cls);
          if (err) return err;
          if (cls != RxNode::Empty) return kRegexBadClass;
          hi = esc;
        } else {
          bracketChar(hi, hiWide);
        }
        if (hi < lo) return kRegexBadClass;
        addMembers(set, lo, hi, loWide || hiWide);
      } else {
        addMembers(set, lo, lo, loWide);
      }
    }
    // Folding comes before negation, so [^a] ignoring case excludes A as well. The copy keeps
    // newly added cases from being folded in turn.
    if (ignoreCase_) {
      CharSet folded = set;
      for (int c = 0; c < 256; ++c)
        if (set.test(c)) folded.set(tb_.caseFlip[c]);
      set = folded;
      foldWideCase(wide_);
    }
    if (negate) {
      set.flip();
      // The zero byte would come in through the flip; a negated set does not match it.
      set.reset(0);
    }
    // Tested on the finished set, so [^a] counts as able to match a line end.
    if (set.test('\n')) nl = 1;
    n = newNode(RxNode::Set);
    node(n).set = newSet(set);
    // A negated set needs a wide part even without wide members: the matcher fails a Set without
    // one at any multi-byte character, and [^a] has to accept those.
    if (utf8_ && (negate || !wide_.ranges.empty() || !wide_.classes.empty())) {
      wide_.negate = negate;
      node(n).wide = newWide(wide_);
    }
    return kRegexOkay;
  }

  // Adds what can begin a match from node i on; true when the walk stopped
  // on something that must consume a character.
  bool walkFirst(int i) {
    for (; i >= 0; i = node(i).next) {
      const RegexNode& n = node(i);
      switch (n.type) {
        case RxNode::Empty:
        case RxNode::Backref:  // its text began with the group's own first characters
          continue;
        case RxNode::Group: {
          bool allStop = true;
          for (int a = n.body; a >= 0; a = node(a).alt)
            if (!walkFirst(a)) allStop = false;
          // The group ends the walk only if every alternative must consume something and the group
          // itself cannot be skipped.
          if (allStop && n.min > 0) return true;
          continue;
        }
        case RxNode::Char:
          rp_.first.set(n.c1);
          break;
        case RxNode::Pair:
          rp_.first.set(n.c1);
          rp_.first.set(n.c2);
          break;
        case RxNode::Set:
          rp_.first |= rp_.sets[n.set];
          if (n.wide >= 0) addWideLeads(rp_.wide[n.wide], rp_.first);
          break;
        case RxNode::Any: {
          CharSet all;
          all.set();
          all.reset('\n');
          rp_.first |= all;
          break;
        }
        default:
          if (isAnchor(n.type)) continue;
          for (int c = 0; c < 256; ++c)
            if (regexClassMatch(n.type, static_cast<unsigned char>(c), tb_, wordMask_)) rp_.first.set(c);
          // Bytes 0xC2 to 0xF4 begin multi-byte UTF-8 characters. Whether one belongs to the class
          // is left to the matcher, so the filter lets them all through.
          if (utf8_)
            for (int c = 0xc2; c <= 0xf4; ++c) rp_.first.set(c);
          break;
      }
      if (n.min > 0) return true;
    }
    return false;
  }

 public:
  // Collects the bytes each match must begin with: abc* gives "ab" and is not literalOnly, as the
  // c may be missing or repeated. A top-level alternative rules out a common start.
  void computePrefix() {
    rp_.prefix.clear();
    rp_.literalOnly = false;
    if (rp_.nodes[rp_.root].alt >= 0) return;
    int i = rp_.root;
    for (; i >= 0; i = node(i).next) {
      const RegexNode& n = node(i);
      if (n.min != 1 || n.max != 1) break;
      if (n.type == RxNode::Set && n.wide >= 0 && rp_.wide[n.wide].literal) {
        appendUtf8(rp_.prefix, rp_.wide[n.wide].literal);
        continue;
      }
      if (n.type != RxNode::Char) break;
      rp_.prefix += static_cast<char>(n.c1);
    }
    // i is below 0 only if the walk reached the end, so the prefix is the entire pattern.
    rp_.literalOnly = i < 0 && !rp_.prefix.empty();
    computeLiteral();
  }

  // A run of characters and case pairs, nothing else, for the literal scan.
  void computeLiteral() {
    rp_.literal.clear();
    rp_.literalCase.clear();
    rp_.literalFolds = false;
    if (rp_.nodes[rp_.root].alt >= 0) return;
    for (int i = rp_.root; i >= 0; i = node(i).next) {
      const RegexNode& n = node(i);
      if (n.min != 1 || n.max != 1) break;
      if (n.type == RxNode::Set && n.wide >= 0 && rp_.wide[n.wide].literal) {
        std::string bytes;
        appendUtf8(bytes, rp_.wide[n.wide].literal);
        rp_.literal += bytes;
        rp_.literalCase += bytes;
      } else if (n.type == RxNode::Char || n.type == RxNode::Pair) {
        rp_.literal += static_cast<char>(n.c1);
        rp_.literalCase += static_cast<char>(n.type == RxNode::Pair ? n.c2 : n.c1);
      } else {
        break;
      }
      // Success is decided at the last node. Leaving the loop by a break drops the partial run
      // below.
      if (n.next < 0) {
        rp_.literalFolds = rp_.literal != rp_.literalCase;
        return;
      }
    }
    rp_.literal.clear();
    rp_.literalCase.clear();
  }

  // Can be run again on a finished tree, because it clears the set and its flags first. The
  // pattern counts as anchored only if each top-level alternative begins with a line or buffer
  // start.
  void computeFirst() {
    rp_.flags |= RXF_COMPILED | RXF_ANCHORED;
    rp_.flags &= static_cast<uint8_t>(~RXF_NO_FILTER);
    rp_.first.reset();
    for (int a = rp_.root; a >= 0; a = node(a).alt) {
      RxNode t = node(a).type;
      if (t != RxNode::LineStart && t != RxNode::BufStart) rp_.flags &= static_cast<uint8_t>(~RXF_ANCHORED);
      // An alternative such as a* can match without consuming a character, so no start may be
      // skipped on account of its first byte.
      if (!walkFirst(a)) rp_.flags |= RXF_NO_FILTER;
    }
    // Remembered so a later compilePattern call can tell that the mask has changed.
    rp_.wordMask = wordMask_;
  }

 private:
  RegexPattern& rp_;
  const CharTables& tb_;
  const std::string& s_;
  size_t i_ = 0;
  bool ignoreCase_;
  uint8_t wordMask_;
  bool utf8_;
  WideSet wide_;  // the bracket expression being read
  // Numbers of the groups whose \) has not been read yet, innermost last.
  std::vector<int> open_;
  // Line-end counts of closed groups, indexed by group number, for back references to look up.
  std::vector<int> groupNl_;
};

}  // namespace

// Returns kRegexOkay or an error code. Calling it before each search is cheap while the text, case
// setting and encoding stay the same.
int compilePattern(RegexPattern& rp, std::string_view text, bool ignoreCase, const RegexEnv& env) {
  const CharTables& tb = env.tables ? *env.tables : defaultCharTables();
  try {
    if (rp.compiled() && rp.text == text && ((rp.flags & RXF_IGNORE_CASE) != 0) == ignoreCase && rp.utf8 == env.utf8) {
      // The tree is kept and only the first-byte filter is rebuilt, and only for patterns flagged
      // as depending on the tables or mask.
      if ((rp.flags & RXF_TABLE_FIRST) && ((rp.flags & RXF_MASK_CHANGED) || rp.wordMask != env.wordMask)) {
        Compiler c(rp, tb, ignoreCase, env.wordMask);
        c.computeFirst();
        rp.flags &= static_cast<uint8_t>(~RXF_MASK_CHANGED);
      }
      return kRegexOkay;
    }
    rp.text.assign(text);
    // This also drops RXF_COMPILED, so a parse that fails halfway cannot be mistaken for a usable
    // pattern, even when the same text is given again.
    rp.flags = ignoreCase ? RXF_IGNORE_CASE : 0;
    rp.groups = 0;
    rp.newlines = 0;
    rp.nodes.clear();
    rp.sets.clear();
    rp.wide.clear();
    rp.utf8 = env.utf8;
    rp.root = -1;
    rp.hasBackrefs = false;
    rp.prefix.clear();
    rp.literalOnly = false;
    rp.literal.clear();
    rp.literalCase.clear();
    Compiler c(rp, tb, ignoreCase, env.wordMask);
    int err = c.run();
    if (err) rp.flags &= static_cast<uint8_t>(~RXF_COMPILED);
    return err;
  } catch (const std::bad_alloc&) {
    // Memory can run out in computePrefix, after computeFirst has set the flag, so it has to be
    // cleared here too.
    rp.flags &= static_cast<uint8_t>(~RXF_COMPILED);
    return kRegexNoMemory;
  }
}

}  // namespace jo

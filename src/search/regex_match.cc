// Matching a compiled pattern: greedy, exhaustive backtracking that keeps
// the longest match from the first start position that has one.
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>

#include "core/char_tables.hh"
#include "core/text_encoding.hh"
#include "core/utf8_boundary.hh"
#include "search/regex_literal.hh"
#include "search/regex_pattern.hh"
#include "search/regex_wide.hh"

namespace jo {

bool regexClassMatch(RxNode t, unsigned char c, const CharTables& tb, uint8_t wordMask) {
  uint8_t wc = tb.wordClass[c];
  switch (t) {
    case RxNode::Letter:
      return wc & (WCLASS_LOWER | WCLASS_UPPER);
    case RxNode::NotLetter:
      return !(wc & (WCLASS_LOWER | WCLASS_UPPER));
    case RxNode::Digit:
      return c >= '0' && c <= '9';
    case RxNode::NotDigit:
      return !(c >= '0' && c <= '9');
    case RxNode::Hex:
      return wc & WCLASS_HEX;
    case RxNode::NotHex:
      return !(wc & WCLASS_HEX);
    case RxNode::Lower:
      return wc & WCLASS_LOWER;
    case RxNode::NotLower:
      return !(wc & WCLASS_LOWER);
    case RxNode::Alnum:
      return wc & 0x07;
    case RxNode::NotAlnum:
      return !(wc & 0x07);
    case RxNode::Space:
      return tb.isSpace(c);
    case RxNode::NotSpace:
      return !tb.isSpace(c);
    case RxNode::Upper:
      return wc & WCLASS_UPPER;
    case RxNode::NotUpper:
      return !(wc & WCLASS_UPPER);
    case RxNode::Word:
      return wc & wordMask;
    case RxNode::NotWord:
      return !(wc & wordMask);
    default:
      return false;
  }
}

namespace {

constexpr long kPollEverySteps = 101 * 64;
// Where matching at one start position gives up on a pattern whose paths
// keep multiplying (back references the remembered states cannot fold):
// about two seconds of work; ordinary patterns stay far below it.
constexpr long kStepBudget = 2'000'000;

struct State {
  int32_t node;
  int32_t pos;
  int32_t count;
  int32_t frame;
  bool lastEmpty;
};

// A group being matched: where it was entered and what follows it.
struct Frame {
  int32_t group;
  int32_t count;
  int32_t entry;
  int32_t parent;
};

struct Choice {
  enum Kind : uint8_t { Proceed, Alternative } kind;
  State st;
  uint32_t trail;
  uint32_t frames;
};

struct TrailEntry {
  int32_t group;
  std::pair<int32_t, int32_t> old;
};

// The work stacks, shared by every pattern and only ever grown.
struct Work {
  std::vector<std::pair<int32_t, int32_t>> caps, bestCaps;
  std::vector<Choice> choices;
  std::vector<Frame> frames;
  std::vector<TrailEntry> trail;
};

Work& work() {
  static Work w;
  return w;
}

class Matcher {
 public:
  Matcher(RegexPattern& rp, const char* text, int length, int flags, const RegexEnv& env)
      : rp_(rp),
        t_(reinterpret_cast<const unsigned char*>(text)),
        len_(length),
        flags_(flags),
        env_(env),
        tb_(env.tables ? *env.tables : defaultCharTables()),
        caps_(work().caps),
        bestCaps_(work().bestCaps),
        choices_(work().choices),
        frames_(work().frames),
        trail_(work().trail) {
    caps_.assign(rp.groups + 1, {-1, -1});
    // The groups some back reference reads: what they hold is part of a state.
    if (rp.hasBackrefs)
      for (const RegexNode& n : rp.nodes)
        if (n.type == RxNode::Backref && n.c1 >= 1 && n.c1 <= rp.groups) referenced_ |= 1u << n.c1;
  }

  // The longest match starting at start: its end, or -1; -2 on abort.
  int at(int start) {
    best_ = -1;
    choices_.clear();
    frames_.clear();
    trail_.clear();
    for (auto& c : caps_) c = {-1, -1};
    // The top level's alternatives are tried in order.
    if (rp_.nodes[rp_.root].alt >= 0)
      choices_.push_back({Choice::Alternative, {rp_.nodes[rp_.root].alt, start, 0, -1, false}, 0, 0});
    State st{rp_.root, start, 0, -1, false};
    const long budgetEnd = steps_ + kStepBudget;
    for (;;) {
      if (++steps_ % kPollEverySteps == 0) {
        if (env_.pollAbort && env_.pollAbort(env_.ctx)) return -2;
        if (steps_ > budgetEnd) {
          rp_.tooComplex = true;
          return -2;
        }
      }
      bool ok = step(st);
      if (ok && best_ == len_) break;  // nothing can be longer
      if (!ok && !backtrack(st)) break;
    }
    if (best_ >= 0) {
      rp_.positions.assign(bestCaps_.begin(), bestCaps_.end());
      rp_.positions[0] = {start, best_};
    }
    return best_;
  }

 private:
  // The length of the multi-byte character of UTF-8 text at p, with its
  // code point; 0 for ASCII, a byte that stands alone, or 8-bit text.
  int wideAt(int p, char32_t& cp) const {
    if (!rp_.utf8 || p >= len_ || t_[p] < 0x80) return 0;
    int room = len_ - p < 4 ? len_ - p : 4;
    int l = utf8SequenceLength(t_ + p, room);
    if (l > 0) cp = utf8CodePoint(t_ + p, l);
    return l;
  }
  bool wordAt(int p) const {
    if (p < 0 || p >= len_) return false;
    char32_t cp = 0;
    if (wideAt(p, cp)) return wideClassMatch(static_cast<uint8_t>(RxNode::Word), cp, env_.wordMask);
    return tb_.isWord(t_[p], env_.wordMask);
  }
  // Whether the character that ends at p is a word character.
  bool wordBefore(int p) const {
    if (p <= 0) return false;
    return wordAt(rp_.utf8 ? utf8PreviousStart(t_, p) : p - 1);
  }

  // Consumed length of one repetition of an atom at p, or -1.
  int atom(const RegexNode& n, int p) const {
    bool more = p < len_;
    unsigned char c = more ? t_[p] : 0;
    char32_t cp = 0;
    switch (n.type) {
      case RxNode::Empty:
        return 0;
      case RxNode::Char:
        return more && c == n.c1 ? 1 : -1;
      case RxNode::Pair:
        return more && (c == n.c1 || c == n.c2) ? 1 : -1;
      case RxNode::Set:
        if (int l = wideAt(p, cp)) return n.wide >= 0 && wideSetMatch(rp_.wide[n.wide], cp, env_.wordMask) ? l : -1;
        return more && rp_.sets[n.set].test(c) ? 1 : -1;
      case RxNode::Any:
        if (int l = wideAt(p, cp)) return l;
        return more && c != '\n' ? 1 : -1;
      case RxNode::Backref: {
        auto [s, e] = caps_[n.c1];
        if (s < 0) return -1;
        int l = e - s;
        if (p + l > len_ || (l > 0 && std::memcmp(t_ + s, t_ + p, l) != 0)) return -1;
        return l;
      }
      case RxNode::BufStart:
        return p == 0 && (flags_ & RXM_BUF_START) ? 0 : -1;
      case RxNode::BufEnd:
        return p == len_ && (flags_ & RXM_BUF_END) ? 0 : -1;
      case RxNode::LineStart:
        return p == 0 || t_[p - 1] == '\n' ? 0 : -1;
      case RxNode::LineEnd:
        return p == len_ || t_[p] == '\n' ? 0 : -1;
      case RxNode::WordStart:
        return wordAt(p) && !wordBefore(p) ? 0 : -1;
      case RxNode::WordEnd:
        return p > 0 && !wordAt(p) && wordBefore(p) ? 0 : -1;
      case RxNode::WordBound:
        if (p == 0) return wordAt(0) ? 0 : -1;
        return wordBefore(p) != wordAt(p) ? 0 : -1;
      case RxNode::NotWordBound:
        if (p == 0) return wordAt(0) ? -1 : 0;
        return wordBefore(p) == wordAt(p) ? 0 : -1;
      default:
        if (int l = wideAt(p, cp)) return wideClassMatch(static_cast<uint8_t>(n.type), cp, env_.wordMask) ? l : -1;
        return more && regexClassMatch(n.type, c, tb_, env_.wordMask) ? 1 : -1;
    }
  }

  // Whether this state was met before; a state fully determines what can
  // follow, and every earlier visit either reached its longest end already
  // or led nowhere. With back references the state includes the text of
  // every referenced group and where the open referenced groups began.
  bool seen(const State& st) {
    if (steps_ < env_.memoAfterSteps) return false;
    key_.clear();
    auto put = [&](int32_t v) { key_.append(reinterpret_cast<const char*>(&v), sizeof v); };
    const RegexNode& n = rp_.nodes[st.node];
    put(st.node);
    put(st.pos);
    put(n.max < 0 && st.count > n.min ? n.min : st.count);
    key_.push_back(st.lastEmpty ? 1 : 0);
    for (int f = st.frame; f >= 0; f = frames_[f].parent) {
      const Frame& fr = frames_[f];
      const RegexNode& g = rp_.nodes[fr.group];
      put(fr.group);
      put(g.max < 0 && fr.count > g.min ? g.min : fr.count);
      key_.push_back(st.pos > fr.entry ? 1 : 0);
      if (isReferenced(g.c1)) put(fr.entry);
    }
    for (int g = 1; g <= rp_.groups; ++g)
      if (isReferenced(g)) {
        put(caps_[g].first);
        put(caps_[g].second);
      }
    return !memo_.insert(key_).second;
  }

  // Runs one state; false when it fails.
  bool step(State& st) {
    if (seen(st)) return false;
    const RegexNode& n = rp_.nodes[st.node];
    bool canProceed = st.count >= n.min;
    bool canRepeat = (n.max < 0 || st.count < n.max) && (st.count < n.min || !st.lastEmpty);
    if (canRepeat) {
      if (canProceed)
        choices_.push_back(
            {Choice::Proceed, st, static_cast<uint32_t>(trail_.size()), static_cast<uint32_t>(frames_.size())});
      if (n.type == RxNode::Group) {
        frames_.push_back({st.node, st.count, st.pos, st.frame});
        int f = static_cast<int>(frames_.size()) - 1;
        int body = n.body;
        if (rp_.nodes[body].alt >= 0)
          choices_.push_back({Choice::Alternative,
                              {rp_.nodes[body].alt, st.pos, 0, f, false},
                              static_cast<uint32_t>(trail_.size()),
                              static_cast<uint32_t>(frames_.size())});
        st = {body, st.pos, 0, f, false};
        return true;
      }
      int l = atom(n, st.pos);
      if (l < 0) return false;
      st = {st.node, st.pos + l, st.count + 1, st.frame, l == 0};
      return true;
    }
    if (!canProceed) return false;
    return proceed(st);
  }

  bool proceed(State& st) {
    const RegexNode& n = rp_.nodes[st.node];
    if (n.next >= 0) {
      st = {n.next, st.pos, 0, st.frame, false};
      return true;
    }
    if (st.frame < 0) {
      if (st.pos > best_) {
        best_ = st.pos;
        bestCaps_ = caps_;
      }
      return false;  // keep looking for a longer one
    }
    const Frame fr = frames_[st.frame];
    int g = rp_.nodes[fr.group].c1;
    trail_.push_back({g, caps_[g]});
    caps_[g] = {fr.entry, st.pos};
    st = {fr.group, st.pos, fr.count + 1, fr.parent, st.pos == fr.entry};
    return true;
  }

  bool backtrack(State& st) {
    while (!choices_.empty()) {
      Choice c = choices_.back();
      choices_.pop_back();
      while (trail_.size() > c.trail) {
        caps_[trail_.back().group] = trail_.back().old;
        trail_.pop_back();
      }
      frames_.resize(c.frames);
      st = c.st;
      if (c.kind == Choice::Alternative) {
        int next = rp_.nodes[st.node].alt;
        if (next >= 0) choices_.push_back({Choice::Alternative, {next, st.pos, 0, st.frame, false}, c.trail, c.frames});
        return true;
      }
      // Fewer repetitions: go on after the node.
      if (proceed(st)) return true;
    }
    return false;
  }

  RegexPattern& rp_;
  const unsigned char* t_;
  int len_;
  int flags_;
  const RegexEnv& env_;
  const CharTables& tb_;
  int best_ = -1;
  long steps_ = 0;
  uint32_t referenced_ = 0;  // bit n: group n is read by a back reference
  // Only groups 1 to 9 can be read back; a pattern may have many more.
  bool isReferenced(int g) const { return g >= 1 && g <= kRegexMaxGroups && (referenced_ >> g & 1u); }
  std::vector<std::pair<int32_t, int32_t>>& caps_;
  std::vector<std::pair<int32_t, int32_t>>& bestCaps_;
  std::vector<Choice>& choices_;
  std::vector<Frame>& frames_;
  std::vector<TrailEntry>& trail_;
  std::unordered_set<std::string> memo_;
  std::string key_;
};

// Kept out of line: the literal scan is called once a line and should not
// pay for this one's set-up.
[[gnu::noinline]] int matchWithMatcher(RegexPattern& rp, const char* text, int length, int from, int to, int flags,
                                       const RegexEnv& env) {
  try {
    Matcher m(rp, text, length, flags, env);
    bool noFilter = rp.flags & RXF_NO_FILTER;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // In UTF-8 text a match begins where a character does.
    auto inside = [&](int p) { return rp.utf8 && utf8CharacterStart(bytes, length, p) != p; };
    auto tryAt = [&](int p) -> int {
      if (!noFilter && (p >= length || !rp.first.test(static_cast<unsigned char>(text[p])))) return 0;
      if (inside(p)) return 0;
      int e = m.at(p);
      if (e == -2) return -1;
      return e >= 0 ? 1 : 0;
    };
    if ((flags & RXM_WHOLE) || (rp.flags & RXF_ANCHORED)) {
      if (from != 0) return 0;
      int r = tryAt(0);
      if (r == 1 && (flags & RXM_WHOLE) && rp.positions[0].second != length) return 0;
      return r;
    }
    if (flags & RXM_BACKWARD) {
      for (int p = to; p >= from; --p)
        if (int r = tryAt(p)) return r;
      return 0;
    }
    std::string_view subject(text, length);
    if (!rp.prefix.empty()) {
      // Jump from one occurrence of the fixed start to the next.
      const int plen = static_cast<int>(rp.prefix.size());
      for (int p = from; p <= to;) {
        size_t at = subject.find(rp.prefix, p);
        if (at == std::string_view::npos || static_cast<int>(at) > to) return 0;
        p = static_cast<int>(at);
        if (rp.literalOnly && !inside(p)) {
          rp.positions[0] = {p, p + plen};
          return 1;
        }
        if (!rp.literalOnly)
          if (int r = tryAt(p)) return r;
        ++p;
      }
      return 0;
    }
    if (!noFilter) {
      // Skip straight to the next character that can begin a match.
      for (int p = from; p <= to; ++p) {
        if (p < length && !rp.first.test(static_cast<unsigned char>(text[p]))) continue;
        if (int r = tryAt(p)) return r;
      }
      return 0;
    }
    for (int p = from; p <= to; ++p)
      if (int r = tryAt(p)) return r;
    return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace

int matchPattern(RegexPattern& rp, const char* text, int length, int from, int to, int flags, const RegexEnv& env) {
  rp.tooComplex = false;
  if (!rp.compiled() || from < 0 || to > length || from > to) return 0;
  if (literalMatchApplies(rp, flags)) return matchLiteral(rp, text, length, from, to, flags, env);
  return matchWithMatcher(rp, text, length, from, to, flags, env);
}

}  // namespace jo

// The literal scan: memchr for the first byte (or either of its cases),
// then the rest compared in place.
#include "search/regex_literal.hh"

#include <cstring>

#include "core/utf8_boundary.hh"

namespace jo {

namespace {

// Candidates compared between looks at the abort key, about as often as
// the full matcher looks.
constexpr long kPollEveryBytes = 101 * 64;

class LiteralScan {
 public:
  LiteralScan(const RegexPattern& rp, const char* text, int length, const RegexEnv& env)
      : t_(reinterpret_cast<const unsigned char*>(text)),
        len_(length),
        a_(reinterpret_cast<const unsigned char*>(rp.literal.data())),
        b_(reinterpret_cast<const unsigned char*>(rp.literalCase.data())),
        n_(static_cast<int>(rp.literal.size())),
        folds_(rp.literalFolds),
        utf8_(rp.utf8),
        env_(env) {}

  // The first start in [from, to] with a match, or -1; -2 on abort.
  int forward(int from, int to) {
    const int last = to < len_ - n_ ? to : len_ - n_;
    for (int p = from; p <= last; ++p) {
      p = nextFirst(p, last);
      if (p < 0) return -1;
      if (int r = candidate(p)) return r > 0 ? p : -2;
    }
    return -1;
  }

  // The last start in [from, to] with a match, or -1; -2 on abort.
  int backward(int from, int to) {
    for (int p = to < len_ - n_ ? to : len_ - n_; p >= from; --p) {
      p = previousFirst(from, p);
      if (p < 0) return -1;
      if (int r = candidate(p)) return r > 0 ? p : -2;
    }
    return -1;
  }

 private:
  // Where the first byte next occurs in [p, last], or -1.
  int nextFirst(int p, int last) const {
    size_t span = static_cast<size_t>(last - p + 1);
    const void* fa = std::memchr(t_ + p, a_[0], span);
    int at = fa ? static_cast<int>(static_cast<const unsigned char*>(fa) - t_) : -1;
    if (b_[0] != a_[0]) {
      size_t upTo = at >= 0 ? static_cast<size_t>(at - p) : span;
      if (const void* fb = std::memchr(t_ + p, b_[0], upTo))
        at = static_cast<int>(static_cast<const unsigned char*>(fb) - t_);
    }
    return at;
  }

  // Where the first byte last occurs in [from, p], or -1.
  int previousFirst(int from, int p) const {
    size_t span = static_cast<size_t>(p - from + 1);
    const void* fa = memrchr(t_ + from, a_[0], span);
    int at = fa ? static_cast<int>(static_cast<const unsigned char*>(fa) - t_) : -1;
    if (b_[0] != a_[0]) {
      int lo = at >= 0 ? at + 1 : from;
      if (const void* fb = memrchr(t_ + lo, b_[0], static_cast<size_t>(p - lo + 1)))
        at = static_cast<int>(static_cast<const unsigned char*>(fb) - t_);
    }
    return at;
  }

  // 1 when the literal matches at p, 0 when not, -1 on abort.
  int candidate(int p) {
    steps_ += n_;
    if (steps_ >= kPollEveryBytes) {
      steps_ = 0;
      if (env_.pollAbort && env_.pollAbort(env_.ctx)) return -1;
    }
    if (folds_) {
      // The last byte first: a near miss usually differs there.
      const unsigned char z = t_[p + n_ - 1];
      if (z != a_[n_ - 1] && z != b_[n_ - 1]) return 0;
      for (int i = 1; i < n_ - 1; ++i)
        if (t_[p + i] != a_[i] && t_[p + i] != b_[i]) return 0;
    } else if (n_ > 1 && (t_[p + 1] != a_[1] || std::memcmp(t_ + p + 1, a_ + 1, static_cast<size_t>(n_ - 1)) != 0)) {
      return 0;
    }
    // In UTF-8 text a match begins where a character does.
    return !utf8_ || utf8CharacterStart(t_, len_, p) == p;
  }

  const unsigned char* t_;
  int len_;
  const unsigned char* a_;
  const unsigned char* b_;
  int n_;
  bool folds_;
  bool utf8_;
  const RegexEnv& env_;
  long steps_ = 0;
};

}  // namespace

int matchLiteral(RegexPattern& rp, const char* text, int length, int from, int to, int flags, const RegexEnv& env) {
  LiteralScan scan(rp, text, length, env);
  int p = flags & RXM_BACKWARD ? scan.backward(from, to) : scan.forward(from, to);
  if (p == -2) return -1;
  if (p < 0) return 0;
  rp.positions.assign(1, {p, p + static_cast<int>(rp.literal.size())});
  return 1;
}

}  // namespace jo

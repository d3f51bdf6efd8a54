// Macro lines split into tokens once, so a loop does not split its lines
// again on every pass, and the caches that keep them per body.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jo {

struct MacroState;

// One token of a line: the tokenizer started at `from` gives `text` and
// stops at `to`.
struct LineToken {
  uint32_t from = 0;
  uint32_t to = 0;
  std::string text;
  // The command this word named when last looked up (-1: not yet); the
  // caller checks it still has that name.
  mutable int32_t commandId = -1;
};

// A line's tokens, ending with the empty token at its end or at a ';'. They
// depend on the text alone, which is kept to check that they still apply.
struct LineTokens {
  std::string source;
  std::vector<LineToken> tokens;
  int holds = 0;  // LineTokensRef counts
};

// A hold on a line's tokens; the last one frees them. The interpreter runs
// on one thread, and the count changes on every line run: a shared_ptr's
// atomic count cost more than splitting the line saved.
class LineTokensRef {
 public:
  LineTokensRef() = default;
  explicit LineTokensRef(LineTokens* p) : p_(p) {
    if (p_) ++p_->holds;
  }
  LineTokensRef(const LineTokensRef& o) : p_(o.p_) {
    if (p_) ++p_->holds;
  }
  LineTokensRef(LineTokensRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  LineTokensRef& operator=(LineTokensRef o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~LineTokensRef() {
    if (p_ && --p_->holds == 0) delete p_;
  }
  const LineTokens* get() const { return p_; }
  const LineTokens* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  LineTokens* p_ = nullptr;
};

LineTokensRef tokenizeLine(std::string_view text);

// The tokens of one body's lines by line index, split the second time a
// line runs: a line run once (most of a file) costs no more than before. A
// line whose text differs from what was split is split again, so an edited
// buffer or a body that changed under a running loop never runs stale tokens.
class BodyTokens {
 public:
  // linesFixed: the body's lines change only by a new definition (a macro, a
  // file read for one run), never while it runs (a buffer).
  explicit BodyTokens(bool linesFixed) : linesFixed_(linesFixed) {}
  // The line's tokens, or null the first time it runs.
  LineTokensRef line(size_t index, std::string_view text);
  bool linesFixed() const { return linesFixed_; }

 private:
  std::vector<bool> ran_;
  std::vector<LineTokensRef> lines_;
  bool linesFixed_;
};

// The next token of the line being executed (pos moves past it): from the
// line's tokens when it has them and pos is where one starts. cached, when
// given, gets that token's entry (null when the line was split afresh).
std::string takeToken(MacroState& ms, const LineToken** cached = nullptr);

}  // namespace jo

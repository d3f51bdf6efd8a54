// The stack machine of colour templates.
#include "print/color_template.hh"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace jo {
namespace {

// Runs a colour template as a small stack program. run copies plain characters and passes each one
// after a "%" to directive, which pushes values, combines them or prints the top one. All handlers
// share the read position i_, the stack and the output, so a TemplateRun serves one run. A
// template that stops inside a directive ends the run, and the output made so far is kept.
constexpr size_t kStackDepth = 10;
// A field wider than this is a mistake in the driver, not a layout.
constexpr int kMaxField = 255;

class TemplateRun {
 public:
  TemplateRun(std::string_view t, const int (&params)[4]) : t_(t), params_(params) {}

  std::string run() {
    while (i_ < t_.size()) {
      const char c = t_[i_++];
      if (c != '%') {
        out_ += c;
        continue;
      }
      if (i_ >= t_.size()) break;
      if (!directive(t_[i_++])) break;
    }
    return out_;
  }

 private:
  // False when the template ends inside the directive.
  bool directive(char d) {
    switch (d) {
      case '%':
        out_ += '%';
        return true;
      case 'p':
        return parameter();
      case '{':
        return number();
      case '\'':
        return character();
      case '+':
      case '-':
      case '*':
      case '/':
      case 'm':
      case '&':
      case '|':
      case '^':
      case '=':
      case '<':
      case '>':
      case 'A':
      case 'O':
        binary(d);
        return true;
      case '!':
        if (!stack_.empty()) stack_.back() = stack_.back() == 0;
        return true;
      case '~':
        if (!stack_.empty()) stack_.back() = ~stack_.back();
        return true;
      case 'c':
        if (!stack_.empty()) out_ += static_cast<char>(pop() & 0xff);
        return true;
      case 'd':
      case 'o':
      case 'x':
      case 'X':
      case 's':
        // The simple forms take the same path as those with a width, with a bare "%" and the
        // letter as the format.
        convert(std::string("%") + d);
        return true;
      default:
        // A leading "-" or "+" has already been taken as an operator above, so a template writes
        // such a flag after a colon, as in "%:-5d".
        if ((d >= '0' && d <= '9') || d == ':') return conversionSpec();
        return true;  // an unknown directive is dropped
    }
  }

  void push(int32_t v) {
    // A push onto a full stack is dropped without a sign; the values already there stay.
    if (stack_.size() < kStackDepth) stack_.push_back(v);
  }
  int32_t pop() {
    // An empty stack yields the colour index, so a template of just "%d" prints the index.
    if (stack_.empty()) return params_[0];
    int32_t v = stack_.back();
    stack_.pop_back();
    return v;
  }

  bool parameter() {
    if (i_ >= t_.size()) return false;
    const char d = t_[i_++];
    // 1 to 4 choose index, red, green and blue; 0 also means the index. Any other character pushes
    // 0, so the stack still grows by one.
    const int k = d >= '1' && d <= '4' ? d - '1' : d == '0' ? 0 : -1;
    push(k >= 0 ? params_[k] : 0);
    return true;
  }

  bool number() {
    int64_t v = 0;
    while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') {
      v = v * 10 + (t_[i_++] - '0');
      // Clamping after each digit keeps v small enough that the next multiplication cannot
      // overflow 64 bits.
      if (v > INT32_MAX) v = INT32_MAX;
    }
    // The closing brace is skipped if present but not demanded.
    if (i_ < t_.size() && t_[i_] == '}') ++i_;
    push(static_cast<int32_t>(v));
    return true;
  }

  bool character() {
    if (i_ >= t_.size()) return false;
    push(static_cast<unsigned char>(t_[i_++]));
    if (i_ < t_.size() && t_[i_] == '\'') ++i_;
    return true;
  }

  void binary(char op) {
    if (stack_.size() < 2) return;
    // The top of the stack is the right operand: with index 10, "%p1%{8}%-%d" prints 2. The 64-bit
    // type holds any product of two 32-bit values, and the lowest value divided by -1.
    const int64_t b = pop(), a = stack_.back();
    int64_t r = 0;
    switch (op) {
      case '+':
        r = a + b;
        break;
      case '-':
        r = a - b;
        break;
      case '*':
        r = a * b;
        break;
      case '/':
        r = b ? a / b : 0;
        break;
      case 'm':
        r = b ? a % b : 0;
        break;
      case '&':
        r = a & b;
        break;
      case '|':
        r = a | b;
        break;
      case '^':
        r = a ^ b;
        break;
      case '=':
        r = a == b;
        break;
      case '<':
        r = a < b;
        break;
      case '>':
        r = a > b;
        break;
      case 'A':
        r = a && b;
        break;
      case 'O':
        r = a || b;
        break;
    }
    // Keeps the low 32 bits, so a result too large wraps: 2147483647 plus 1 becomes -2147483648.
    stack_.back() = static_cast<int32_t>(static_cast<uint32_t>(r));
  }

  // The text from "%" to the conversion letter; only flags, a width and a
  // precision of sane size reach printf, anything else drops the directive.
  bool conversionSpec() {
    // Starts one back because run has already consumed the first character of the specification.
    // For "%03d" the body is "03", and the value 7 prints as "007".
    size_t j = i_ - 1;
    while (j < t_.size() && std::string_view("dosxX").find(t_[j]) == std::string_view::npos) ++j;
    if (j >= t_.size()) return false;
    std::string_view body = t_.substr(i_ - 1, j - (i_ - 1));
    i_ = j + 1;
    std::string spec = "%";
    size_t k = 0;
    while (k < body.size() && std::string_view(":-+ #0").find(body[k]) != std::string_view::npos)
      if (body[k++] != ':') spec += body[k - 1];
    bool ok = digits(body, k, spec);
    if (ok && k < body.size() && body[k] == '.') {
      spec += body[k++];
      ok = digits(body, k, spec);
    }
    if (!ok || k != body.size()) {
      // A dropped directive still uses up its value, so the directives after it find the stack as
      // they expect.
      pop();
      return true;
    }
    convert(spec + t_[j]);
    return true;
  }

  static bool digits(std::string_view body, size_t& k, std::string& spec) {
    int v = 0;
    while (k < body.size() && body[k] >= '0' && body[k] <= '9') {
      v = v * 10 + (body[k] - '0');
      // Checked at each digit, so v cannot overflow however many digits follow.
      if (v > kMaxField) return false;
      spec += body[k++];
    }
    return true;
  }

  void convert(std::string spec) {
    // The argument is an integer; left as "s", printf would take it for a pointer to text.
    if (spec.back() == 's') spec.back() = 'd';
    const int32_t v = pop();
    char buf[600];
    const int n = std::snprintf(buf, sizeof buf, spec.c_str(), v);
    if (n > 0) out_.append(buf, std::min<size_t>(static_cast<size_t>(n), sizeof buf - 1));
  }

  std::string_view t_;
  // A reference to the caller's array, which must outlive the run.
  const int (&params_)[4];
  size_t i_ = 0;
  std::vector<int32_t> stack_;
  std::string out_;
};

}  // namespace

std::string formatColorTemplate(std::string_view tmpl, int index, int red, int green, int blue) {
  const int params[4] = {index, red, green, blue};
  return TemplateRun(tmpl, params).run();
}

}  // namespace jo

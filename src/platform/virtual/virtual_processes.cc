// The in-memory children: output files written at start, pipes read from a
// string, an end that comes at once or only with a signal.
#include "platform/virtual/virtual_processes.hh"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace jo {
namespace {

// Plays scripted children without starting real ones. start records the request, asks the script
// for an outcome, writes file redirections at once, and returns an object that serves piped output
// from a string and ends as the outcome says. The object and the runner share the written bytes
// and the signal list, so both can still be read after the process object is gone.
class VirtualProcess final : public Process {
 public:
  VirtualProcess(std::string output, VirtualProcesses::Outcome o, std::shared_ptr<std::string> written,
                 std::shared_ptr<std::vector<int>> signals)
      : output_(std::move(output)),
        outcome_(std::move(o)),
        written_(std::move(written)),
        signals_(std::move(signals)) {}

  long readOutput(char* buf, size_t n) override {
    // Once the text is used up, 0 means nothing yet and -1 means the end. A child that runs until
    // killed gives 0 until a signal comes, then -1.
    if (pos_ >= output_.size()) return outcome_.runsUntilKilled && !killed_ ? 0 : -1;
    size_t k = std::min(n, output_.size() - pos_);
    std::memcpy(buf, output_.data() + pos_, k);
    pos_ += k;
    return static_cast<long>(k);
  }
  bool writeInput(std::string_view bytes) override {
    if (inputClosed_) return false;
    written_->append(bytes);
    return true;
  }
  void closeInput() override { inputClosed_ = true; }
  std::optional<ExitStatus> wait(int) override {
    // The time limit is ignored: a child still running answers at once with no status instead of
    // blocking.
    if (outcome_.runsUntilKilled && !killed_) return std::nullopt;
    return status_;
  }
  void sendSignal(int sig) override {
    signals_->push_back(sig);
    // The first signal, whatever its number, ends a child that runs until killed and fixes its
    // status. Later signals are recorded but change nothing.
    if (!killed_ && outcome_.runsUntilKilled) {
      killed_ = true;
      status_ = ExitStatus{0, sig};
    }
  }

 private:
  std::string output_;
  size_t pos_ = 0;
  VirtualProcesses::Outcome outcome_;
  // Initialised from outcome_, so it must stay declared after it.
  ExitStatus status_ = outcome_.status;
  bool killed_ = false;
  bool inputClosed_ = false;
  std::shared_ptr<std::string> written_;
  std::shared_ptr<std::vector<int>> signals_;
};

// A file that cannot be opened reads as empty text.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A file redirection gets what the child would write there; false when the
// file the editor made is not there.
bool writeTo(const Redirect& r, const std::string& text) {
  if (r.kind != Redirect::Kind::File) return true;
  std::ofstream out(r.path, std::ios::binary | (r.append ? std::ios::app : std::ios::trunc));
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

std::unique_ptr<Process> VirtualProcesses::start(const ProcessSpec& spec, std::string& error) {
  // The three lists grow together before the script runs, so a failed start takes an index too and
  // nth means the same child in each list.
  started_.push_back(spec);
  written_.push_back(std::make_shared<std::string>());
  signals_.push_back(std::make_shared<std::vector<int>>());
  std::string input = spec.in.kind == Redirect::Kind::File ? readAll(spec.in.path) : std::string();
  Outcome o = script_(spec, input);
  if (!o.startError.empty()) {
    error = o.startError;
    return nullptr;
  }
  // Joined text has all of out before all of err: "a" and "b" give "ab", however a real child
  // might interleave them.
  bool errWithOut = spec.err.kind == Redirect::Kind::ToOutput || spec.out.kind == Redirect::Kind::Pty ||
                    spec.err.kind == Redirect::Kind::Pipe;
  std::string out = errWithOut ? o.out + o.err : o.out;
  if (!writeTo(spec.out, out) || (!errWithOut && !writeTo(spec.err, o.err))) {
    error = std::strerror(ENOENT);
    return nullptr;
  }
  bool piped = spec.out.kind == Redirect::Kind::Pipe || spec.out.kind == Redirect::Kind::Pty;
  return std::make_unique<VirtualProcess>(piped ? out : std::string(), std::move(o), written_.back(), signals_.back());
}

}  // namespace jo

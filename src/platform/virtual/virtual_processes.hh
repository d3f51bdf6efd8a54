// Child processes for tests: each start is answered by a script that sees
// the start request and the input file's text, and says what the child
// writes and how it ends. What was started, and what was written to children, is kept.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/process.hh"

namespace jo {

class VirtualProcesses final : public ProcessRunner {
 public:
  struct Outcome {
    std::string out, err;
    ExitStatus status;
    bool runsUntilKilled = false;  // never ends by itself
    std::string startError;        // non-empty: the start fails with this text
  };
  using Script = std::function<Outcome(const ProcessSpec&, const std::string& input)>;

  explicit VirtualProcesses(Script script) : script_(std::move(script)) {}

  std::unique_ptr<Process> start(const ProcessSpec& spec, std::string& error) override;

  const std::vector<ProcessSpec>& started() const { return started_; }
  // Bytes written to the nth child's input pipe or pty.
  const std::string& written(size_t nth) const { return *written_.at(nth); }
  // Signals sent to the nth child.
  const std::vector<int>& signals(size_t nth) const { return *signals_.at(nth); }

 private:
  Script script_;
  std::vector<ProcessSpec> started_;
  std::vector<std::shared_ptr<std::string>> written_;
  std::vector<std::shared_ptr<std::vector<int>>> signals_;
};

}  // namespace jo

// The in-memory platform for tests: keys are fed in ahead, the screen is a
// grid of cells that tests read back, the clock moves when a test says so;
// file status and child processes may be bound to in-memory forms.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.hh"

namespace jo {

class VirtualTerminal : public Platform {
 public:
  explicit VirtualTerminal(int rows = 24, int cols = 80);

  // Test side.
  void pushKey(KeyCode k);
  void pushEvent(InputEvent ev);
  // An event that arrives only once the clock reaches at.
  void pushEventAt(int64_t at, InputEvent ev);
  // Takes a copy of the screen when the editor next waits for input after
  // the keys pushed before it (a prompt's screen while it is still up).
  void pushSnapshot();
  const std::vector<std::string>& snapshots() const { return snapshots_; }
  void resize(int rows, int cols);
  void advanceClock(int64_t ms) { now_ += ms; }
  // The terminal goes away as a closed one does: once the clock reaches at,
  // every poll and wait reports a hangup with this signal.
  void hangUp(int signal, int64_t at = 0) {
    hangup_ = signal;
    hangupAt_ = at;
  }
  const std::vector<std::vector<Cell>>& cells() const { return grid_; }
  std::string rowText(int row) const;  // trailing blanks dropped
  std::string screenText() override;   // all rows, one per line
  int cursorRow() const { return cursorRow_; }
  int cursorCol() const { return cursorCol_; }
  bool cursorVisible() const { return cursorVisible_; }
  int bells() const { return bells_; }
  int flushes() const { return flushes_; }
  int cellsWritten() const { return cellsWritten_; }
  bool isOpen() const { return open_; }
  std::map<std::string, std::string>& env() { return env_; }
  size_t pendingEvents() const { return events_.size(); }
  // Every text sent to the clipboard, and the titles set in turn (an empty
  // string where the first title was put back).
  struct Sent {
    std::string bytes;
    bool utf8Text;
  };
  const std::vector<Sent>& clipboard() const { return clipboard_; }
  const std::vector<Sent>& titles() const { return titles_; }
  // What the terminal says about the clipboard (-1: no answer).
  void answerClipboard(int support) { clipboardSupport_ = support; }

  // Platform.
  bool open() override;
  void close() override;
  void suspend() override {}
  void resume() override {}
  bool stopForJobControl() override { return false; }
  ScreenSize size() override { return {rows_, cols_}; }
  void putCells(int row, int col, std::span<const Cell> cells) override;
  void setCursor(int row, int col, bool visible) override;
  void flush() override { ++flushes_; }
  void bell() override { ++bells_; }
  bool waitInput(InputEvent& ev, int timeoutMs) override;
  bool inputPending() override {
    return hungUp() || (!events_.empty() && !events_.front().snapshot && events_.front().at <= now_);
  }
  bool inputExhausted() override { return !hangup_ && events_.empty(); }
  int64_t nowMs() override { return now_; }
  std::optional<std::string> getEnv(std::string_view name) override;
  bool setEnv(std::string_view name, std::string_view value) override;
  std::optional<std::string> currentDir() override { return cwd_; }
  bool changeDir(std::string_view dir) override;
  std::string platformName() override { return "linux"; }
  FileStatus& fileStatus() override { return files_ ? *files_ : systemFileStatus(); }
  void bindFileStatus(FileStatus* fs) { files_ = fs; }
  void keepSecretsFromDumps() override { secretsKept_ = true; }
  ProcessRunner& processes() override { return procs_ ? *procs_ : systemProcesses(); }
  void bindProcesses(ProcessRunner* pr) { procs_ = pr; }
  void watchDescriptors(std::span<const int> fds) override { watched_.assign(fds.begin(), fds.end()); }
  const std::vector<int>& watched() const { return watched_; }
  bool setClipboard(std::string_view text, bool utf8Text) override;
  int clipboardSupport() override { return clipboardSupport_; }
  void setTitle(std::optional<std::string_view> title, bool utf8Text) override;
  bool secretsKept() const { return secretsKept_; }

 private:
  int rows_, cols_;
  std::vector<std::vector<Cell>> grid_;
  struct Timed {
    int64_t at;
    InputEvent ev;
    bool snapshot = false;
  };
  std::vector<std::string> snapshots_;
  std::deque<Timed> events_;
  std::map<std::string, std::string> env_;
  std::string cwd_ = "/tmp/";
  int64_t now_ = 0;
  int cursorRow_ = 0, cursorCol_ = 0;
  bool cursorVisible_ = true;
  int bells_ = 0, flushes_ = 0;
  int cellsWritten_ = 0;
  bool open_ = false;
  FileStatus* files_ = nullptr;
  ProcessRunner* procs_ = nullptr;
  std::vector<int> watched_;
  int hangup_ = 0;
  int64_t hangupAt_ = 0;
  bool hungUp() const { return hangup_ && now_ >= hangupAt_; }
  bool secretsKept_ = false;
  std::vector<Sent> clipboard_, titles_;
  int clipboardSupport_ = -1;
};

}  // namespace jo

// The POSIX terminal and system layer: termios raw mode, the alternate
// screen, one write() per flush, poll() for input, SIGWINCH through a pipe.
#pragma once

#include <string>

#include "platform/platform.hh"

namespace jo {

class PosixTerminal : public Platform {
 public:
  PosixTerminal();
  ~PosixTerminal() override;

  bool open() override;
  void close() override;
  void suspend() override;
  void resume() override;
  bool stopForJobControl() override;
  ScreenSize size() override;
  void putCells(int row, int col, std::span<const Cell> cells) override;
  void setCursor(int row, int col, bool visible) override;
  void flush() override;
  void bell() override;
  bool waitInput(InputEvent& ev, int timeoutMs) override;
  bool inputPending() override;
  int64_t nowMs() override;
  std::optional<std::string> getEnv(std::string_view name) override;
  bool setEnv(std::string_view name, std::string_view value) override;
  std::optional<std::string> currentDir() override;
  bool changeDir(std::string_view dir) override;
  std::string platformName() override;

 private:
  bool readByte(unsigned char& c, int timeoutMs);
  bool decodeKey(unsigned char first, InputEvent& ev);
  void enterScreen();
  void leaveScreen();
  void styleTo(const CellStyle& s);

  int in_ = 0, out_ = 1;
  bool open_ = false;
  bool trueColor_ = false;
  std::string outBuf_;
  std::string inBuf_;
  CellStyle current_;
  bool styleKnown_ = false;
};

}  // namespace jo

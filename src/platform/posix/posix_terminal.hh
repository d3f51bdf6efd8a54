// The POSIX platform's terminal side: the alternate screen in raw mode,
// output built into one buffer and written once per flush, input decoded
// from the tty's bytes, all over a TtyChannel; the system side is PosixSystem.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/platform.hh"
#include "platform/posix/byte_decoder.hh"
#include "platform/posix/posix_system.hh"
#include "platform/posix/tty_channel.hh"

namespace jo {

class PosixTerminal : public Platform {
 public:
  PosixTerminal();  // on the process's own tty
  // On a given channel (tests); env stands in for COLORTERM and the locale.
  // underTmux: $TMUX is set (the clipboard goes both ways tmux takes it).
  PosixTerminal(std::unique_ptr<TtyChannel> channel, bool trueColor, bool utf8, bool underTmux = false);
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
  // Without the terminal no key can ever come.
  bool inputExhausted() override { return !open_; }
  bool keysOnStandardInput() override;
  void setMouseReporting(MouseReporting mode) override;
  void setCursorStyle(bool blink) override;
  void setCursorColor(std::optional<uint32_t> rgb) override;
  void setColorMode(ColorMode mode) override;
  bool trueColor() override;
  std::vector<KeyTranslation> defaultTranslations() override;
  void noteProgress() override;
  bool setClipboard(std::string_view text, bool utf8Text) override;
  int clipboardSupport() override;
  void setTitle(std::optional<std::string_view> title, bool utf8Text) override;
  void watchDescriptors(std::span<const int> fds) override;
  int64_t nowMs() override;
  std::optional<std::string> getEnv(std::string_view name) override;
  bool setEnv(std::string_view name, std::string_view value) override;
  std::optional<std::string> currentDir() override;
  bool changeDir(std::string_view dir) override;
  std::string platformName() override;
  void keepSecretsFromDumps() override;

  bool syncOutput() const { return syncConfirmed_; }

 private:
  void enterScreen();
  void leaveScreen();
  void styleTo(const CellStyle& s);
  void moveTo(int row, int col);
  std::string leaveSequence() const;
  // Reads what is waiting into the decoder; false when the tty is gone.
  bool pump();
  bool nextEvent(InputEvent& ev);

  PosixSystem system_;
  std::unique_ptr<TtyChannel> ch_;
  ByteDecoder decoder_;
  bool open_ = false;
  bool onScreen_ = false;
  bool envTrueColor_ = false;
  ColorMode colorMode_ = ColorMode::Auto;
  bool utf8_ = true;
  bool syncConfirmed_ = false;
  bool queried_ = false;
  bool askClipboard_ = true;  // the capability questions are safe to send here
  int64_t queriedAt_ = 0;
  bool underTmux_ = false;
  std::string title_;  // the title sequence while one is set
  bool titleSaved_ = false;
  bool gone_ = false;
  MouseReporting mouse_ = MouseReporting::Off;
  std::optional<bool> blink_;
  std::optional<uint32_t> cursorColor_;
  std::string out_;
  CellStyle style_;
  bool styleKnown_ = false;
  int curRow_ = -1, curCol_ = -1;  // where the terminal's cursor is, -1: unknown
  int wantRow_ = 0, wantCol_ = 0;
  bool wantVisible_ = true;
  std::optional<bool> shownVisible_;
  bool cursorDirty_ = true;
  std::optional<InputEvent> stash_;
  int64_t startMs_ = 0;
};

}  // namespace jo

// The terminal side of the platform: the screen, keys, mouse and paste.
// Nothing outside platform/ touches a tty or writes escape sequences.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_code.hh"

namespace jo {

// A colour as the terminal draws it: exact RGB for 24-bit terminals and the
// nearest of the 16 ANSI colours for the rest (ANSI order: 0 black, 1 red ...).
struct TermColor {
  uint32_t rgb = 0;
  uint8_t ansi = 0;
  bool operator==(const TermColor&) const = default;
};

inline constexpr uint8_t FONT_BOLD = 0x01;
inline constexpr uint8_t FONT_ITALIC = 0x02;
inline constexpr uint8_t FONT_UNDERLINE = 0x04;
inline constexpr uint8_t FONT_REVERSE = 0x08;

struct CellStyle {
  TermColor fg{0xc0c0c0, 7};
  TermColor bg{0x000000, 0};
  uint8_t font = 0;
  bool operator==(const CellStyle&) const = default;
};

struct Cell {
  uint32_t ch = ' ';  // a glyph (platform/glyph.hh): 8-bit text is mapped for output
  CellStyle style;
  bool operator==(const Cell&) const = default;
};

struct ScreenSize {
  int rows = 24;
  int cols = 80;
};

// Mouse reports as the terminal gives them; the key reader turns them into
// key codes through the button map.
enum class MouseAction : uint8_t { Press, Release, Move, WheelUp, WheelDown };
// Driver-style button bits: 1 left, 2 right, 4 middle.
inline constexpr uint8_t MOUSE_LEFT = 1, MOUSE_RIGHT = 2, MOUSE_MIDDLE = 4;

// What the terminal hands the key reader. Keys are raw: translation of
// fixed escape sequences happens above the platform, in the key reader.
struct InputEvent {
  // Hangup: SIGHUP, SIGTERM, SIGINT or SIGQUIT arrived, or the terminal went
  // away; signal says which. Refused: typed text the 8-bit set cannot hold.
  enum class Kind : uint8_t { None, Key, Mouse, Paste, Resize, Hangup, Refused };
  Kind kind = Kind::None;
  KeyCode key;       // Key; Mouse: a ready key code (else built from the fields below)
  int x = 0, y = 0;  // Mouse: cell position
  MouseAction action = MouseAction::Press;
  uint8_t button = 0;      // Mouse: the button that changed, or held while moving (0: none)
  uint16_t modifiers = 0;  // Mouse: KeyCode modifier bits
  int signal = 0;          // Hangup
  // Refused, or a Paste that is refused: the first character the 8-bit set
  // cannot hold (kMalformedText: bytes that are no UTF-8). 0 in a good Paste.
  uint32_t codepoint = 0;
  static constexpr uint32_t kMalformedText = 0xffffffff;
  std::string text;  // Paste: the text in the 8-bit set, line breaks as '\n'
  // Key or Refused typed as a multi-byte UTF-8 character, or Paste: the
  // bytes as the terminal sent them (line breaks as '\n'), for a buffer
  // that holds UTF-8 as its bytes.
  std::string utf8;
};

// A fixed key sequence that the translation table folds into one key.
struct KeyTranslation {
  std::vector<KeyCode> keys;
  KeyCode out;
  int32_t waitMs = 100;
};

// The most clipboard text sent at once, in bytes of UTF-8: the whole
// sequence stays within 100,000 bytes, which terminals that limit it take.
inline constexpr size_t kClipboardMax = 74'994;

// 0: off; 1: presses, releases and drags; 2: every movement as well.
enum class MouseReporting : uint8_t { Off, Buttons, AllMotion };
// How colours reach the terminal: as it announces, or forced either way.
enum class ColorMode : uint8_t { Auto, Ansi16, TrueColor };

class Terminal {
 public:
  virtual ~Terminal() = default;

  virtual bool open() = 0;   // take the terminal; false when it cannot
  virtual void close() = 0;  // give it back exactly as found
  // Around child programs: give the terminal back, then take it again.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Stops the editor for job control and returns once it is continued;
  // false when there is no job control to return to.
  virtual bool stopForJobControl() = 0;
  virtual ScreenSize size() = 0;
  virtual void putCells(int row, int col, std::span<const Cell> cells) = 0;
  virtual void setCursor(int row, int col, bool visible) = 0;
  virtual void flush() = 0;
  virtual void bell() = 0;
  // Waits up to timeoutMs (-1: for ever) for one input event.
  virtual bool waitInput(InputEvent& ev, int timeoutMs) = 0;
  // True when input is waiting, without blocking.
  virtual bool inputPending() = 0;
  // Reads back what the screen shows (for -i); empty when it cannot.
  virtual std::string screenText() { return {}; }
  // True when standard input is the terminal the keys come from, so that
  // "-" has nothing to read from it.
  virtual bool keysOnStandardInput() { return false; }
  // True when no input can ever come again (a test terminal run dry); the
  // key reader then stops waiting instead of serving timers for ever.
  virtual bool inputExhausted() { return false; }
  virtual void setMouseReporting(MouseReporting) {}
  // The terminal's own cursor: blinking or steady shape, and its colour
  // (nullopt: the terminal's default).
  virtual void setCursorStyle(bool /*blink*/) {}
  virtual void setCursorColor(std::optional<uint32_t> /*rgb*/) {}
  virtual void setColorMode(ColorMode) {}
  virtual bool trueColor() { return false; }
  // Called while the editor saves after a hangup: it is still making
  // progress, so repeated terminate signals keep waiting for it.
  virtual void noteProgress() {}
  // Key sequences the terminal sends that the translation table starts with.
  virtual std::vector<KeyTranslation> defaultTranslations() { return {}; }

  // Puts text on the system clipboard through the terminal (OSC 52). The
  // bytes are UTF-8 when utf8Text says so, else the 8-bit set as drawn.
  // False when the text is longer than a terminal takes (kClipboardMax).
  virtual bool setClipboard(std::string_view /*text*/, bool /*utf8Text*/) { return true; }
  // Whether the terminal said it takes clipboard text: -1 not known (yet),
  // 0 no, 1 yes.
  virtual int clipboardSupport() { return -1; }
  // The window title, bytes as for setClipboard; nullopt puts back the
  // title that was there before the editor set one.
  virtual void setTitle(std::optional<std::string_view> /*title*/, bool /*utf8Text*/) {}

  // Descriptors whose readiness ends a waitInput early (the output of
  // running child programs), so that one wait serves keys and children.
  virtual void watchDescriptors(std::span<const int> /*fds*/) {}
};

}  // namespace jo

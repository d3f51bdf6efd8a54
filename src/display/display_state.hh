// What the display keeps between updates: the message line, the colour and
// scheme tables, and the settings that system variables point at.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/build_options.hh"
#include "display/message_log.hh"
#include "display/positions.hh"
#include "platform/platform.hh"

namespace jo {

struct Editor;
struct Buffer;
struct Window;
struct Line;
struct HlRun;

// Marking the words spelling does not know, on the rows as they are drawn;
// set when the build spells. schemeFor gives the scheme value a buffer's
// unknown words take, or -1 when it marks none; mark recolours a line's
// runs, looking at the words that start before offset upto.
struct SpellMarkHooks {
  int (*schemeFor)(Editor&, const Buffer&) = nullptr;
  void (*mark)(Editor&, const Line*, int upto, uint16_t scheme, std::vector<HlRun>& runs) = nullptr;
};

// Message-line flags.
inline constexpr uint8_t MLF_PROMPT = 0x01;       // a prompt is active
inline constexpr uint8_t MLF_INTERRUPTED = 0x02;  // a message replaced the prompt
inline constexpr uint8_t MLF_CURSOR = 0x04;       // the cursor belongs on the message line
inline constexpr uint8_t MLF_DIALOG = 0x08;       // the cursor belongs to a dialog
inline constexpr uint8_t MLF_TEXT = 0x10;         // the message line holds text

// One editor colour: what add-color gave and the nearest of the 16 text colours.
struct EditorColor {
  uint32_t rgb = 0;
  uint8_t vga = 0;  // text-colour order: 1 blue, 4 red
};

// A scheme entry: bits 0-7 foreground, 8-15 background, 16-23 font flags.
using SchemeEntry = uint32_t;
using ColorScheme = std::array<SchemeEntry, 8>;

inline constexpr uint16_t kSchemePad = 0x1000;  // padding after a line's end

// Each build names itself on the mode line.
inline constexpr const char* kDefaultModeLine =
    kReducedBuild ? "%s%r%u ku (%e) - %l %b (%f) " : "%s%r%u jo (%e) - %l %b (%f) ";
inline constexpr const char* kDefaultWindowChars =
    "=-#*%=^   v*==^^      vv**|<   >*||<<      >>** x* > <>\\.$$\\";

struct DisplayState {
  DisplayState();

  // Message line (the current frame's; a frame switch carries it over).
  std::string message;       // what the message line shows
  bool messageHoldsText = false;
  bool bellShown = false;    // quiet mode's "[BELL]" is drawn over the line's end
  MessageLog messageLog;     // the latest messages written
  // The latest error message and how many there were, so that a failed
  // macro line can be reported with what it said.
  std::string lastError;
  uint32_t errorCount = 0;
  int mlColumn = 0;
  uint8_t mlFlags = 0;
  std::string savedPrompt;   // an interrupted prompt
  int savedColumn = 0;
  bool mlDisabled = false;   // only stdout/stderr messages pass

  // Screen.
  bool screenReady = false;
  bool garbage = true;       // the whole screen must be redrawn
  int updateCounter = 0;     // below 0: updates held back
  int cursorRow = 0, cursorCol = 0;  // $cursor-y, $cursor-x
  int cursorVisibility = 0;  // shown while >= 0
  int pauseTime = 2000;      // $pause-time

  // Settings the variables point at.
  std::string modeLine = kDefaultModeLine;  // $mode-line
  uint8_t scroll = 1;                        // $scroll
  uint16_t scrollBar = 0x1BE;                // $scroll-bar
  std::string windowChars;                   // $window-chars: 64 positions
  std::array<bool, 37> showModes{};          // $show-modes
  uint16_t modeLineScheme = 0;  // scheme values (number * 8)
  uint16_t mlScheme = 0;
  uint16_t osdScheme = 0;
  uint16_t scrollBarScheme = 0;
  uint16_t truncScheme = 0;
  int cursorColor = 0;          // $cursor-color
  std::string fileIgnore;       // $file-ignore
  int mousePos = 255;           // $mouse-pos
  int messageSuppression = 0;   // a macro level suppresses even error messages

  // Colour and scheme tables.
  std::vector<EditorColor> colors;
  std::vector<ColorScheme> schemes;
  bool trueColor = false;  // draw exact RGB; the terminal layer may set it

  // The shown region is ed.exec.region; these are its ordered ends.
  int32_t regionStartLine = 0, regionEndLine = 0;
  uint16_t regionStartOff = 0, regionEndOff = 0;

  PositionStack positions;

  // Mouse scroll-bar drag.
  int32_t dragTop = -1, dragMaxTop = 0, dragRow256 = 0, dragRatio256 = 0;

  // Prompt history: buffer, command, file, search and general answers.
  std::array<std::vector<std::string>, 5> history;

  // Names for variable completion; the macro interpreter fills it in.
  std::vector<std::string> (*variableNames)(Editor&) = nullptr;

  SpellMarkHooks spellMark;
  // The open dialogs and the menu line sit above the screen update, which
  // draws them last; the program wires them in (null: the build has none).
  void (*drawDialogs)(Editor&) = nullptr;
};

}  // namespace jo

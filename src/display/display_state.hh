// What the display keeps between updates: the message line and the screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.hh"

namespace jo {

struct DisplayState {
  // Message line.
  std::string message;       // what the message line shows
  bool messageHoldsText = false;
  std::vector<std::string> messageLog;  // every message written, for tests and -P
  int mlColumn = 0;

  // Screen.
  bool screenReady = false;
  bool garbage = true;       // the whole screen must be redrawn
  int updateCounter = 0;     // below 0: updates held back
  int cursorRow = 0, cursorCol = 0;
  int cursorVisibility = 0;  // shown while >= 0
  std::vector<std::vector<Cell>> shown;  // what the terminal shows now
  int pauseTime = 2000;
};

}  // namespace jo

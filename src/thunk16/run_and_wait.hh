// Starting a program and blocking until it has ended.
#pragma once

namespace jo::thunk16 {

// 1 once the program named by commandLine has ended, 0 if it cannot be
// started (empty line, open quote, program not found or not executable).
int runAndWait(const char* commandLine);

}  // namespace jo::thunk16

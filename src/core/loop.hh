// The main loop and command execution.
#pragma once

#include "platform/key_code.hh"

namespace jo {

struct Editor;

void mainLoopStep(Editor& ed);
// Runs the main loop until an exit command asks to leave.
void mainLoop(Editor& ed);
// What the main loop does after a step when the abort key was pressed.
void afterStepAbort(Editor& ed);
int executeKey(Editor& ed, KeyCode key, int f, int n);
int executeCommand(Editor& ed, int id, int f, int n);
int executeBinding(Editor& ed, KeyCode pseudoKey, int id, uint32_t arg);
int abortCommand(Editor& ed, int f, int n);
int needMark(Editor& ed);
// Inserts c n times at the dot as typing does (over mode included).
int selfInsert(Editor& ed, int c, int n);

}  // namespace jo

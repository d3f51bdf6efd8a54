// The six millisecond timers, idle events and macro callbacks.
#pragma once

#include <cstdint>

namespace jo {

struct Editor;

// Arms slot at b, or b - c when c < 0 and b > 0; a due time of 0 or less
// means now + c.
void timer_arm(Editor& ed, int slot, int64_t b, int64_t c);
void timer_disarm(Editor& ed, int slot);
bool timerArmed(const Editor& ed, int slot);
bool timerExpired(const Editor& ed, int slot);
// Marks the slots whose time has come as expired.
void timers_fire(Editor& ed);
// Runs what expired slots 0 (auto-save), 2 (blink) and 3 (callbacks) do.
void timers_service(Editor& ed);
// Milliseconds until the first armed timer is due (0 if overdue), -1 if none.
int64_t timers_next_due(const Editor& ed);

// The top-level wait has begun: idle-pick, then arm idle-time or note idle-drop.
void idleBegin(Editor& ed);
// A key arrived: end an idle state (idle-drop).
void idleEnd(Editor& ed);
// Expired idle and held-button timers, served only while the queue is empty.
void pollIdleAndMouse(Editor& ed);

}  // namespace jo

// The in-memory terminal.
#include "platform/virtual/virtual_terminal.hh"

#include "platform/glyph.hh"

namespace jo {

// Stands in for a screen, a keyboard and a clock in memory. Tests queue events, and waitInput
// hands them out from the front, moving the clock forward instead of sleeping. Cells drawn land in
// a grid that rowText and screenText turn back into text, and snapshots queued among the events
// copy that text at their turn.
VirtualTerminal::VirtualTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  grid_.assign(rows_, std::vector<Cell>(cols_));
}

void VirtualTerminal::pushKey(KeyCode k) {
  InputEvent ev;
  ev.kind = InputEvent::Kind::Key;
  ev.key = k;
  events_.push_back({0, ev});
}

void VirtualTerminal::pushEvent(InputEvent ev) { events_.push_back({0, std::move(ev)}); }

void VirtualTerminal::pushEventAt(int64_t at, InputEvent ev) { events_.push_back({at, std::move(ev)}); }

void VirtualTerminal::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // The size changes and the grid is blanked at once, but the resize event waits its turn behind
  // the events already queued.
  grid_.assign(rows_, std::vector<Cell>(cols_));
  InputEvent ev;
  ev.kind = InputEvent::Kind::Resize;
  events_.push_back({0, ev});
}

std::string VirtualTerminal::rowText(int row) const {
  if (row < 0 || row >= rows_) return {};
  std::string s;
  for (const Cell& c : grid_[row]) appendGlyphText(s, c.ch);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string VirtualTerminal::screenText() {
  std::string s;
  for (int r = 0; r < rows_; ++r) s += rowText(r) + "\n";
  return s;
}

bool VirtualTerminal::open() {
  open_ = true;
  return true;
}

void VirtualTerminal::close() { open_ = false; }

void VirtualTerminal::putCells(int row, int col, std::span<const Cell> cells) {
  if (row < 0 || row >= rows_) return;
  // Counts the cells handed in, including those clipped below; a row off the screen counts
  // nothing.
  cellsWritten_ += static_cast<int>(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    int c = col + static_cast<int>(i);
    // Clips at both edges: on 80 columns, four cells at column 78 store only the first two.
    if (c >= 0 && c < cols_) grid_[row][c] = cells[i];
  }
}

void VirtualTerminal::setCursor(int row, int col, bool visible) {
  cursorRow_ = row;
  cursorCol_ = col;
  cursorVisible_ = visible;
}

void VirtualTerminal::pushSnapshot() { events_.push_back(Timed{now_, InputEvent{}, true}); }

bool VirtualTerminal::waitInput(InputEvent& ev, int timeoutMs) {
  // A hangup goes ahead of queued events and is never used up, so each later wait reports it
  // again.
  if (hungUp()) {
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Hangup;
    ev.signal = hangup_;
    return true;
  }
  // Snapshots at the front are taken before the time check, so they happen even when this wait
  // then times out.
  while (!events_.empty() && events_.front().snapshot) {
    snapshots_.push_back(screenText());
    events_.pop_front();
  }
  // Events keep queue order, not time order. With the clock at 100 and an event due at 200, a wait
  // of 50 fails and leaves the clock at 150; a second one reaches 200 and delivers it. A negative
  // limit jumps straight to the event.
  if (events_.empty() || (events_.front().at > now_ && timeoutMs >= 0 && events_.front().at > now_ + timeoutMs)) {
    // Time passes for a wait with a limit; a wait for ever ends: no input is left.
    if (timeoutMs > 0) now_ += timeoutMs;
    return false;
  }
  if (events_.front().at > now_) now_ = events_.front().at;
  ev = std::move(events_.front().ev);
  events_.pop_front();
  return true;
}

std::optional<std::string> VirtualTerminal::getEnv(std::string_view name) {
  auto it = env_.find(std::string(name));
  if (it == env_.end()) return std::nullopt;
  return it->second;
}

bool VirtualTerminal::setEnv(std::string_view name, std::string_view value) {
  env_[std::string(name)] = std::string(value);
  return true;
}

bool VirtualTerminal::changeDir(std::string_view dir) {
  cwd_ = std::string(dir);
  // The directory is kept with a closing slash; an empty name becomes "/".
  if (cwd_.empty() || cwd_.back() != '/') cwd_ += '/';
  return true;
}

bool VirtualTerminal::setClipboard(std::string_view text, bool utf8Text) {
  // Text over the limit is refused and leaves no entry in the list.
  if (text.size() > kClipboardMax) return false;
  clipboard_.push_back({std::string(text), utf8Text});
  return true;
}

void VirtualTerminal::setTitle(std::optional<std::string_view> title, bool utf8Text) {
  titles_.push_back({title ? std::string(*title) : std::string(), utf8Text});
}

}  // namespace jo

// Bytes the terminal receives per typed character: jo's real terminal layer
// over a counting tty, on an 80x25 and a 200x60 screen, with a screen full
// of text. Also the time per keystroke (type, update, flush).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>

#include "app/startup.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "display/display_state.hh"
#include "display/screen_update.hh"
#include "input/key_reader.hh"
#include "platform/posix/posix_terminal.hh"
#include "text/line_edit.hh"

namespace {

class CountingTty : public jo::TtyChannel {
 public:
  explicit CountingTty(jo::ScreenSize s) : size_(s) {}
  std::deque<std::string> input;
  size_t written = 0, writes = 0;
  bool takeTerminal() override { return true; }
  void giveBack() override {}
  bool wait(int) override { return !input.empty(); }
  long readBytes(char* buf, size_t n) override {
    if (input.empty()) return 0;
    size_t k = std::min(n, input.front().size());
    std::memcpy(buf, input.front().data(), k);
    input.front().erase(0, k);
    if (input.front().empty()) input.pop_front();
    return static_cast<long>(k);
  }
  void writeBytes(std::string_view b) override {
    written += b.size();
    ++writes;
  }
  jo::ScreenSize size() override { return size_; }
  int64_t nowMs() override { return 0; }
  unsigned takeWakeups(int&) override { return 0; }

 private:
  jo::ScreenSize size_;
};

// atEnd: typing at the end of a line; else at the start of one, so the rest
// of the line moves right with every key.
void run(int rows, int cols, int keys, bool atEnd) {
  auto ch = std::make_unique<CountingTty>(jo::ScreenSize{rows, cols});
  CountingTty* tty = ch.get();
  jo::PosixTerminal term(std::move(ch), false, true);
  jo::Editor ed(term);
  jo::firstPass(ed, {"jo"});
  jo::startEditor(ed);
  jo::Buffer* bp = ed.curBuffer();
  std::string line;
  for (int i = 0; line.size() < static_cast<size_t>(cols) / 2; ++i) line += "word" + std::to_string(i) + " ";
  for (int i = 0; i < rows; ++i) bp->lineCount += jo::addLinesBefore(bp->head, line);
  ed.curWindow()->setDot(bp->firstLine(), 0, atEnd ? static_cast<int>(line.size()) : 0);
  ed.display.garbage = true;
  jo::updateScreen(ed, true);
  size_t before = tty->written, writesBefore = tty->writes;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < keys; ++i) {
    tty->input.push_back("a");
    jo::mainLoopStep(ed);  // reads the key and inserts it
    jo::updateScreen(ed, false);
  }
  auto t1 = std::chrono::steady_clock::now();
  double us = std::chrono::duration<double, std::micro>(t1 - t0).count() / keys;
  std::printf("%dx%d, typing %s: %.1f bytes and %.2f writes per keystroke, %.1f us per keystroke (%d keys)\n", cols,
              rows, atEnd ? "at the end of a line" : "at the start of a line",
              static_cast<double>(tty->written - before) / keys,
              static_cast<double>(tty->writes - writesBefore) / keys, us, keys);
  term.close();
}

}  // namespace

// A megabyte pasted (bracketed, CR line ends as terminals send them) into the
// buffer: from the bytes on the tty to the text in the buffer.
void paste(size_t bytes) {
  auto ch = std::make_unique<CountingTty>(jo::ScreenSize{25, 80});
  CountingTty* tty = ch.get();
  jo::PosixTerminal term(std::move(ch), false, true);
  jo::Editor ed(term);
  jo::firstPass(ed, {"jo"});
  jo::startEditor(ed);
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += "pasted line " + std::to_string(i) + " with some words in it\r";
  std::string stream = "\x1b[200~" + text + "\x1b[201~z";
  for (size_t i = 0; i < stream.size(); i += 4096) tty->input.push_back(stream.substr(i, 4096));
  auto t0 = std::chrono::steady_clock::now();
  jo::KeyCode k = jo::get_key(ed);
  auto t1 = std::chrono::steady_clock::now();
  std::printf("paste of %zu bytes: %.1f ms, %d lines, then key %c\n", text.size(),
              std::chrono::duration<double, std::milli>(t1 - t0).count(), ed.curBuffer()->lineCount, k.v);
  term.close();
}

int main() {
  for (bool atEnd : {true, false}) {
    run(25, 80, 30, atEnd);
    run(60, 200, 90, atEnd);
  }
  paste(1 << 20);
}

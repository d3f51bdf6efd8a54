// The text store on big buffers: a generated 1,000,000-line buffer, kill
// half of it, yank it back, undo both; single-character edits in small and
// big buffers (their cost must not grow with the buffer); bytes per line.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/dot_motion.hh"
#include "core/editor.hh"
#include "core/loop.hh"
#include "support/editor_driver.hh"
#include "text/line_edit.hh"
#include "text/text_state.hh"
#include "text/undo.hh"

namespace {

using Clock = std::chrono::steady_clock;

// Generates numbered lines, loads them into an editor through Big and times edits on them. Big
// also measures the memory the text takes, which KillYankUndoHalf reports per line beside its four
// times. CharacterEdit and LineBreakEdit run on 1,000 and 1,000,000 lines so that the two costs
// can be compared. Every benchmark takes back its own change within an iteration, so the next one
// meets the same text.
std::string generated(int lines) {
  std::string s;
  // With a seven-digit number a line takes at most 39 bytes, 36 up to the last number, two digits
  // and the newline, so 48 a line avoids growing the string.
  s.reserve(static_cast<size_t>(lines) * 48);
  char buf[64];
  for (int i = 0; i < lines; ++i) {
    int n = std::snprintf(buf, sizeof buf, "line %07d of the generated text, %d\n", i, i % 97);
    s.append(buf, static_cast<size_t>(n));
  }
  return s;
}

// Bytes the allocator has handed out, its own overhead included.
long heapBytes() { return static_cast<long>(mallinfo2().uordblks); }

struct Big {
  jo::test::EditorDriver d;
  long bytesBefore = 0, bytesAfter = 0;
  double blockBytes = 0;
  explicit Big(int lines) {
    d.start();
    std::string text = generated(lines);
    std::string marked = "{|}" + text;
    // The first copy is released before the first heap reading, while marked lives through both
    // readings, so neither string counts in the difference.
    text.clear();
    text.shrink_to_fit();
    bytesBefore = heapBytes();
    d.setText(marked);
    bytesAfter = heapBytes();
    jo::Buffer& bp = *d.ed().curBuffer();
    // The list ends at bp.head, which holds no text of its own. This sum covers the line blocks
    // alone; the heap difference also has the allocator's overhead and whatever else setText
    // keeps.
    for (const jo::Line* lp = bp.firstLine(); lp != bp.head; lp = lp->next)
      blockBytes += static_cast<double>(jo::Line::blockSizeToFit(lp->length));
  }
  jo::Editor& ed() { return d.ed(); }
  int run(const char* command, int f = 0, int n = 1) {
    ++ed().exec.commandCount;
    return jo::executeCommand(ed(), ed().commands.find(command), f, n);
  }
};

double since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void KillYankUndoHalf(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Big big(lines);
  jo::Editor& ed = big.ed();
  jo::Buffer& bp = *ed.curBuffer();
  jo::Window& w = *ed.curWindow();
  bp.modes.set(jo::Mode::Edit);
  double kill = 0, yank = 0, undoYank = 0, undoKill = 0;
  for (auto _ : state) {
    w.setDot(bp.firstLine(), 0, 0);
    // The mark stays on the first line while the dot moves to the middle, so the region is the
    // first half of the buffer.
    w.setMark(bp.firstLine(), 0, 0);
    jo::gotoLineNumber(w, lines / 2);
    auto t = Clock::now();
    big.run("kill-region");
    kill += since(t);
    t = Clock::now();
    big.run("yank");
    yank += since(t);
    t = Clock::now();
    big.run("undo");
    undoYank += since(t);
    t = Clock::now();
    // Undo works backwards: the first call took out the yanked text, and this one brings back the
    // killed text.
    big.run("undo");
    undoKill += since(t);
    state.PauseTiming();
    if (bp.lineCount != lines) state.SkipWithError("the undos did not restore the buffer");
    // Drops the undo records and killed text untimed; otherwise each iteration would add another
    // half buffer to the heap and start from a different state.
    jo::freeUndo(ed, bp);
    ed.text.killRing.clear();
    ed.text.filling = nullptr;
    ed.exec.lastFlag = 0;
    state.ResumeTiming();
  }
  double it = static_cast<double>(state.iterations());
  state.counters["kill_ms"] = kill / it;
  state.counters["yank_ms"] = yank / it;
  state.counters["undo_yank_ms"] = undoYank / it;
  state.counters["undo_kill_ms"] = undoKill / it;
  state.counters["block_bytes_per_line"] = big.blockBytes / lines;
  state.counters["heap_bytes_per_line"] = static_cast<double>(big.bytesAfter - big.bytesBefore) / lines;
  if (!bp.checkInvariants().empty()) state.SkipWithError("invariants broken");
}
BENCHMARK(KillYankUndoHalf)->Arg(200000)->Arg(500000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// One character typed and deleted again in the middle of the buffer.
void CharacterEdit(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Big big(lines);
  jo::Editor& ed = big.ed();
  jo::Window& w = *ed.curWindow();
  jo::gotoLineNumber(w, lines / 2);
  w.dotOffset = 10;
  for (auto _ : state) {
    jo::insertChars(ed, 1, 'x');
    // Typing moves the dot from offset 10 to 11; stepping back to 10 puts the new character in
    // front of it for the delete.
    --w.dotOffset;
    jo::deleteText(ed, 1, 0);
  }
}
BENCHMARK(CharacterEdit)->Arg(1000)->Arg(1000000)->Unit(benchmark::kNanosecond);

// A line break made and joined again in the middle of the buffer.
void LineBreakEdit(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  Big big(lines);
  jo::Editor& ed = big.ed();
  jo::Window& w = *ed.curWindow();
  jo::gotoLineNumber(w, lines / 2);
  w.dotOffset = 10;
  for (auto _ : state) {
    jo::splitLine(ed, 0);
    // After the split the dot is at the start of the new line. One step back puts it before the
    // line break, which the delete then removes.
    jo::moveBack(w, 1);
    jo::deleteText(ed, 1, 0);
  }
}
BENCHMARK(LineBreakEdit)->Arg(1000)->Arg(1000000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();

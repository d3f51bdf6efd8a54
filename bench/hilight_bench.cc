// Hilighting costs on a 1,000,000-line C file, on the in-memory terminal
// with the shipped start-up and language files: paging with hilighting off
// and on, typing in the middle of a long block comment, and opening the file
// as a C file or as plain text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "core/loop.hh"
#include "display/screen_update.hh"
#include "hilight/hilight_state.hh"
#include "shipped_session.hh"
#include "support/editor_driver.hh"

namespace {

constexpr int kLines = 1000000;

// A C file of kLines lines: functions with comments, strings and numbers; a
// block comment of 2,000 lines in the middle.
const std::string& cFile() {
  static std::string path;
  if (!path.empty()) return path;
  char dir[] = "/tmp/jo-hlbench-XXXXXX";
  path = std::string(mkdtemp(dir)) + "/big";
  std::ofstream out(path);
  const char* body[] = {"/* Adds the parts of a value. */",
                        "static int add_parts(int a, const char *s) {",
                        "  // one more than before",
                        "  if (a > 0x10 && s[0] == '\\n') return a + 1;",
                        "  printf(\"a = %d, s = \\\"%s\\\"\\n\", a, s);",
                        "  return a * 42;",
                        "}",
                        ""};
  for (int i = 0; i < kLines; ++i) {
    if (i == kLines / 2) out << "/*\n";
    if (i > kLines / 2 && i < kLines / 2 + 2000)
      out << " * the middle comment, line " << i << "\n";
    else if (i == kLines / 2 + 2000)
      out << " */\n";
    else
      out << body[i % 8] << "\n";
  }
  out.close();
  ::symlink(path.c_str(), (path + ".c").c_str());
  ::symlink(path.c_str(), (path + ".txt").c_str());
  return path;
}

struct Session : jo::bench::ShippedSession {
  explicit Session(const std::string& suffix) { open(cFile() + suffix); }
};

// range(0): 0 plain text, 1 hilighted as C.
void PageThrough(benchmark::State& state) {
  Session s(state.range(0) ? ".c" : ".txt");
  for (auto _ : state) s.pageDown(state);
  state.counters["table"] = s.d.ed().curBuffer()->hilight;
  state.SetLabel(state.range(0) ? "hilight on" : "hilight off");
}
BENCHMARK(PageThrough)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A character typed and rubbed out in the middle of the block comment.
void TypeInComment(benchmark::State& state) {
  Session s(state.range(0) ? ".c" : ".txt");
  std::string keys = "esc";
  for (char c : std::to_string(kLines / 2 + 1000)) keys += std::string(" ") + c;
  s.d.press(keys + " esc g C-e");
  jo::update_screen(s.d.ed(), true);
  const uint64_t before = s.d.ed().hilight.linesScanned;
  int64_t typed = 0;
  for (auto _ : state) {
    s.d.press(typed % 2 ? "backspace" : "x");
    jo::update_screen(s.d.ed(), true);
    ++typed;
  }
  state.counters["lines_scanned_per_key"] =
      benchmark::Counter(static_cast<double>(s.d.ed().hilight.linesScanned - before) / std::max<int64_t>(typed, 1));
  state.counters["rows"] = s.d.ed().curWindow()->depth;
  state.SetLabel(state.range(0) ? "hilight on" : "hilight off");
}
BENCHMARK(TypeInComment)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Opening the file and drawing its first screen.
void OpenFile(benchmark::State& state) {
  cFile();
  for (auto _ : state) {
    state.PauseTiming();
    auto d = std::make_unique<jo::test::EditorDriver>(60, 200);
    d->term().env().erase("JOPATH");
    d->term().env().erase("JOUSERPATH");
    d->term().env()["JOINSTALLPATH"] = JO_SOURCE_DIR;
    d->term().env()["HOME"] = "/tmp";
    d->start();
    state.ResumeTiming();
    d->press("C-x C-f \"" + cFile() + (state.range(0) ? ".c" : ".txt") + "\" return");
    jo::update_screen(d->ed(), true);
    benchmark::DoNotOptimize(d->ed().curBuffer()->lineCount);
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) ? "hilight on" : "hilight off");
}
BENCHMARK(OpenFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

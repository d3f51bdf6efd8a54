// Marking unknown words while paging a 1,000,000-line English text, on the
// in-memory terminal with the shipped start-up files and English dictionary:
// marking off and on, on plain text and on the text hilighted as C.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/loop.hh"
#include "display/screen_update.hh"
#include "macro/macro_exec.hh"
#include "shipped_session.hh"

namespace {

constexpr int kLines = 1000000;

// Prose of about 70 characters a line, one misspelt word in every few lines.
const std::string& textFile() {
  static std::string path;
  if (!path.empty()) return path;
  char dir[] = "/tmp/jo-smbench-XXXXXX";
  path = std::string(mkdtemp(dir)) + "/big";
  std::ofstream out(path);
  const char* body[] = {"It was the best of times, it was the worst of times. The children",
                        "walked slowly along the river, talking about what they had seen in",
                        "the city and what they would do when they grew up. Nobody beleived",
                        "that the old bridge could carry the weight of the heavy carts, but",
                        "the engineers had measured everything twice and declared it safe.",
                        "Their teacher's patience was remarkable; she answered every wierd",
                        "question, and encouraged them to keep reading, writing and thinking.",
                        ""};
  for (int i = 0; i < kLines; ++i) out << body[i % 8] << "\n";
  out.close();
  ::symlink(path.c_str(), (path + ".txt").c_str());
  ::symlink(path.c_str(), (path + ".c").c_str());
  return path;
}

struct Session : jo::bench::ShippedSession {
  Session(const char* suffix, bool mark) {
    const std::string en = std::string(JO_BINARY_DIR) + "/spelling/en_us";
    if (jo::runMacroText(d.ed(), "execute-file \"" + en + ".jmf\"\nadd-dictionary \"" + en + "\"\n1 spell \"the\"",
                         "bench") != 1)
      std::fprintf(stderr, "no English dictionary at %s\n", en.c_str());
    open(textFile() + suffix);
    if (mark) jo::runMacroText(d.ed(), "set-variable :spell-mark 11", "bench");
    jo::update_screen(d.ed(), true);
  }
};

// range(0): 0 marking off, 1 marking on; 2 and 3 the same hilighted as C.
void PageThrough(benchmark::State& state) {
  const int64_t mode = state.range(0);
  Session s(mode >= 2 ? ".c" : ".txt", mode & 1);
  for (auto _ : state) s.pageDown(state);
  const char* labels[] = {"marking off", "marking on", "marking off, hilighted", "marking on, hilighted"};
  state.SetLabel(labels[mode]);
}
BENCHMARK(PageThrough)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A character typed and rubbed out at the end of a line.
void TypeAtLineEnd(benchmark::State& state) {
  Session s(".txt", state.range(0) > 0);
  s.d.press("esc 5 0 0 0 esc g C-e");
  jo::update_screen(s.d.ed(), true);
  int64_t typed = 0;
  for (auto _ : state) {
    s.d.press(typed++ % 2 ? "backspace" : "x");
    jo::update_screen(s.d.ed(), true);
  }
  state.SetLabel(state.range(0) ? "marking on" : "marking off");
}
BENCHMARK(TypeAtLineEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A character typed and rubbed out at the start of a 1 MB line of prose.
void TypeOnLongLine(benchmark::State& state) {
  static std::string path;
  if (path.empty()) {
    path = textFile() + "-long.txt";
    std::ofstream out(path);
    for (int i = 0; i < 16000; ++i) out << "the children walked slowly along the rivr, ";
    out << "\n";
  }
  Session s(".txt", state.range(0) > 0);
  s.open(path);
  if (state.range(0)) jo::runMacroText(s.d.ed(), "set-variable :spell-mark 11", "bench");
  int64_t typed = 0;
  for (auto _ : state) {
    s.d.press(typed++ % 2 ? "backspace" : "x");
    jo::update_screen(s.d.ed(), true);
  }
  state.SetLabel(state.range(0) ? "marking on" : "marking off");
}
BENCHMARK(TypeOnLongLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Keys in big dialogs: a column of N items, and a box of N items scrolled
// inside a dialog, walked down a key at a time on the in-memory terminal.
// Reports CPU time per key (each key lays the dialog out and draws it).
#include <benchmark/benchmark.h>

#include <string>

#include "core/loop.hh"
#include "macro/macro_exec.hh"
#include "support/editor_driver.hh"

namespace {

constexpr int kKeys = 100;

struct BigDialog {
  jo::test::EditorDriver d{40, 120};
  BigDialog(int items, bool inBox) {
    d.start();
    std::string def = inBox ? "osd 1 0 \"b\"\nosd 1 1 \"Ib\" 40 20 2\nosd 2 0 \"\"\n" : "osd 2 0 \"b\"\n";
    for (int i = 1; i <= items; ++i)
      def += "osd 2 " + std::to_string(i) + " \"\" \"Item number " + std::to_string(i) + "\" f\n";
    jo::runMacroText(d.ed(), def, "bench");
  }
  void walk(int identity) {
    std::string keys;
    for (int i = 0; i < kKeys; ++i) keys += "down ";
    d.keys(keys + "C-g");
    jo::executeCommand(d.ed(), d.ed().commands.find("osd"), 1, identity);
  }
};

void DownKeys(benchmark::State& state) {
  const bool inBox = state.range(1) != 0;
  BigDialog b(static_cast<int>(state.range(0)), inBox);
  for (auto _ : state) b.walk(inBox ? 1 : 2);
  state.counters["per_key"] = benchmark::Counter(static_cast<double>(state.iterations()) * kKeys,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DownKeys)->Args({100, 0})->Args({10000, 0})->Args({100, 1})->Args({10000, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

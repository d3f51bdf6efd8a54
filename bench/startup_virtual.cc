// Start-up to the first screen on the in-memory terminal.
#include <benchmark/benchmark.h>

#include "support/editor_driver.hh"

static void StartupToFirstScreen(benchmark::State& state) {
  for (auto _ : state) {
    jo::test::EditorDriver d;
    d.start();
    d.run();
    benchmark::DoNotOptimize(d.row(0));
  }
}
BENCHMARK(StartupToFirstScreen)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

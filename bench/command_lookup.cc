// Finding commands by name, in the build it is linked with: the full build
// through its hash chains, ku along its sorted name list. A name near the
// end of the list, one that is no command, and a macro loop whose every line
// looks its command up.
#include <benchmark/benchmark.h>

#include "core/build_options.hh"
#include "core/command_table.hh"
#include "macro/macro_exec.hh"
#include "support/editor_driver.hh"

static void FindByName(benchmark::State& state, const char* name) {
  jo::CommandTable t;
  for (auto _ : state) benchmark::DoNotOptimize(t.find(name));
  state.SetLabel(jo::kReducedBuild ? "ku" : "jo");
}
BENCHMARK_CAPTURE(FindByName, yank, "yank");
BENCHMARK_CAPTURE(FindByName, set_variable, "set-variable");
BENCHMARK_CAPTURE(FindByName, unknown, "zz-no-such-command");

static void MacroLoop100k(benchmark::State& state) {
  jo::test::EditorDriver d;
  d.start();
  const char* loop = "set-variable %i 0\n!while &les %i 100000\n  set-variable %i &add %i 1\n!done";
  for (auto _ : state) benchmark::DoNotOptimize(jo::runMacroText(d.ed(), loop, "bench"));
  state.SetLabel(jo::kReducedBuild ? "ku" : "jo");
}
BENCHMARK(MacroLoop100k)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

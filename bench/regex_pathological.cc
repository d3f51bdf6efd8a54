// Nested repetition on long lines: the matcher must stay far from
// exponential time where the results allow it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/char_tables.hh"
#include "search/regex_pattern.hh"

static void run(benchmark::State& state, const char* pattern, std::string subject) {
  jo::RegexPattern rp;
  jo::RegexEnv env;
  if (jo::compilePattern(rp, pattern, false, env) != 0) {
    state.SkipWithError("compile");
    return;
  }
  int len = static_cast<int>(subject.size());
  for (auto _ : state) benchmark::DoNotOptimize(jo::matchPattern(rp, subject.data(), len, 0, len, 0, env));
  state.counters["chars"] = len;
}

// No match anywhere: every start position is tried.
static void NestedStarNoMatch(benchmark::State& state) { run(state, "\\(a*\\)*b", std::string(state.range(0), 'a')); }
BENCHMARK(NestedStarNoMatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The match found at the first position, after the whole line.
static void NestedStarMatch(benchmark::State& state) {
  run(state, "\\(a*\\)*b", std::string(state.range(0), 'a') + "b");
}
BENCHMARK(NestedStarMatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

static void DotStarNoMatch(benchmark::State& state) { run(state, ".*x", std::string(state.range(0), 'a')); }
BENCHMARK(DotStarNoMatch)->Arg(10000)->Arg(65000)->Unit(benchmark::kMillisecond);

// Back references keep every path apart; only the abort key ends these,
// so this measures how far a short line goes without it.
static void BackrefNested(benchmark::State& state) { run(state, "\\(a*\\)*\\1b", std::string(state.range(0), 'a')); }
BENCHMARK(BackrefNested)->Arg(12)->Arg(16)->Arg(20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

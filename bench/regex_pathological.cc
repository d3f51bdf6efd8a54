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

// Back references: paths differ by what the referenced groups hold, so the
// matcher remembers dead states together with those texts.
static void BackrefNested(benchmark::State& state) { run(state, "\\(a*\\)*\\1b", std::string(state.range(0), 'a')); }
BENCHMARK(BackrefNested)
    ->Arg(12)
    ->Arg(16)
    ->Arg(20)
    ->Arg(25)
    ->Arg(30)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// Two referenced groups, one inside the other, on a line that never matches.
static void BackrefTwoGroups(benchmark::State& state) {
  run(state, "\\(\\(a*\\)*\\)*\\1\\2b", std::string(state.range(0), 'a'));
}
BENCHMARK(BackrefTwoGroups)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

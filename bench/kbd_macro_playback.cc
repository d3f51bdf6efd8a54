// Keyboard-macro playback on a big buffer: a recorded macro of 20 keys played
// 10,000 times over a 10,000-line buffer through the main loop, then one undo.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/editor.hh"
#include "input/key_reader.hh"
#include "support/editor_driver.hh"
#include "input/input_state.hh"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLines = 10000;

std::string lines(const char* text) {
  std::string s;
  for (int i = 0; i < kLines; ++i) s += std::string(text) + "\n";
  return s;
}

// 20 keys of editing (the keys that end the recording are not kept).
constexpr const char* kRecording = "C-x ( C-a \"# \" esc f C-f \"x\" esc b C-e \" // ends.\" C-n C-x )";
constexpr int kRecordedKeys = 20;

int keysIn(const std::string& escaped) {
  int n = 0;
  size_t pos = 0;
  for (jo::KeyCode k; jo::readEscapedKey(escaped, pos, k);) ++n;
  return n;
}

void Playback(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    jo::test::EditorDriver d;
    d.start();
    d.setText("{|}" + lines("alpha beta"));
    d.press(kRecording);
    if (keysIn(d.ed().input.kbdText) != kRecordedKeys) {
      std::fprintf(stderr, "recorded %d keys\n", keysIn(d.ed().input.kbdText));
      state.SkipWithError("the recording is not 20 keys");
      break;
    }
    state.ResumeTiming();
    auto p0 = Clock::now();
    d.press("esc 9 9 9 9 C-x e");
    state.counters["play_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - p0).count();
    state.PauseTiming();
    if (d.text() != lines("# alpha xbeta // ends.")) {
      std::fprintf(stderr, "%.200s\n", d.text().c_str());
      state.SkipWithError("the text differs");
      break;
    }
    auto t0 = Clock::now();
    d.press("C-_");
    double undoMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.counters["undo_ms"] = undoMs;
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(Playback)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();

// An editor on a 200x60 in-memory screen started with the shipped macros of
// this tree, for benchmarks that open a big file and page through it.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "core/loop.hh"
#include "display/screen_update.hh"
#include "support/editor_driver.hh"

namespace jo::bench {

struct ShippedSession {
  test::EditorDriver d{60, 200};
  ShippedSession() {
    d.term().env().erase("JOPATH");
    d.term().env().erase("JOUSERPATH");
    d.term().env()["JOINSTALLPATH"] = JO_SOURCE_DIR;
    d.term().env()["HOME"] = "/tmp";
    d.start();
  }
  void open(const std::string& path) {
    d.press("C-x C-f \"" + path + "\" return");
    update_screen(d.ed(), true);
  }
  int run(const char* name, int f, int n) { return executeCommand(d.ed(), d.ed().commands.find(name), f, n); }
  // One page down and its screen, back to the top (untimed) at the end.
  void pageDown(benchmark::State& state) {
    if (run("scroll-down", 0, 1) <= 0) {
      state.PauseTiming();
      run("beginning-of-buffer", 0, 1);
      update_screen(d.ed(), true);
      state.ResumeTiming();
      return;
    }
    update_screen(d.ed(), true);
  }
};

}  // namespace jo::bench

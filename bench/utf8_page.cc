// Paging down through the file that JO_PAGE_FILE names, read as find-file
// reads it in a UTF-8 locale, on a 200x60 in-memory screen: CPU time per
// page and the cells written per page (bench/utf8_open.sh runs it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "core/loop.hh"
#include "display/screen_update.hh"
#include "support/editor_driver.hh"

namespace {

void PageDown(benchmark::State& state) {
  const char* file = std::getenv("JO_PAGE_FILE");
  if (!file) {
    state.SkipWithError("JO_PAGE_FILE names no file");
    return;
  }
  jo::test::EditorDriver d{60, 200};
  d.term().env()["LANG"] = "C.UTF-8";
  d.start();
  jo::Editor& ed = d.ed();
  d.press("C-x C-f \"" + std::string(file) + "\" return");
  jo::update_screen(ed, true);
  int scroll = ed.commands.find("scroll-down");
  int64_t cells = 0, pages = 0;
  for (auto _ : state) {
    if (jo::executeCommand(ed, scroll, 0, 1) <= 0) {
      // At the end: start again from the top, untimed.
      state.PauseTiming();
      jo::Window* wp = ed.curWindow();
      wp->topLineNo = 0;
      wp->setDot(ed.curBuffer()->firstLine(), 0, 0);
      wp->updateFlags |= jo::UPD_ALL;
      jo::update_screen(ed, true);
      state.ResumeTiming();
      continue;
    }
    int before = d.term().cellsWritten();
    jo::update_screen(ed, true);
    cells += d.term().cellsWritten() - before;
    ++pages;
  }
  state.counters["cells_per_page"] = benchmark::Counter(static_cast<double>(cells) / std::max<int64_t>(pages, 1));
  state.counters["utf8"] = ed.curBuffer()->encoding == jo::TextEncoding::Utf8;
}
BENCHMARK(PageDown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Opens a file as find-file does, goes to the end, writes it to a new name
// and quits; prints the wall time of each step and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "app/startup.hh"
#include "core/editor.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/file_read.hh"
#include "piped_editor.hh"
#include "platform/virtual/virtual_terminal.hh"
#include "text/buffer_list.hh"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: file_bench in out\n");
    return 2;
  }
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  jo::VirtualTerminal term;
  jo::Editor ed(term);
  if (!jo::bench::startPiped(ed)) return 1;
  auto t1 = Clock::now();
  std::string in = jo::canonicalFileName(ed, argv[1]), out = jo::canonicalFileName(ed, argv[2]);
  ++ed.historyCounter;
  if (jo::findFiles(ed, in, 1, jo::FileLoad{}) <= 0) return 1;
  jo::Buffer* bp = jo::lastFoundBuffer(ed);
  jo::showBuffer(ed, *ed.curWindow(), *bp);
  auto t2 = Clock::now();
  jo::Window* wp = ed.curWindow();
  wp->setDot(bp->head, bp->lineCount, 0);  // end of buffer
  bp->modes.clear(jo::Mode::Backup);
  if (jo::writeBufferFile(ed, &out, 0, *bp) <= 0) return 1;
  auto t3 = Clock::now();
  struct rusage ru;
  getrusage(RUSAGE_SELF, &ru);
  auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  std::printf("start %.1f ms, read %.1f ms, write %.1f ms, lines %d, peak %ld KiB\n", ms(t0, t1), ms(t1, t2),
              ms(t2, t3), bp->lineCount, ru.ru_maxrss);
  return 0;
}

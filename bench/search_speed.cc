// Searching and replacing on a big file through the commands, on the
// in-memory terminal: bench_search_speed FILE count WORD | replace PATTERN REPLACEMENT.
// Prints the load and the operation times; search_speed.sh runs it.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/commands.hh"
#include "core/loop.hh"
#include "search/search_fixture.hh"
#include "text/line_edit.hh"

using Clock = std::chrono::steady_clock;

static double ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

int main(int argc, char** argv) {
  // Four arguments are enough for count; replace needs a fifth, which is checked at its own branch
  // below.
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FILE count WORD | replace PATTERN REPLACEMENT\n", argv[0]);
    return 2;
  }
  std::string mode = argv[2];
  auto t0 = Clock::now();
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  // Drops one final newline, so "a\nb\n" goes into the buffer as "a\nb".
  if (!text.empty() && text.back() == '\n') text.pop_back();

  jo::test::EditorDriver d;
  d.start();
  jo::Editor& ed = d.ed();
  jo::test::bindSearchKeys(ed);
  jo::Buffer* bp = ed.curBuffer();
  bp->freeLines();
  bp->lineCount = jo::addLinesBefore(bp->head, text);
  // clear() alone would keep the capacity; shrink_to_fit asks for the memory back, and doing so
  // before t1 charges it to the load.
  text.clear();
  text.shrink_to_fit();
  ed.curWindow()->setDot(bp->firstLine(), 0, 0);
  auto t1 = Clock::now();

  long result = 0;
  if (mode == "count") {
    d.keys("C-x s");
    d.type(std::string(argv[3]) + "\n");
    d.run();
    if (d.status()) {
      // The typed search is the first hit and each hunt that returns 1 adds another. With three
      // hits, two hunts raise the result to 3 and the next one ends the loop. The command is
      // looked up once, outside the loop.
      int hunt = ed.commands.find("hunt-forward");
      result = 1;
      while (jo::executeCommand(ed, hunt, 0, 1) == 1) ++result;
    }
  } else if (mode == "replace" && argc >= 5) {
    d.keys("esc r");
    d.type(std::string(argv[3]) + "\n" + argv[4] + "\n");
    d.run();
    // The count is the number that opens the command's message; a message that starts otherwise
    // leaves the result at 0.
    std::sscanf(d.message().c_str(), "%ld", &result);
  } else {
    return 2;
  }
  auto t2 = Clock::now();
  std::printf("lines %d load_ms %.1f op_ms %.1f result %ld\n", bp->lineCount, ms(t0, t1), ms(t1, t2), result);
  return 0;
}

// Kills in-place saves of a file that has a second name at random moments
// and counts what is left: the old text, the new text, a cut-short file
// whose new text waits whole in "name#", or a cut-short file with the new
// text lost. Usage: torn_saves DIR [megabytes] [rounds]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "app/startup.hh"
#include "core/editor.hh"
#include "file/file_io.hh"
#include "file/file_save.hh"
#include "platform/virtual/virtual_terminal.hh"
#include "text/buffer_list.hh"
#include "text/line_edit.hh"

namespace {

void put(const std::string& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}
std::string get(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: torn_saves DIR [megabytes] [rounds]\n");
    return 2;
  }
  std::string dir = argv[1];
  if (dir.back() != '/') dir += '/';
  size_t mb = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 64;
  int rounds = argc > 3 ? std::atoi(argv[3]) : 70;
  std::string oldText(mb << 20, 'o'), newText;
  for (int i = 0; newText.size() < oldText.size(); ++i) newText += "new line " + std::to_string(i) + "\n";

  jo::VirtualTerminal term;
  jo::Editor ed(term);
  std::vector<std::string> args{"jo"};
  jo::firstPass(ed, args);
  if (!jo::startEditor(ed)) return 1;
  std::string f = dir + "torn.txt", g = dir + "torn-link.txt";
  jo::Buffer* bp = jo::findBuffer(ed, "torn.txt", jo::BFND_CREATE);
  bp->lineCount += jo::addLinesBefore(bp->head, newText.substr(0, newText.size() - 1));
  bp->fileName = f;
  bp->modes.clear(jo::Mode::Nact);
  bp->modes.clear(jo::Mode::Backup);

  auto prepare = [&] {
    put(f, oldText);
    ::unlink(g.c_str());
    ::link(f.c_str(), g.c_str());
    ::unlink((f + "#").c_str());
  };
  // One whole save, to know the span the kills are spread over.
  prepare();
  auto t0 = std::chrono::steady_clock::now();
  bp->modes.set(jo::Mode::Edit);
  if (jo::writeOutBuffer(ed, *bp, 0, &f) != 1) return 1;
  long spanUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();

  std::mt19937 rng(12345);
  int oldLeft = 0, newLeft = 0, recoverable = 0, lost = 0;
  for (int r = 0; r < rounds; ++r) {
    prepare();
    pid_t pid = ::fork();
    if (pid == 0) {
      bp->modes.set(jo::Mode::Edit);
      _exit(jo::writeOutBuffer(ed, *bp, 0, &f) == 1 ? 0 : 1);
    }
    ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<long>(0, 3 * spanUs)(rng)));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    std::string now = get(f);
    if (now == oldText)
      ++oldLeft;
    else if (now == newText)
      ++newLeft;
    else if (get(f + "#") == newText)
      ++recoverable;
    else
      ++lost;
  }
  std::printf(
      "%zu MB, %d kills spread over 3 x a %ld ms save: old %d, new %d, cut short with the new text whole in name# %d, "
      "cut short and lost %d\n",
      mb, rounds, spanUs / 1000, oldLeft, newLeft, recoverable, lost);
  ::unlink(f.c_str());
  ::unlink(g.c_str());
  ::unlink((f + "#").c_str());
  return lost == 0 ? 0 : 1;
}

// The shipped English dictionary: loading it, checking every word of a
// 1 MB English text with the forward scan, and guesses for misspelt words.
// Prints the median of several runs of each.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/editor.hh"
#include "macro/macro_exec.hh"
#include "macro/variables.hh"
#include "piped_editor.hh"
#include "platform/virtual/virtual_terminal.hh"
#include "text/line_edit.hh"

namespace {

using Clock = std::chrono::steady_clock;

// Drives one piped editor through three timed stages: loading the dictionary, scanning a long text
// for unknown words, and asking for guesses. The order matters, because the scan and the guesses
// use the dictionary that the last load round leaves in place. Each stage collects its times from
// msSince in a vector, and median sorts its own copy and returns the element at size / 2, so the
// vector must not be empty. A spell command that does not return 1 ends the run with status 1.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// Plain English prose with its punctuation; a few misspellings stop the scan.
constexpr const char* kParagraph =
    "It was the best of times, it was the worst of times. The children walked slowly along the river, "
    "talking about what they had seen in the city and what they would do when they grew up. Nobody "
    "believed that the old bridge could carry the weight of the heavy carts, but the engineers had "
    "measured everything twice and declared it safe. Their teacher's patience was remarkable; she "
    "answered every question, however strange, and encouraged them to keep reading, writing and "
    "thinking for themselves. In the evening the lights of the harbour were reflected in the water, "
    "and the sailors' songs could be heard from the taverns near the market. Recieve the goverment's "
    "wierd message.\n";

}  // namespace

int main(int argc, char** argv) {
  char real[4096];
  const std::string dir = ::realpath(argc > 1 ? argv[1] : "build", real) ? real : "build";
  const std::string jdf = dir + "/spelling/en_us";
  jo::VirtualTerminal term;
  jo::Editor ed(term);
  if (!jo::bench::startPiped(ed)) return 1;
  if (jo::runMacroText(ed, "execute-file \"" + jdf + ".jmf\"", "bench") != 1) {
    std::fprintf(stderr, "no English dictionary at %s\n", jdf.c_str());
    return 1;
  }
  std::vector<double> load;
  // The clock starts after add-dictionary, so what is timed is the first lookup and the loading it
  // sets off. Dropping the dictionary in each round keeps a later lookup from finding it already
  // loaded.
  for (int i = 0; i < 9; ++i) {
    jo::runMacroText(ed, "2 delete-dictionary\nadd-dictionary \"" + jdf + "\"", "bench");
    auto t = Clock::now();
    if (jo::runMacroText(ed, "1 spell \"the\"", "bench") != 1) return 1;
    load.push_back(msSince(t));
  }
  std::printf("load en_us.jdf: %.1f ms (median of 9)\n", median(load));

  // The text: a file given as the second argument (repeated up to 1 MB),
  // else the paragraph above.
  std::string source = kParagraph;
  if (argc > 2) {
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    // An unreadable or empty file leaves the built-in paragraph in place. An empty source would
    // keep the loop below from ever reaching its size.
    if (!all.str().empty()) source = all.str();
  }
  std::string text;
  while (text.size() < 1000000) text += source;
  // A word starts at a letter with no letter before it, so "teacher's" counts as two: "teacher"
  // and "s".
  long words = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (std::isalpha(static_cast<unsigned char>(text[i])) &&
        (i == 0 || !std::isalpha(static_cast<unsigned char>(text[i - 1]))))
      ++words;
  std::vector<double> scan;
  long stops = 0;
  for (int i = 0; i < 5; ++i) {
    // Each run gets a buffer of its own, *bench0* to *bench4*, so the text is not added to that of
    // an earlier run.
    jo::runMacroText(ed, "find-buffer \"*bench" + std::to_string(i) + "*\"", "bench");
    jo::insertText(ed, text, 0);
    jo::runMacroText(ed, "beginning-of-buffer", "bench");
    // Starting again from zero makes the printed number that of the last run, not the sum of five.
    stops = 0;
    auto t = Clock::now();
    for (;;) {
      if (jo::runMacroText(ed, "0x2 spell", "bench") != 1) return 1;
      // Each spell call stops at the next unknown word; a $result of "F" means that the scan found
      // no more.
      if (jo::evaluateToken(ed, "$result") == "F") break;
      ++stops;
    }
    scan.push_back(msSince(t));
  }
  std::printf("check %zu bytes (%ld words, %ld unknown): %.0f ms (median of 5)\n", text.size(), words, stops,
              median(scan));

  const char* wrong[] = {"recieve", "definately", "acommodate", "teh",    "seperate", "goverment",
                         "wierd",   "occured",    "neccessary", "untill", "beleive",  "tommorow"};
  std::vector<double> guess;
  // Three rounds of twelve words give 36 times, of which the median is element 18 after sorting.
  for (int r = 0; r < 3; ++r)
    for (const char* w : wrong) {
      auto t = Clock::now();
      if (jo::runMacroText(ed, std::string("0x21 spell \"") + w + "\"", "bench") != 1) return 1;
      guess.push_back(msSince(t));
    }
  std::printf("guesses for a misspelt word: %.1f ms median, %.1f ms worst (%zu runs)\n", median(guess),
              *std::max_element(guess.begin(), guess.end()), guess.size());
  return 0;
}

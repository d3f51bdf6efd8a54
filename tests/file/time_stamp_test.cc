// Time stamps on save, checked in the file written to disk.
#include <gtest/gtest.h>

#include <ctime>

#include "core/build_options.hh"
#include "file/file_fixture.hh"

namespace jo::test {
namespace {

// Writes a text holding old stamps, saves it through the editor's own keys with time mode on, and
// compares the file on disk with the local time taken at the start.
class TimeStampTest : public FileTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasTim) GTEST_SKIP() << "the reduced build has no time stamps";
    FileTest::SetUp();
  }
  // Keeps the last two digits, zero-padded: 7 gives "07", 126 gives "26".
  static std::string two(int v) { return std::string(1, char('0' + v / 10 % 10)) + char('0' + v % 10); }
  // Saves text through find-file, time mode and C-x C-s; the file's text.
  std::string saved(const std::string& text) {
    put(path("s.txt"), text);
    d.keys("C-x C-f");
    d.type(path("s.txt") + "\n");
    d.keys("esc x");
    d.type("buffer-mode\ntime\n");
    d.keys("esc x");
    d.type("set-mark\n");
    // Typing and erasing a character marks the buffer changed with its text intact, so the save
    // really writes.
    d.type("x");
    d.press("backspace C-x C-s");
    return get(path("s.txt"));
  }
};

TEST_F(TimeStampTest, TheFirstStampNearTheTopGetsTheTimeInItsOwnForm) {
  std::time_t now = std::time(nullptr);
  struct tm tm {};
  ::localtime_r(&now, &tm);
  // tm_year counts from 1900: 126 gives 126 / 100 + 19 = 20, then "26", so "2026".
  std::string ymd = two(tm.tm_year / 100 + 19) + two(tm.tm_year) + two(tm.tm_mon + 1) + two(tm.tm_mday);
  std::string hm = two(tm.tm_hour) + two(tm.tm_min);
  std::string filler;
  for (int i = 0; i < 100; ++i) filler += "line\n";
  struct Case {
    std::string before, after;
  } cases[] = {
      {"x <19990101.0000> y\n", "x <" + ymd + "." + hm + "> y\n"},
      {"<990101.0000>\n", "<" + ymd.substr(2) + "." + hm + ">\n"},
      {"<19990101.0000>\n<19990101.0000>\n", "<" + ymd + "." + hm + ">\n<19990101.0000>\n"},
      {filler + "<19990101.0000>\n", filler + "<19990101.0000>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.substr(0, 20));
    std::string got = saved(c.before);
    // A minute may turn between the save and the expectation.
    if (got != c.after) {
      std::time_t later = std::time(nullptr);
      EXPECT_LT(later - now, 60) << got;
    }
    EXPECT_EQ(got, c.after);
    // Each case reuses s.txt, so its buffer is closed before the next text is opened.
    d.keys("C-x k");
    d.press("return");
  }
}

}  // namespace
}  // namespace jo::test

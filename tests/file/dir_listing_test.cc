// Directory listings as found: layout, order, totals, sizes in K, modes.
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include "file/file_fixture.hh"

namespace jo::test {
namespace {

// Builds real directories in the scratch folder, loads each by a path ending in a slash, and reads
// the listing back as buffer lines. Names, sizes, modes and times have to be on disk before the
// load, which is when the listing is made.
class DirListingTest : public FileTest {
 protected:
  // The time column of a file whose modification time is set to a known moment.
  static void touchAt(const std::string& p, time_t t) {
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    ::utimes(p.c_str(), tv);
  }
};

TEST_F(DirListingTest, DirectoriesComeFirstThenFilesWithTotalsAndAttributes) {
  ::mkdir(path("sub").c_str(), 0755);
  ::mkdir(path("sub/inner").c_str(), 0755);
  put(path("sub/b.txt"), "abc");
  put(path("sub/a.sh"), std::string(10, 'x'));
  ::chmod(path("sub/a.sh").c_str(), 0755);
  // Stretches the 10-byte script to 12,000,000 bytes without writing them, enough for the size
  // column to switch to K.
  ASSERT_EQ(::truncate(path("sub/a.sh").c_str(), 12000000), 0);
  struct tm tm {};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 5;
  tm.tm_hour = 7;
  tm.tm_min = 8;
  tm.tm_sec = 9;
  // Lets mktime work out daylight saving itself, so the listed local hour stays 07 in any zone.
  tm.tm_isdst = -1;
  touchAt(path("sub/b.txt"), ::mktime(&tm));
  Buffer* bp = load(path("sub/"));
  ASSERT_TRUE(bp);
  auto l = lines(*bp);
  // Three heading lines, then ./, ../, inner/, a.sh and b.txt; the "3 dirs" total below counts ./
  // and ../ too.
  ASSERT_EQ(l.size(), 3u + 5u);
  EXPECT_EQ(l[0], "Directory listing of: " + path("sub/"));
  EXPECT_EQ(l[1].substr(l[1].find("used")), "used in 2 files and 3 dirs");
  EXPECT_EQ(l[2], "");
  // "./", "../", the subdirectory, then the files by name.
  EXPECT_EQ(l[3].substr(l[3].size() - 2), "./");
  EXPECT_EQ(l[4].substr(l[4].size() - 3), "../");
  EXPECT_EQ(l[5].substr(0, 6), " drwx ");
  EXPECT_EQ(l[5].substr(l[5].size() - 6), "inner/");
  // 12,000,000 / 1024 is 11718.75, so K sizes are rounded down.
  EXPECT_EQ(l[6].substr(0, 17), " -rwx   11718K 20");  // 12,000,000 bytes in K
  EXPECT_EQ(l[6].substr(l[6].size() - 4), "a.sh");
  EXPECT_EQ(l[7], " -rw-       3  2024/03/05 07:08:09 b.txt");
  EXPECT_TRUE(bp->hasMode(Mode::Dir));
  EXPECT_TRUE(bp->hasMode(Mode::View));
  EXPECT_FALSE(bp->hasMode(Mode::Undo));
  EXPECT_FALSE(bp->hasMode(Mode::Autosv));
}

TEST_F(DirListingTest, EveryEntryOfALargeDirectoryIsListed) {
  ::mkdir(path("many").c_str(), 0755);
  for (int i = 0; i < 10000; ++i) put(path("many/f" + std::to_string(i)), "");
  Buffer* bp = load(path("many/"));
  ASSERT_TRUE(bp);
  EXPECT_EQ(bp->lineCount, 3 + 10002);
  EXPECT_EQ(bp->checkInvariants(), "");
}

}  // namespace
}  // namespace jo::test

// Files that cannot be read: FIFOs, sockets and devices are refused without
// being opened; a read that fails says why, and what it left in the buffer
// is never saved over the file without a question.
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "display/display_state.hh"
#include "file/child_process.hh"
#include "file/file_fixture.hh"
#include "file/memory_limit.hh"

namespace jo::test {
namespace {

// In a child that cannot hang the test, nor take much memory while it runs.
int finishesWithin(unsigned seconds, const std::function<int()>& fn) {
  return inChild(
      [&] {
        limitMemory(size_t{512} << 20);
        return fn();
      },
      seconds);
}

bool makeSocket(const std::string& p) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (fd < 0 || p.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
  bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

TEST_F(FileTest, FifosSocketsAndDevicesAreRefusedWithWhatTheyAre) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(path("fifo").c_str(), path("to-fifo").c_str()), 0);
  ASSERT_TRUE(makeSocket(path("sock")));
  const struct {
    std::string name;
    const char* what;
  } cases[] = {
      {path("fifo"), "a FIFO"},
      {path("to-fifo"), "a FIFO"},
      {path("sock"), "a socket"},
      {"/dev/zero", "a character device"},
      {"/dev/null", "a character device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string refusal = "[" + c.name + " is " + c.what + ", not a file]";
    for (const char* command : {"C-x C-f", "C-x C-i", "C-x C-v"}) {
      SCOPED_TRACE(command);
      int code = finishesWithin(10, [&] {
        Buffer* before = ed().curBuffer();
        d.press(std::string(command) + " C-a C-k \"" + c.name + "\" return");
        int bad = d.message() == refusal ? 0 : 1;
        for (Buffer* bp = ed().buffers; bp; bp = bp->next)
          if (bp->fileName == c.name) bad |= 2;
        if (ed().curBuffer() != before || before->lineCount != 0) bad |= 4;
        return bad;
      });
      EXPECT_EQ(code, 0);
    }
  }
}

TEST_F(FileTest, AFailedReadSaysWhyAndIsNotSavedOverTheFileUnasked) {
  // As another user, so that permissions hold even for root.
  put(path("write-only"), "the only copy\n");
  ::chown(path("write-only").c_str(), 65534, 65534);
  ::chmod(path("write-only").c_str(), 0200);
  int code = asNobody([&] {
    int bad = 0;
    d.press("C-x C-f \"write-only\" return");
    if (d.message() != "[" + path("write-only") + ": Permission denied]") bad |= 1;
    if (!ed().curBuffer()->hasMode(Mode::View)) bad |= 2;
    // Out of view mode, changed, and saved: the save asks, and no keeps the file.
    d.press("esc - 1 C-x m \"view\" return \"new\" C-x C-s \"n\"");
    if (d.message() != "[Aborted]") bad |= 4;
    if (!ed().curBuffer()->hasMode(Mode::Edit)) bad |= 8;
    const auto& log = ed().display.messageLog;
    std::string question = path("write-only") + " was not read in full, overwrite (?/y/n) ? n";
    if (std::find(log.begin(), log.end(), question) == log.end()) bad |= 16;
    // Nor does append-buffer overwrite it unasked (ku has no append-buffer).
    size_t asked = log.size();
    if (!kReducedBuild) d.press("esc 4 esc x \"append-buffer\" return \"write-only\" return \"n\"");
    if (!kReducedBuild && std::find(log.begin() + static_cast<long>(asked), log.end(), question) == log.end())
      bad |= 32;
    return bad;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(get(path("write-only")), "the only copy\n");
  // Yes writes it, once asked.
  code = asNobody([&] {
    d.press("C-x C-f \"write-only\" return");
    d.press("esc - 1 C-x m \"view\" return \"new\" C-x C-s \"y\"");
    return ed().curBuffer()->hasMode(Mode::Edit) ? 1 : 0;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(get(path("write-only")), "new\n");
}

TEST_F(FileTest, AReadErrorGivesTheSystemsText) {
  // Reading this file fails at its first byte (where /proc lets it be opened).
  int fd = ::open("/proc/self/mem", O_RDONLY);
  char byte;
  bool fails = fd >= 0 && ::pread(fd, &byte, 1, 0) < 0 && errno == EIO;
  if (fd >= 0) ::close(fd);
  if (!fails) GTEST_SKIP() << "/proc/self/mem does not fail with EIO here";
  d.press("C-x C-f \"/proc/self/mem\" return");
  EXPECT_EQ(d.message(), "[File read error 5 - Input/output error]");
  EXPECT_TRUE(ed().curBuffer()->hasMode(Mode::View));
}

}  // namespace
}  // namespace jo::test

// An empty file whose buffer is empty again when saved stays empty.
#include "file/child_process.hh"
#include "file/file_fixture.hh"

namespace jo::test {
namespace {

TEST_F(FileTest, EmptyFileEditedBackToEmptyIsSavedEmpty) {
  const struct {
    const char* start;  // the file's bytes; null: a new file
    const char* keys;   // typed before the save
    const char* saved;
  } cases[] = {
      {"", "\"a\" backspace", ""},
      {"", "return backspace", ""},
      {"", "\"ab\" return backspace backspace backspace", ""},
      // What is there stays as it is.
      {"", "\"a\"", "a\n"},
      {"", "return", "\n"},
      {"", "return return", "\n\n"},
      {"", "\"a\" return", "a\n\n"},
      {"\n", "\"a\" backspace", "\n"},
      // The typed line end stays when the line that came with the text goes.
      {"", "\"a\" return C-d C-p C-e backspace", "\n"},
      {"a", "C-d", ""},
      // Emptied and typed into again, a file is as empty as a new one.
      {"x\n", "C-d C-d \"a\" backspace", ""},
      {nullptr, "\"a\" backspace", ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string f = "f" + std::to_string(i++);
    if (c.start) put(path(f), c.start);
    d.press("C-x C-f \"" + f + "\" return " + c.keys + " C-x C-s");
    EXPECT_EQ(get(path(f)), c.saved);
  }
}

// What standard input gave is written back as it came, a lone line end too.
TEST_F(FileTest, StandardInputWrittenBackAsItWasRead) {
  if (kReducedBuild) GTEST_SKIP() << "ku reads no standard input";
  for (const char* in : {"\n", "", "a\n", "a"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(in)));
    int code = inChild([&] {
      int p[2];
      if (::pipe(p) != 0) return 1;
      std::string bytes(in);
      if (::write(p[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) return 2;
      ::close(p[1]);
      int out = ::open(path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (::dup2(p[0], STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0) return 3;
      EditorDriver sd;
      if (!sd.start({"-"})) return 4;
      sd.press("C-x C-s");
      return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(get(path("out")), in);
  }
}

}  // namespace
}  // namespace jo::test

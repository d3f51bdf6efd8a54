// An empty file whose buffer is empty again when saved stays empty.
#include "file/file_fixture.hh"

namespace jo::test {
namespace {

TEST_F(FileTest, EmptyFileEditedBackToEmptyIsSavedEmpty) {
  const struct {
    const char* start;  // the file's bytes
    const char* keys;   // typed before the save
    const char* saved;
  } cases[] = {
      {"", "\"a\" backspace", ""},
      {"", "return backspace", ""},
      {"", "\"ab\" return backspace backspace backspace", ""},
      // What is there stays as it is.
      {"", "\"a\"", "a\n"},
      {"\n", "\"a\" backspace", "\n"},
      {"a", "C-d", ""},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::string f = "f" + std::to_string(i++);
    put(path(f), c.start);
    d.press("C-x C-f \"" + f + "\" return " + c.keys + " C-x C-s");
    EXPECT_EQ(get(path(f)), c.saved);
  }
}

}  // namespace
}  // namespace jo::test

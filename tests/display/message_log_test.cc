// The message log keeps the latest messages, however many are written.
#include <gtest/gtest.h>

#include "core/editor.hh"
#include "macro/macro_exec.hh"
#include "support/editor_driver.hh"

namespace jo::test {
namespace {

TEST(MessageLog, KeepsOnlyTheLatestMessages) {
  EditorDriver d;
  ASSERT_TRUE(d.start());
  // Several times the capacity, and not a multiple of it, so old messages are dropped over and
  // over and the end falls at an uneven place.
  const int total = static_cast<int>(MessageLog::kCapacity) * 3 + 7;
  // %i is raised before each write, so the messages run from 1 to total.
  const std::string macro = "set-variable %i 0\n!while &les %i " + std::to_string(total) +
                            "\n  set-variable %i &add %i 1\n  ml-write &cat \"message \" %i\n!done";
  ASSERT_EQ(runMacroText(d.ed(), macro, "test"), 1);
  const MessageLog& log = d.ed().display.messageLog;
  ASSERT_EQ(log.size(), MessageLog::kCapacity);
  EXPECT_EQ(log.back(), "message " + std::to_string(total));
  // With a capacity of 10, say, 37 messages would leave 28 to 37.
  EXPECT_EQ(log.front(), "message " + std::to_string(total - static_cast<int>(MessageLog::kCapacity) + 1));
  EXPECT_EQ(d.message(), "message " + std::to_string(total));
}

}  // namespace
}  // namespace jo::test

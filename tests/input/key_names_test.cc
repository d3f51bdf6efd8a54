// Key strings to codes and back.
#include <gtest/gtest.h>

#include "input/key_names.hh"

namespace jo {
namespace {

// Strictly less, so a duplicate name fails too; entry 0 stays out of the comparison. For "x-line"
// the index is also the low byte of its code: 91 is 0x5b, and it parses to 0x85b below.
TEST(KeyNames, TableIsSortedForBinarySearch) {
  for (int i = 2; i < kKeyNameCount; ++i) EXPECT_LT(kKeyNames[i - 1], kKeyNames[i]);
  EXPECT_EQ(findKeyName("space"), 85);
  EXPECT_EQ(findKeyName("x-line"), 91);
}

// The prefix slot sits in the top four bits, so "C-x C-f" is 2 << 12 | 0x06. "C-left" is 0x800 for
// a special key, 0x200 for C- and 0x2c for the key. Unknown names, a third key or a prefix with
// nothing after it give 0.
TEST(KeyNames, ParseKeyStrings) {
  PrefixKeys p;
  const struct {
    const char* text;
    uint16_t code;
  } cases[] = {
      {"C-x C-f", 0x2006}, {"esc x", 0x1078}, {"C-h b", 0x3062}, {"C-x 2", 0x2032}, {"C-space", 0x220},
      {"S-tab", 0x957},    {"A-C-x", 0x678},  {"C-A-x", 0x678},  {"C-@", 0x240},    {"X-a", 'a'},
      {"C-a", 0x01},       {"C-A", 0x01},     {"A-X", 0x478},    {"esc X", 0x1078}, {"a", 'a'},
      {"A", 'A'},          {"space", 0x20},   {"C-left", 0xa2c}, {"up", 0x859},     {"mouse-pick-1", 0x83a},
      {"x-line", 0x85b},   {"A-x-command", 0xc5a}, {"X-x-line", 0x85b},
      {"C-x C-f C-g", 0},  {"fred", 0},       {"", 0},           {"C-x", 0},        {"esc fred", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_key_string(p, c.text).v, c.code) << '"' << c.text << '"';
}

// Without the flag a lone "C-x" gives 0, since a prefix needs a second key.
TEST(KeyNames, SingleKeyFlagKeepsPrefixesApart) {
  PrefixKeys p;
  EXPECT_EQ(parse_key_string(p, "C-x", true).v, 0x18);
  EXPECT_EQ(parse_key_string(p, "esc", true).v, 0x80c);
}

TEST(KeyNames, NameKeys) {
  PrefixKeys p;
  const struct {
    uint16_t code;
    const char* name;
  } cases[] = {
      {0x2006, "C-x C-f"}, {0xa2c, "C-left"}, {0x22, "\\\""}, {0x5c, "\\\\"}, {0xe9, "\\xE9"},
      {0x1b, "C-["},       {0x1f, "C-_"},     {0x20, "space"}, {0x678, "A-C-x"}, {0x957, "S-tab"},
      {0x1078, "esc x"},   {0x00, "\\x00"},   {0x80c, "esc"},
  };
  for (const auto& c : cases) EXPECT_EQ(key_string(p, KeyCode(c.code)), c.name) << std::hex << c.code;
}

TEST(KeyNames, PrefixSlotsPrefixTheSecondKey) {
  PrefixKeys p;
  // Slot 5 becomes 5 << 12, so "q w" is 0x5077 in both directions.
  p.prefix[5] = KeyCode('q');
  EXPECT_EQ(parse_key_string(p, "q w").v, (5 << 12) | 'w');
  EXPECT_EQ(key_string(p, KeyCode((5 << 12) | 'w')), "q w");
}

}  // namespace
}  // namespace jo

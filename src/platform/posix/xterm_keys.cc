// Arrows, Home/End, the editing block and the function keys, plain and with
// xterm's modifier parameter (2 shift ... 8 shift+alt+control).
#include "platform/posix/xterm_keys.hh"

#include <string>
#include <string_view>

#include "input/key_names.hh"

namespace jo {
namespace {

// Builds the table that folds the byte sequences of special keys into single key codes.
// xtermTranslations walks three small tables, spells out each sequence as bytes and has it split
// into raw keys, paired with the named key and its modifiers. Each modified form is an entry of
// its own, and several sequences can yield the same key.
KeyCode named(std::string_view name) { return specialKey(findKeyName(name)); }

// The parameter is one more than a mask of shift 1, alt 2 and control 4: 6 gives 5, so shift and
// control.
uint16_t modifierBits(int param) {
  int m = param - 1;
  uint16_t mods = 0;
  if (m & 1) mods |= KeyCode::kShift;
  if (m & 2) mods |= KeyCode::kAlt;
  if (m & 4) mods |= KeyCode::kControl;
  return mods;
}

// The raw keys of a byte sequence: ESC as esc, everything else as itself.
std::vector<KeyCode> rawKeys(std::string_view bytes) {
  std::vector<KeyCode> keys;
  // The cast keeps bytes above 0x7f from sign-extending where char is signed.
  for (char c : bytes) keys.push_back(c == '\x1b' ? key::kEsc : KeyCode(static_cast<uint8_t>(c)));
  return keys;
}

}  // namespace

std::vector<KeyTranslation> xtermTranslations() {
  std::vector<KeyTranslation> t;
  auto add = [&](std::string_view bytes, KeyCode k, uint16_t mods = 0) {
    t.push_back({rawKeys(bytes), KeyCode(static_cast<uint16_t>(k.v | mods)), kXtermKeyWaitMs});
  };
  const struct {
    char final;
    std::string_view name;
  } letters[] = {{'A', "up"}, {'B', "down"}, {'C', "right"}, {'D', "left"},
                 {'H', "home"}, {'F', "end"}, {'E', "kp-begin"}};
  for (const auto& l : letters) {
    add(std::string("\x1b[") + l.final, named(l.name));
    add(std::string("\x1bO") + l.final, named(l.name));
    for (int m = 2; m <= 8; ++m) add("\x1b[1;" + std::to_string(m) + l.final, named(l.name), modifierBits(m));
  }
  const struct {
    char final;
    std::string_view name;
  } ss3[] = {{'P', "f1"}, {'Q', "f2"}, {'R', "f3"}, {'S', "f4"}};
  for (const auto& f : ss3) {
    add(std::string("\x1bO") + f.final, named(f.name));
    for (int m = 2; m <= 8; ++m) add("\x1b[1;" + std::to_string(m) + f.final, named(f.name), modifierBits(m));
  }
  const struct {
    int code;
    // Codes 1 and 7 both give home, 4 and 8 end; 11 to 14 are second plain forms of f1 to f4.
    std::string_view name;
  } tilde[] = {{1, "home"},  {2, "insert"}, {3, "delete"}, {4, "end"},  {5, "page-up"}, {6, "page-down"},
               {7, "home"},  {8, "end"},    {11, "f1"},    {12, "f2"},  {13, "f3"},    {14, "f4"},
               {15, "f5"},   {17, "f6"},    {18, "f7"},    {19, "f8"},  {20, "f9"},    {21, "f10"},
               {23, "f11"},  {24, "f12"}};
  for (const auto& k : tilde) {
    std::string n = std::to_string(k.code);
    add("\x1b[" + n + "~", named(k.name));
    for (int m = 2; m <= 8; ++m) add("\x1b[" + n + ";" + std::to_string(m) + "~", named(k.name), modifierBits(m));
  }
  // Back-tab carries no modifier parameter, so shift is set here directly.
  add("\x1b[Z", named("tab"), KeyCode::kShift);
  return t;
}

}  // namespace jo

// Key-name table and the key-string parser and printer.
#include "input/key_names.hh"

#include <algorithm>

namespace jo {

// Translates between key codes and their written names. A name's index here is the low byte of its
// special key code, which has 0x800 set, so moving an entry changes the code of its key. The names
// must stay in byte order, because findKeyName searches by halves; entry 0 is empty and stands for
// no key. parse_key reads one key and advances the caller's position, parse_key_string combines a
// prefix with a second key, and key_name and key_string print codes back.
const std::array<std::string_view, kKeyNameCount> kKeyNames = {
    "",             "backspace",    "bell",         "break",        "callback",     "cancel",
    "caps-lock",    "clear",        "delete",       "down",         "drop",         "end",
    "esc",          "execute",      "f1",           "f10",          "f11",          "f12",
    "f2",           "f3",           "f4",           "f5",           "f6",           "f7",
    "f8",           "f9",           "find",         "help",         "home",         "idle-drop",
    "idle-pick",    "idle-time",    "insert",       "kp-begin",     "kp-delete",    "kp-down",
    "kp-end",       "kp-home",      "kp-insert",    "kp-left",      "kp-page-down", "kp-page-up",
    "kp-right",     "kp-up",        "left",         "linefeed",     "menu",         "mouse-drop-1",
    "mouse-drop-2", "mouse-drop-3", "mouse-drop-4", "mouse-drop-5", "mouse-move",   "mouse-move-1",
    "mouse-move-2", "mouse-move-3", "mouse-move-4", "mouse-move-5", "mouse-pick-1", "mouse-pick-2",
    "mouse-pick-3", "mouse-pick-4", "mouse-pick-5", "mouse-time",   "mouse-time-1", "mouse-time-2",
    "mouse-time-3", "mouse-time-4", "mouse-time-5", "mouse-wdown",  "mouse-wup",    "num-lock",
    "page-down",    "page-up",      "pause",        "pick",         "print",        "redo",
    "redraw",       "return",       "right",        "scroll-lock",  "select",       "shift-lock",
    "shut-down",    "space",        "sys-req",      "tab",          "undo",         "up",
    "x-command",    "x-line",
};

namespace {

// The index of "space" in kKeyNames; it must follow when entries are added before that name.
constexpr int kSpaceIndex = 85;

bool isSeparator(char c) {
  // The null character counts because parse_key uses it as the next character at the end of the
  // string.
  return c == '\0' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

}  // namespace

bool isMadeKey(KeyCode k) {
  if (!k.isSpecial()) return false;
  // A low byte beyond the table falls back to the empty entry 0, which matches none of the names
  // below.
  const std::string_view name = kKeyNames[k.low() < kKeyNameCount ? k.low() : 0];
  static constexpr std::string_view kMade[] = {"callback", "drop",   "idle-drop", "idle-pick", "idle-time",
                                               "pick",     "redraw", "shut-down", "x-command", "x-line"};
  for (std::string_view m : kMade)
    if (name == m) return true;
  return name.starts_with("mouse-");
}

int findKeyName(std::string_view name) {
  // Starts at entry 1, so an empty name is not found.
  auto it = std::lower_bound(kKeyNames.begin() + 1, kKeyNames.end(), name);
  if (it == kKeyNames.end() || *it != name) return -1;
  return static_cast<int>(it - kKeyNames.begin());
}

KeyCode parse_key(std::string_view s, size_t& pos) {
  uint16_t mods = 0;
  for (;;) {
    if (pos >= s.size()) return KeyCode(0);
    char c = s[pos];
    char d = pos + 1 < s.size() ? s[pos + 1] : '\0';
    size_t end = pos;
    while (end < s.size() && s[end] != ' ') ++end;
    // "x-line" is a name, not an unknown modifier before "line".
    if (d == '-' && findKeyName(s.substr(pos, end - pos)) < 0) {
      if (c == 'C') mods |= KeyCode::kControl;
      else if (c == 'S') mods |= KeyCode::kShift;
      else if (c == 'A') mods |= KeyCode::kAlt;
      pos += 2;
      continue;
    }
    // A character followed by a separator or the end is the key itself; anything longer must be a
    // name from the table.
    if (isSeparator(d)) {
      pos += 1;
      auto uc = static_cast<unsigned char>(c);
      if (!mods) return KeyCode(uc);
      if (uc >= 'a' && uc <= 'z') uc = static_cast<unsigned char>(uc - 0x20);
      // Control alone on "@" excluded, "A" to "_" gives the ASCII control code: "C-a" becomes
      // 0x41, then 0x01. With further modifiers the bits are kept and the letter is stored in
      // lower case.
      if (mods == KeyCode::kControl && uc >= 0x41 && uc <= 0x5f) return KeyCode(static_cast<uint16_t>(uc - 0x40));
      if (uc >= 'A' && uc <= 'Z') uc = static_cast<unsigned char>(uc + 0x20);
      return KeyCode(static_cast<uint16_t>(mods | uc));
    }
    int idx = findKeyName(s.substr(pos, end - pos));
    pos = end;
    if (idx < 0) return KeyCode(0);
    // The space key is the plain character 0x20, not a special code, so "space" and a typed blank
    // are equal.
    if (idx == kSpaceIndex) return KeyCode(static_cast<uint16_t>(mods | 0x20));
    return KeyCode(static_cast<uint16_t>(mods | 0x800 | idx));
  }
}

KeyCode parse_key_string(const PrefixKeys& prefixes, std::string_view s, bool singleKey) {
  size_t pos = 0;
  KeyCode k = parse_key(s, pos);
  if (!k.valid()) return KeyCode(0);
  if (!singleKey) {
    for (int n = 15; n >= 1; --n) {
      if (prefixes.prefix[n].valid() && prefixes.prefix[n] == k) {
        // The slot number goes in the top four bits. If slot 2 holds C-x, "C-x F" starts as
        // 0x2000, the "F" is lowered to 0x66, and the result is 0x2066.
        k = KeyCode(static_cast<uint16_t>(n << 12));
        break;
      }
    }
    if (k.prefix()) {
      while (pos < s.size() && isSeparator(s[pos])) ++pos;
      KeyCode second = parse_key(s, pos);
      // A prefix with nothing after it is not a complete key.
      if (!second.valid()) return KeyCode(0);
      if (second.v >= 'A' && second.v <= 'Z') second = KeyCode(static_cast<uint16_t>(second.v + 0x20));
      k = KeyCode(static_cast<uint16_t>(k.v | (second.v & 0x0fff)));
    }
  }
  // Anything left over makes the string invalid, even a trailing blank; with singleKey set, so
  // does a second key.
  if (pos < s.size()) return KeyCode(0);
  return k;
}

std::string key_name(KeyCode k) {
  std::string out;
  if (k.v & KeyCode::kAlt) out += "A-";
  if (k.v & KeyCode::kControl) out += "C-";
  if (k.v & KeyCode::kShift) out += "S-";
  uint8_t b = k.low();
  if (k.isSpecial()) {
    if (b < kKeyNameCount) out += kKeyNames[b];
    return out;
  }
  static const char hex[] = "0123456789ABCDEF";
  if (b == 0) {
    out += "\\x00";
  } else if (b < 0x20) {
    // Reverses the control codes: 0x01 becomes "A", then "C-a", while 0x1b gives "C-[".
    char c = static_cast<char>(b + 0x40);
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
    out += "C-";
    out += c;
  } else if (b == 0x20) {
    out += "space";
  } else if (b < 0x80) {
    // A backslash or quote is printed with a backslash before it. parse_key does not undo such
    // escapes, so its input must have them removed already.
    if (b == '\\' || b == '"') out += '\\';
    out += static_cast<char>(b);
  } else {
    out += "\\x";
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::string key_string(const PrefixKeys& prefixes, KeyCode k) {
  std::string out;
  // The prefix bits hold only a slot number, so the key printed is the one the slot holds now:
  // 0x2066 reads "C-x f" while slot 2 is C-x.
  if (int n = k.prefix()) {
    out = key_name(prefixes.prefix[n]);
    out += ' ';
  }
  out += key_name(k.withoutPrefix());
  return out;
}

}  // namespace jo

// KeyCode: every keystroke, mouse action and timer event as one 16-bit code.
#pragma once

#include <cstdint>

namespace jo {

// Packs a key or event into 16 bits that compare and copy as one number. The low byte holds a
// character or, with the special bit set, a key index; shift, control and alt sit above it, then
// the special bit, and the top four bits hold a prefix. The value 0 means no key, so a real key
// must never encode to it. The constants below are built from the same layout, so changing a bit
// here changes them and the codes the byte decoder makes.
struct KeyCode {
  static constexpr uint16_t kChar = 0x00ff;
  static constexpr uint16_t kShift = 0x0100;
  static constexpr uint16_t kControl = 0x0200;
  static constexpr uint16_t kAlt = 0x0400;
  static constexpr uint16_t kSpecial = 0x0800;
  static constexpr uint16_t kModifiers = 0x0700;
  static constexpr uint16_t kPrefixMask = 0xf000;

  uint16_t v = 0;

  constexpr KeyCode() = default;
  constexpr explicit KeyCode(uint16_t value) : v(value) {}

  constexpr bool valid() const { return v != 0; }
  constexpr int prefix() const { return v >> 12; }
  constexpr KeyCode withoutPrefix() const { return KeyCode(v & 0x0fff); }
  // The old prefix is replaced, not added to. Only 0 to 15 fits: 18 would lose its top bit in the
  // cast and read back as 2.
  constexpr KeyCode withPrefix(int n) const { return KeyCode(static_cast<uint16_t>((v & 0x0fff) | (n << 12))); }
  constexpr uint16_t modifiers() const { return v & kModifiers; }
  constexpr bool isSpecial() const { return v & kSpecial; }
  constexpr uint8_t low() const { return static_cast<uint8_t>(v & kChar); }
  // A plain character: no prefix, modifier or special bit.
  constexpr bool isPlainChar() const { return v <= 0xff; }
  // Compares the whole code, so a key with a prefix or modifier does not equal the bare constant.
  constexpr bool operator==(const KeyCode&) const = default;
};

// Special keys by their index in the key-name table.
inline constexpr KeyCode specialKey(int index) { return KeyCode(static_cast<uint16_t>(0x800 | index)); }

namespace key {
inline constexpr KeyCode kNone{0};
inline constexpr KeyCode kBackspace = specialKey(1);
inline constexpr KeyCode kCallback = specialKey(4);
inline constexpr KeyCode kDelete = specialKey(8);
inline constexpr KeyCode kDown = specialKey(9);
inline constexpr KeyCode kDrop = specialKey(10);
inline constexpr KeyCode kEnd = specialKey(11);
inline constexpr KeyCode kEsc = specialKey(12);
inline constexpr KeyCode kHome = specialKey(28);
inline constexpr KeyCode kIdleDrop = specialKey(29);
inline constexpr KeyCode kIdlePick = specialKey(30);
inline constexpr KeyCode kIdleTime = specialKey(31);
inline constexpr KeyCode kInsert = specialKey(32);
inline constexpr KeyCode kLeft = specialKey(44);
inline constexpr KeyCode kMouseMove = specialKey(52);
inline constexpr KeyCode kMouseTime = specialKey(63);
inline constexpr KeyCode kMouseWdown = specialKey(69);
inline constexpr KeyCode kMouseWup = specialKey(70);
inline constexpr KeyCode kPageDown = specialKey(72);
inline constexpr KeyCode kPageUp = specialKey(73);
inline constexpr KeyCode kPick = specialKey(75);
inline constexpr KeyCode kRedraw = specialKey(78);
inline constexpr KeyCode kReturn = specialKey(79);
inline constexpr KeyCode kRight = specialKey(80);
inline constexpr KeyCode kShutDown = specialKey(84);
inline constexpr KeyCode kTab = specialKey(87);
inline constexpr KeyCode kUp = specialKey(89);
// These four add n to a base index, and the ranges adjoin: n may reach 5 here, 4 for mouseMove and
// 5 for the other two before the code becomes that of the next group or of kMouseWdown.
inline constexpr KeyCode mouseDrop(int n) { return KeyCode(static_cast<uint16_t>(0x82E + n)); }
inline constexpr KeyCode mouseMove(int n) { return KeyCode(static_cast<uint16_t>(0x834 + n)); }
inline constexpr KeyCode mousePick(int n) { return KeyCode(static_cast<uint16_t>(0x839 + n)); }
inline constexpr KeyCode mouseTime(int n) { return KeyCode(static_cast<uint16_t>(0x83F + n)); }
// Control characters are kept as their byte, without the kControl bit, which is also what the
// decoder makes of them; kCtrlH is therefore distinct from kBackspace.
inline constexpr KeyCode kCtrlG{0x07};
inline constexpr KeyCode kCtrlU{0x15};
inline constexpr KeyCode kCtrlX{0x18};
inline constexpr KeyCode kCtrlH{0x08};
}  // namespace key

}  // namespace jo

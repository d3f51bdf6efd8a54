// The colour table, the scheme table and their two commands.
#include "display/colors.hh"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/argument_source.hh"
#include "core/commands.hh"
#include "core/editor.hh"
#include "core/message_writer.hh"
#include "core/system_bits.hh"
#include "display/display_state.hh"
#include "display/message_line.hh"
#include "core/argument_source.hh"

namespace jo {
namespace {

struct Rgb {
  int r, g, b;
};
// The index is the text-colour number: bit 0 is blue, bit 1 green, bit 2 red, and 8 to 15 are the
// second, mostly brighter half. The order must stay, since vgaToAnsi rearranges these bits.
constexpr Rgb kPalette[16] = {
    {0, 0, 0},     {0, 0, 200},   {0, 200, 0},   {0, 200, 200}, {200, 0, 0},   {200, 0, 200},
    {200, 200, 0}, {200, 200, 200}, {75, 75, 75}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
    {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255},
};

constexpr SchemeEntry kPlain = 0x100;       // foreground 0 on background 1
constexpr SchemeEntry kInverted = 0x80001;  // foreground 1 on background 0, reverse

// Entries come in pairs, the even one plain and the odd one inverted; swapped trades the two.
ColorScheme startScheme(bool swapped) {
  ColorScheme s{};
  for (int i = 0; i < 8; ++i) s[i] = ((i & 1) != swapped) ? kInverted : kPlain;
  return s;
}

uint32_t rgbOf(const Rgb& c) { return static_cast<uint32_t>((c.r << 16) | (c.g << 8) | c.b); }

TermColor termColor(const DisplayState& ds, int idx) {
  // An index outside the table falls back to colour 0, so the table must hold at least one colour.
  EditorColor c = idx >= 0 && idx < static_cast<int>(ds.colors.size()) ? ds.colors[idx] : ds.colors[0];
  return TermColor{c.rgb, vgaToAnsi(c.vga)};
}

bool colorsShown(const Editor& ed) { return ed.settings.system & sysbit::kColors; }
bool fontsShown(const Editor& ed) { return ed.settings.system & sysbit::kFonts; }

int number(std::string_view s) { return static_cast<int>(parseMacroInt(s)); }

// One numeric prompt; false when aborted.
bool askNumber(Editor& ed, std::string_view prompt, int& out, bool* empty = nullptr) {
  std::string answer;
  int r = fetchArgument(ed, prompt, 0, answer, 1024);
  if (r < 0) return false;
  if (empty) *empty = answer.empty();
  // out is overwritten even when the answer was empty, so a caller with a default to keep must
  // look at empty first.
  out = number(answer);
  return true;
}

}  // namespace

uint8_t nearestTextColor(int r, int g, int b) {
  // Components outside 0-255 would overflow the distance sums.
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  // One step above any real distance would do: the largest is 3 * 255 = 765, so entry 0 is always
  // taken first. For 100, 100, 100 the distance to entry 0 is 300 and to entry 8 it is 75, which
  // wins.
  int best = 768;
  uint8_t win = 0;
  for (int i = 0; i < 16; ++i) {
    int d = std::abs(kPalette[i].r - r) + std::abs(kPalette[i].g - g) + std::abs(kPalette[i].b - b);
    if (d < best) {
      best = d;
      win = static_cast<uint8_t>(i);
    }
  }
  return win;
}

void setEditorColor(DisplayState& ds, int idx, int r, int g, int b) {
  if (idx < 0) return;
  // Indices skipped by the growth get a default EditorColor, which is black in both forms.
  if (idx >= static_cast<int>(ds.colors.size())) ds.colors.resize(idx + 1);
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  ds.colors[idx] = EditorColor{rgbOf({r, g, b}), nearestTextColor(r, g, b)};
}

void initColors(DisplayState& ds) {
  ds.colors.clear();
  setEditorColor(ds, 0, 255, 255, 255);
  setEditorColor(ds, 1, 0, 0, 0);
  // Both schemes name only colours 0 and 1, set just above; scheme 0 starts with white on black,
  // scheme 1 with the reverse.
  ds.schemes = {startScheme(false), startScheme(true)};
}

CellStyle cellStyle(const DisplayState& ds, uint16_t sv) {
  // The mask drops the padding bit: 0x100b gives 11, which is variant 3 of scheme 1.
  int idx = sv & 0x0fff;
  int scheme = idx >> 3;
  // Unknown schemes are drawn as scheme 0, so the scheme table must never be empty.
  if (scheme >= static_cast<int>(ds.schemes.size())) scheme = 0;
  SchemeEntry e = ds.schemes[scheme][idx & 7];
  CellStyle st;
  st.fg = termColor(ds, static_cast<int>(e & 0xff));
  st.bg = termColor(ds, static_cast<int>((e >> 8) & 0xff));
  // The reverse flag was applied when the entry was built.
  uint8_t font = static_cast<uint8_t>((e >> 16) & 0x17);
  // On padding, any bit of 0x13 clears the whole font, while 0x04 alone is kept.
  if ((sv & kSchemePad) && (font & 0x13)) font = 0;
  st.font = font;
  return st;
}

int schemeBackground(const DisplayState& ds, uint16_t sv) {
  int idx = sv & 0x0fff;
  int scheme = idx >> 3;
  if (scheme >= static_cast<int>(ds.schemes.size())) scheme = 0;
  return static_cast<int>((ds.schemes[scheme][idx & 7] >> 8) & 0xff);
}

int scheme_check(Editor& ed, int n, int oldValue) {
  if (n >= 0 && n < static_cast<int>(ed.display.schemes.size())) return n * 8;
  mlWrite(ed, ML_ERROR, "[Invalid color-scheme index %d]", n);
  return oldValue;
}

void reverseDefaultSchemes(Editor& ed) {
  DisplayState& ds = ed.display;
  // Only the two start-up schemes change. Whatever is not kPlain becomes kPlain, so this suits the
  // start-up tables, not schemes with colours of their own.
  for (int s = 0; s < 2 && s < static_cast<int>(ds.schemes.size()); ++s)
    for (SchemeEntry& e : ds.schemes[s]) e = e == kPlain ? kInverted : kPlain;
  // Read after the swap: with the start-up tables the cursor goes to colour 1.
  ds.cursorColor = static_cast<int>(ds.schemes[0][0] & 0xff);
}

namespace cmd {

int addColor(Editor& ed, int, int) {
  int idx, r, g, b;
  // All four answers are collected before anything is stored, so an abort leaves the table as it
  // was.
  if (!askNumber(ed, "Index", idx) || !askNumber(ed, "Red", r) || !askNumber(ed, "Green", g) ||
      !askNumber(ed, "Blue", b))
    return 0;
  // A scheme entry has eight bits for each colour index, and this limit keeps indices within them.
  if (idx < 0 || idx >= 255) return 0;
  setEditorColor(ed.display, idx, r, g, b);
  ed.display.garbage = true;
  return 1;
}

// With an argument, copies scheme n to the index asked for; without one, builds a scheme from four
// foreground and background pairs, each giving a normal and a reversed entry.
int addColorScheme(Editor& ed, int f, int n) {
  DisplayState& ds = ed.display;
  int idx;
  if (!askNumber(ed, "Color scheme index", idx)) return 0;
  if (idx < 0) return mlWrite(ed, ML_ERROR, "Invalid scheme index number");
  static constexpr const char* kPairs[4] = {"Normal", "Current", "Select", "Cur-Sel"};
  int colors[8] = {};
  // The odd entries reverse their pair by default, through flag 0x08.
  int fonts[8] = {0, 0x08, 0, 0x08, 0, 0x08, 0, 0x08};
  if (f) {
    if (n < 0 || n >= static_cast<int>(ds.schemes.size()))
      return mlWrite(ed, ML_ERROR, "Cannot duplicate undefined scheme %d.", n);
  } else {
    for (int p = 0; p < 4; ++p) {
      if (!askNumber(ed, std::string(kPairs[p]) + " fcol", colors[2 * p]) ||
          !askNumber(ed, std::string(kPairs[p]) + " bcol", colors[2 * p + 1]))
        return 0;
    }
    for (int p = 0; p < 4; ++p) {
      bool empty = false;
      int v;
      // Unlike the colours, an aborted or empty font answer is no failure: the defaults stay, and
      // without an nfont the pair's rfont is not asked for either.
      if (!askNumber(ed, std::string(kPairs[p]) + " nfont", v, &empty) || empty) continue;
      fonts[2 * p] = v & 0x1f;
      if (!askNumber(ed, std::string(kPairs[p]) + "rfont", v, &empty) || empty) continue;
      fonts[2 * p + 1] = v & 0x1f;
    }
  }
  // Numbers between the old end and idx get the start-up scheme, so each number below the table's
  // size can be drawn.
  if (idx >= static_cast<int>(ds.schemes.size())) ds.schemes.resize(idx + 1, startScheme(false));
  if (f) {
    ds.schemes[idx] = ds.schemes[n];
    return 1;
  }
  int count = static_cast<int>(ds.colors.size());
  for (int c : colors)
    if (c < 0 || c >= count) return mlWrite(ed, ML_ERROR, "Invalid scheme entry");
  ColorScheme s{};
  for (int i = 0; i < 8; ++i) {
    int p = i / 2;
    int fg = colors[2 * p], bg = colors[2 * p + 1];
    int font = fonts[i];
    // Reversal is done here by swapping, and the flag is stripped when the entry is stored:
    // colours 2 on 3 with font 0x08 give 0x203, that is 3 on 2. The swap has to come before the
    // fonts are cleared, or terminals without fonts would lose it.
    if (font & 0x08) std::swap(fg, bg);
    if (!fontsShown(ed)) font = 0;
    // Without colours each entry uses the plain pair, and only the remaining font flags tell the
    // variants apart.
    if (colorsShown(ed))
      s[i] = static_cast<SchemeEntry>((bg << 8) | fg | ((font & ~0x08) << 16));
    else
      s[i] = static_cast<SchemeEntry>(kPlain | ((font & ~0x08) << 16));
  }
  ds.schemes[idx] = s;
  return 1;
}

}  // namespace cmd
}  // namespace jo

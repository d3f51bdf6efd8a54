// Reading the driver's settings from the registry.
#include "print/print_settings.hh"

#include <algorithm>

#include "core/argument_source.hh"
#include "core/editor.hh"
#include "core/macro_service.hh"
#include "core/message_writer.hh"
#include "core/registry.hh"
#include "print/print_messages.hh"

namespace jo {
namespace {

// Turns what the driver macro left under "/print" into a PrintSettings. printSetup runs the macro,
// requires a nonzero "setup" value, and starts from blank settings that readValues, readFilter and
// readSlots fill. Defaults and derived values come last, since they depend on what was read.
constexpr std::string_view kLetters = "bilruFB";
// The order matters: a letter's position here chooses its font bit in maskOf.
constexpr std::string_view kFontLetters = "bilru";

PrintString stringAt(const RegistryNode& root, std::string_view name) {
  const RegistryNode* n = root.child(name);
  if (!n || !n->hasValue()) return std::nullopt;
  return n->value;
}

// A missing number and a stored 0 look the same to the callers.
int numberAt(const RegistryNode& root, std::string_view name) {
  const RegistryNode* n = root.child(name);
  return n && n->hasValue() ? static_cast<int>(parseMacroInt(n->value)) : 0;
}

void readValues(const RegistryNode& r, PrintSettings& s) {
  s.flags = numberAt(r, "flags");
  s.header = stringAt(r, "header");
  s.footer = stringAt(r, "footer");
  s.pageX = numberAt(r, "page-x");
  s.pageY = numberAt(r, "page-y");
  s.port = numberAt(r, "port");
  s.rows = numberAt(r, "rows");
  s.cols = numberAt(r, "cols");
  s.buffer = stringAt(r, "buffer");
  s.file = stringAt(r, "file");
  s.strip = numberAt(r, "strip");
  s.device = stringAt(r, "device");
  s.eof = stringAt(r, "eof");
  s.eol = stringAt(r, "eol");
  s.eop = stringAt(r, "eop");
  s.sof = stringAt(r, "sof");
  s.sol = stringAt(r, "sol");
  s.sop = stringAt(r, "sop");
  s.bgColor = stringAt(r, "bg-color");
  s.paperX = numberAt(r, "paper-x");
  s.paperY = numberAt(r, "paper-y");
  s.commandLine = stringAt(r, "command-line");
  s.mtop = numberAt(r, "mtop");
  s.mbottom = numberAt(r, "mbottom");
  s.mleft = numberAt(r, "mleft");
  s.mright = numberAt(r, "mright");
  s.scont = stringAt(r, "scont");
  s.econt = stringAt(r, "econt");
  s.hsep = stringAt(r, "hsep");
  s.vsep = stringAt(r, "vsep");
  s.wsep = numberAt(r, "wsep");
  s.xsep = stringAt(r, "xsep");
}

void readFilter(const RegistryNode& r, PrintSettings& s) {
  s.filter.fill(std::nullopt);
  const RegistryNode* f = r.child("filter");
  if (!f) return;
  for (const auto& c : f->children) {
    if (c->name.empty()) continue;
    // A one-character name is that character itself, so "5" means byte 53, while the longer name
    // "65" is read as a number and means 'A'.
    long code = c->name.size() == 1 ? static_cast<unsigned char>(c->name[0]) : parseMacroInt(c->name);
    // The filter has 256 entries, so the code must be in range before it is used as an index.
    if (code < 0 || code > 255) continue;
    if (c->hasValue()) s.filter[code] = c->value;
  }
}

bool enabled(char letter, int schemeFlags) {
  if (letter == 'F') return schemeFlags & 0x02;
  if (letter == 'B') return schemeFlags & 0x04;
  return schemeFlags & 0x01;
}

uint32_t maskOf(char letter) {
  if (letter == 'F') return 0x0000FF;
  if (letter == 'B') return 0x00FF00;
  // Font bits start at bit 16: 'b' gives 0x010000 and 'u', at position 4, gives 0x100000. The
  // letter must be in kFontLetters, which readHalf ensures by testing kLetters first.
  return 0x010000u << kFontLetters.find(letter);
}

void readHalf(const RegistryNode& r, std::string_view side, char letter, int schemeFlags, AttributeHalf& h) {
  // An unknown, disabled or undefined letter leaves a blank half with length 0 and mask 0, yet its
  // slot is still counted.
  h = AttributeHalf{};
  if (kLetters.find(letter) == std::string_view::npos || !enabled(letter, schemeFlags)) return;
  const RegistryNode* group = r.child(side);
  const RegistryNode* n = group ? group->child(std::string_view(&letter, 1)) : nullptr;
  if (!n) return;
  if (n->hasValue()) h.text = n->value;
  const bool colour = letter == 'F' || letter == 'B';
  // A colour's text is a template whose final length is not known yet, hence -1 instead of a size.
  h.length = colour ? -1 : static_cast<int>(n->value.size());
  h.mask = maskOf(letter);
}

void readSlots(const RegistryNode& r, PrintSettings& s) {
  const int schemeFlags = numberAt(r, "scheme-flags");
  // Without the background bit in the scheme flags, the page background colour is dropped as well.
  if (!(schemeFlags & 0x04)) s.bgColor.reset();
  std::string order = stringAt(r, "scheme-order").value_or("biu");
  // There are seven slots, so a longer order is cut off. The default "biu" fills three, and start
  // and end of a letter share the same index.
  s.slotCount = std::min<int>(static_cast<int>(order.size()), 7);
  for (int k = 0; k < s.slotCount; ++k) readHalf(r, "start", order[k], schemeFlags, s.slots[k].start);
  for (int k = 0; k < s.slotCount; ++k) readHalf(r, "end", order[k], schemeFlags, s.slots[k].end);
}

// The text must have a value, which the callers test first. "a\nb" counts as 2 lines, and an empty
// text as 1.
int linesOf(const PrintString& text) { return 1 + static_cast<int>(std::count(text->begin(), text->end(), '\n')); }

}  // namespace

int printSetup(Editor& ed, int numberWidth, PrintSettings& s) {
  const int r = runOwnMacroFile(ed, "print", 0, 1);
  if (r <= 0) return -1;
  const RegistryNode* root = ed.registry.find(nullptr, "/print");
  const RegistryNode* setup = root ? root->child("setup") : nullptr;
  // A missing node, a node without a value and a value of 0 all mean that the driver did not
  // finish its setup.
  if (!setup || !setup->hasValue() || parseMacroInt(setup->value) == 0)
    return mlWrite(ed, ML_ABORT | ML_PAUSE, printmsg::kNotSetup);
  // Blank settings keep values of an earlier read from surviving where the driver now leaves none.
  s = PrintSettings{};
  s.dest = numberAt(*root, "dest");
  // An unknown destination number falls back to the print buffer.
  if (s.dest != PRINT_DEST_FILE && s.dest != PRINT_DEST_COMMAND) s.dest = PRINT_DEST_BUFFER;
  readValues(*root, s);
  readFilter(*root, s);
  readSlots(*root, s);
  if (!s.quiet()) mlWrite(ed, 0, printmsg::kReadRegistry);
  // printJob multiplies by rows and cols to get the lines per page, so a missing value must count
  // as 1, not 0.
  s.cols = std::max(s.cols, 1);
  s.rows = std::max(s.rows, 1);
  if (!s.scont) s.scont = " ";
  if (!s.econt) s.econt = " ";
  if (!s.buffer) s.buffer = "*printer*";
  s.headerLines = (s.flags & PRINT_HEADER) && s.header ? linesOf(s.header) : 0;
  s.footerLines = (s.flags & PRINT_FOOTER) && s.footer ? linesOf(s.footer) : 0;
  s.numberWidth = (s.flags & PRINT_LINE_NUMBERS) ? numberWidth : 0;
  return 1;
}

}  // namespace jo

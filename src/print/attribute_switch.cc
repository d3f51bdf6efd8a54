// Attribute strings between two print schemes.
#include "print/attribute_switch.hh"

#include "print/color_template.hh"
#include "print/print_job_state.hh"
#include "print/print_tables.hh"

namespace jo {
namespace {

// Turns a change of scheme into device strings, with job.lastScheme carrying the state from one
// call to the next. switchAttributes finds the first slot that differs, and emitHalf picks a
// colour template or a fixed font string for each half.
void emitHalf(const PrintJob& job, const AttributeHalf& h, uint32_t colours, uint32_t fonts, std::string& out) {
  if (!h.text) return;
  if (h.length < 0) {
    // A negative length marks a colour template. For colours 0x0203 the index is 3 under mask
    // 0x0000FF, else 2.
    const int index = h.mask == 0x0000FF ? static_cast<int>(colours & 0xff) : static_cast<int>((colours >> 8) & 0xff);
    out += colorText(job, *h.text, index);
  } else if (fonts & h.mask) {
    out += *h.text;
  }
}

}  // namespace

std::string colorText(const PrintJob& job, const std::string& tmpl, int index) {
  const uint32_t rgb = printColor(job.ed, index);
  return formatColorTemplate(tmpl, index, static_cast<int>(rgb >> 16), static_cast<int>((rgb >> 8) & 0xff),
                             static_cast<int>(rgb & 0xff));
}

void switchAttributes(PrintJob& job, uint16_t schemeValue, std::string* out) {
  const PrintSettings& s = job.s;
  const uint32_t N = printSchemeEntry(job.ed, schemeValue);
  const bool hadLast = job.lastScheme.has_value();
  const uint32_t O = hadLast ? printSchemeEntry(job.ed, *job.lastScheme) : 0;
  int i = 0;
  // Slots before i stay open. Without a last scheme i stays 0, so every slot is opened and none
  // closed.
  if (hadLast) {
    while (i < s.slotCount && ((N ^ O) & s.slots[i].start.mask) == 0 && ((N ^ O) & s.slots[i].end.mask) == 0) ++i;
  }
  job.lastScheme = schemeValue;
  if (i == s.slotCount || !out) return;
  if (hadLast)
    for (int k = s.slotCount - 1; k >= i; --k) emitHalf(job, s.slots[k].end, N, O, *out);
  for (int k = i; k < s.slotCount; ++k) emitHalf(job, s.slots[k].start, N, N, *out);
}

}  // namespace jo

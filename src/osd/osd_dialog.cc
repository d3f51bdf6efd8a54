// Item order and the text an item shows.
#include "osd/osd_dialog.hh"

#include <algorithm>
#include <cctype>

namespace jo {

// Finds and orders a dialog's items and derives the text they show. item searches by number and
// gives null when there is none. The other functions build on each other: osdBareText strips the
// marks, osdShownText puts the check prefix before it, and both osdTextLines and the alpha sort
// use that result.
OsdItem* OsdDialog::item(int number) {
  for (OsdItem& it : items)
    if (it.number == number) return &it;
  return nullptr;
}

void OsdDialog::sortItems() {
  if (flags & OSD_ALPHA) {
    const bool icase = flags & OSD_ICASE;
    // The sort is stable, so items with equal text keep their relative order.
    std::stable_sort(items.begin(), items.end(), [icase](const OsdItem& a, const OsdItem& b) {
      std::string x = osdShownText(a), y = osdShownText(b);
      if (icase) {
        for (char& c : x) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : y) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      }
      return x < y;
    });
  } else {
    std::stable_sort(items.begin(), items.end(),
                     [](const OsdItem& a, const OsdItem& b) { return a.number < b.number; });
  }
}

std::string osdBareText(const OsdItem& it) {
  std::string out;
  size_t start = 0;
  // The check prefix is the first six characters, or the whole text if that is shorter.
  if (it.flags & OSDI_CHECK) start = std::min<size_t>(6, it.text.size());
  for (size_t i = start; i < it.text.size(); ++i) {
    if (it.text[i] == kOsdHotMark[0] && i + 1 < it.text.size() && it.text[i + 1] == kOsdHotMark[1]) {
      ++i;
      continue;
    }
    out += it.text[i];
  }
  return out;
}

std::string osdShownText(const OsdItem& it) {
  std::string out;
  // The check prefix: its fourth position is never drawn, "^" is empty.
  if (it.flags & OSDI_CHECK)
    for (size_t i = 0; i < 6 && i < it.text.size(); ++i)
      if (i != 3 && it.text[i] != '^') out += it.text[i];
  return out + osdBareText(it);
}

std::vector<std::string> osdTextLines(const OsdItem& it, bool splitLines) {
  // Starts with one line, so an empty text still yields one empty line.
  std::vector<std::string> lines(1);
  for (char c : osdShownText(it)) {
    if (c == '\n' && splitLines)
      lines.emplace_back();
    else
      lines.back() += c == '\n' ? ' ' : c;
  }
  return lines;
}

}  // namespace jo

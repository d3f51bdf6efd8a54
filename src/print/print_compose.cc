// Print lines and pages.
#include "print/print_compose.hh"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "display/row_cells.hh"
#include "platform/glyph.hh"
#include "hilight/hilight_cache.hh"
#include "print/attribute_switch.hh"
#include "print/print_job_state.hh"
#include "print/print_output.hh"
#include "print/print_string.hh"
#include "print/print_tables.hh"

namespace jo {
namespace {

// Builds print lines and pages in two steps. composeLine lays out one buffer line as cells, cuts
// it to the page width and queues the pieces in job.waiting, with escape pairs still in their
// text. composePage later arranges the queue in rows and columns and delivers each output line as
// one record, with margins, header, footer and separators around it.
constexpr char kEscape = 0x1C;

// The cells of a line as the screen lays it out, with hilight runs when the
// buffer has hilighting.
RowCells renderLine(PrintJob& job, const Line* lp) {
  Editor& ed = job.ed;
  RowCells cells;
  std::vector<HlRun> runs;
  if (job.hilighted) {
    const std::optional<HlContext> cx = hilightContext(ed, job.bp);
    // The state left by one line feeds the scan of the next, so lines must be composed in buffer
    // order.
    job.carry = scanCounted(ed, *cx, lp, job.carry, &runs);
  }
  expandLineCells(ed, job.bp, lp, job.hilighted ? &runs : nullptr, job.baseScheme, 0, RowRegion{}, 1 << 30, cells);
  return cells;
}

// The text of cells [from, to): a byte each for 8-bit text, a character's
// UTF-8 bytes for a Unicode cell.
void cellText(const RowCells& cells, int from, int to, std::string& text) {
  text.clear();
  for (int k = from; k < to; ++k) appendGlyphText(text, cells.chars[k]);
}

void pieceText(PrintJob& job, const RowCells& cells, int from, int to, std::string& out) {
  std::string text;
  if (!job.hilighted) {
    cellText(cells, from, to, text);
    filterCopy(job, text, out);
    return;
  }
  for (int k = from; k < to;) {
    const uint16_t scheme = cells.schemes[k];
    int e = k;
    while (e < to && cells.schemes[e] == scheme) ++e;
    switchAttributes(job, scheme, &out);
    cellText(cells, k, e, text);
    filterCopy(job, text, out);
    k = e;
  }
  // Each piece ends in the base scheme. Pieces are printed side by side in columns, not in the
  // order they were composed, so an attribute left open would spill into separators and
  // neighbouring columns.
  switchAttributes(job, job.baseScheme, &out);
}

void appendBlanks(std::string& out, int n) {
  if (n > 0) out.append(static_cast<size_t>(n), ' ');
}

// The print line's text with its escape pairs decoded.
void copyDecoded(const std::string& text, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != kEscape) {
      out += text[i];
    } else if (++i < text.size()) {
      // An escape followed by 0x01 stands for a zero byte; followed by anything else it stands for
      // that byte. A lone escape at the end is dropped.
      out += text[i] == 0x01 ? '\0' : text[i];
    }
  }
}

void device(const PrintJob& job, const PrintString& s, std::string& out) {
  expandPrintString(job, s, PrintStringMode::Device, out);
}

void deliverIfSet(PrintJob& job, const PrintString& s) {
  if (!s) return;
  std::string rec;
  device(job, s, rec);
  job.out->deliver(rec);
}

// Header or footer lines: each is mleft blanks and its line of the text,
// filtered, then expanded as text.
void textLines(PrintJob& job, const PrintString& text, int count) {
  // Must come before the text is dereferenced, as a header or footer that is not set has no text
  // to read.
  if (count <= 0) return;
  size_t at = 0;
  for (int k = 0; k < count; ++k) {
    size_t nl = text->find('\n', at);
    std::string_view line = std::string_view(*text).substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    // When the text has fewer lines than count, at rests at its end and the remaining lines come
    // out empty, which keeps the page height.
    at = nl == std::string::npos ? text->size() : nl + 1;
    std::string filtered;
    appendBlanks(filtered, job.s.mleft);
    filterCopy(job, line, filtered);
    std::string rec;
    device(job, job.s.sol, rec);
    expandPrintString(job, filtered, PrintStringMode::Text, rec);
    device(job, job.s.eol, rec);
    job.out->deliver(rec);
  }
}

void bodyLine(PrintJob& job, int row, int j) {
  const PrintSettings& s = job.s;
  const int w = s.numberWidth;
  std::string rec;
  device(job, s.sol, rec);
  appendBlanks(rec, s.mleft);
  for (int c = 0; c < s.cols; ++c) {
    if (c > 0) device(job, s.vsep, rec);
    const size_t idx = (static_cast<size_t>(row) * s.cols + c) * s.pageY + j;
    if (idx >= job.waiting.size()) {
      // Past the end of the queue a column is filled with blanks of its full width, so the
      // separators still line up.
      appendBlanks(rec, s.pageX + (w > 0 ? w : 0));
      continue;
    }
    const PrintLine& pl = job.waiting[idx];
    if (!pl.first && w > 0) {
      // A continuation has no number: blanks, the mark and a space fill that field, which comes
      // out even when the mark prints one column wide.
      appendBlanks(rec, w - 2);
      device(job, s.scont, rec);
      rec += ' ';
    }
    copyDecoded(pl.text, rec);
  }
  if (s.strip) {
    // Trimmed before the end-of-line string is added, so that string is not cut. A record of
    // nothing but blanks becomes empty.
    const size_t keep = rec.find_last_not_of(" \t");
    rec.resize(keep == std::string::npos ? 0 : keep + 1);
  }
  device(job, s.eol, rec);
  job.out->deliver(rec);
}

void separatorLine(PrintJob& job) {
  const PrintSettings& s = job.s;
  std::string rec, hsep;
  device(job, s.sol, rec);
  appendBlanks(rec, s.mleft);
  // Expanded once, then repeated for every position of a column, number field included.
  device(job, s.hsep, hsep);
  const int times = s.pageX + std::max(s.numberWidth, 0);
  for (int c = 0; c < s.cols; ++c) {
    if (c > 0) device(job, s.xsep, rec);
    for (int k = 0; k < times; ++k) rec += hsep;
  }
  device(job, s.eol, rec);
  job.out->deliver(rec);
}

}  // namespace

void composeLine(PrintJob& job, const Line* lp) {
  const PrintSettings& s = job.s;
  const RowCells cells = renderLine(job, lp);
  const int total = cells.size();
  const bool mark = s.flags & PRINT_MARK_WRAP;
  int at = 0;
  // Runs at least once, so an empty buffer line still makes one print line.
  do {
    const int left = total - at;
    // With the wrap mark one cell is held back for it: 200 cells at pageX 80 split into 79, 79 and
    // 42, without it into 80, 80 and 40. Exactly 80 cells also split, into 79 and 1. With the mark
    // pageX must be at least 2, as checkPaper demands, or take would be 0 and the loop would not
    // end.
    const int take = mark ? (left < s.pageX ? left : s.pageX - 1) : std::min(left, s.pageX);
    const bool last = at + take >= total;
    PrintLine pl;
    pl.first = at == 0;
    if (pl.first) {
      ++job.lineCounter;
      if (s.numberWidth > 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "% 20d ", job.lineCounter);
        // The buffer holds 20 places and a space, and the last numberWidth characters are kept.
        // Width 6 shows 42 as three blanks, "42" and a space; 123456 loses its leading 1.
        pl.text.append(buf + 21 - std::min(s.numberWidth, 21));
      }
    }
    pieceText(job, cells, at, at + take, pl.text);
    if (!last && mark) device(job, s.econt, pl.text);
    // Only the last piece can be short. Padding it to pageX keeps the columns to its right in
    // place.
    if (last) appendBlanks(pl.text, s.pageX - take);
    job.waiting.push_back(std::move(pl));
    at += take;
  } while (at < total);
}

void composePage(PrintJob& job, PageKind kind) {
  const PrintSettings& s = job.s;
  if (kind == PageKind::Start) {
    std::string rec;
    device(job, s.sof, rec);
    if (s.bgColor) {
      const int bg = static_cast<int>((printSchemeEntry(job.ed, job.baseScheme) >> 8) & 0xff);
      rec += colorText(job, *s.bgColor, bg);
    }
    // Opens the base scheme's attributes, the state pieceText returns to after each hilighted
    // piece.
    switchAttributes(job, job.baseScheme, &rec);
    if (!rec.empty()) job.out->deliver(rec);
    return;
  }
  if (kind == PageKind::End) {
    deliverIfSet(job, s.eof);
    return;
  }
  deliverIfSet(job, s.sop);
  for (int k = 0; k < s.mtop; ++k) {
    std::string rec;
    device(job, s.sol, rec);
    device(job, s.eol, rec);
    job.out->deliver(rec);
  }
  textLines(job, s.header, s.headerLines);
  for (int r = 0; r < s.rows; ++r) {
    for (int j = 0; j < s.pageY; ++j) bodyLine(job, r, j);
    // Separators stand only between rows, which is why checkPaper counts rows - 1 of them in the
    // height.
    if (r + 1 < s.rows) separatorLine(job);
  }
  textLines(job, s.footer, s.footerLines);
  deliverIfSet(job, s.eop);
  job.out->flush();
}

}  // namespace jo

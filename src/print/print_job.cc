// Running a print job from its driver to its clean-up.
#include "print/print_job.hh"

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <string>

#include "core/buffer.hh"
#include "core/editor.hh"
#include "core/key_source.hh"
#include "core/message_writer.hh"
#include "core/registry.hh"
#include "core/screen_service.hh"
#include "hilight/hilight_cache.hh"
#include "hilight/hilight_state.hh"
#include "print/paper_check.hh"
#include "print/print_compose.hh"
#include "print/print_job_state.hh"
#include "print/print_messages.hh"
#include "print/print_output.hh"
#include "print/spool_finish.hh"
#include "search/search_state.hh"
#include "text/buffer_list.hh"

namespace jo {
namespace {

// Drives one print job from the driver's settings to finished output. printJob reads the settings,
// checks the paper and opens either the print buffer or a spool file, and runPages then composes
// source lines into job.waiting and takes them off a page at a time. The PrintJob carries the
// state shared along the way, and its out pointer is set before the first record is composed.
// Afterwards the output is flushed, and the buffer is shown or the spool file goes to finishSpool.
int digitsOf(long v) {
  int d = 1;
  // Anything below 10, zero included, counts as one digit; 1234 is divided three times and gives
  // 4.
  while (v >= 10) {
    v /= 10;
    ++d;
  }
  return d;
}

// While a job runs only the strictly printable bytes show as themselves;
// in UTF-8 text the bytes 0x80-0x9F are parts of characters and stay.
class PrintableClassSwap {
 public:
  // The table belongs to the editor, not to the job, so the swap must last only as long as this
  // object. Swapping twice gives the old table back, which is why the destructor simply swaps
  // again.
  PrintableClassSwap(Editor& ed, bool on) : t_(ed.search.tables.displayClass), on_(on) { swap(); }
  ~PrintableClassSwap() { swap(); }
  PrintableClassSwap(const PrintableClassSwap&) = delete;
  PrintableClassSwap& operator=(const PrintableClassSwap&) = delete;

 private:
  void swap() {
    if (!on_) return;
    for (uint8_t& c : t_) {
      const uint8_t lo = c & 0x10, hi = c & 0x40;
      // Bits 0x10 and 0x40 change places and the others stay: 0x10 becomes 0x40, while 0x50 and
      // 0x00 are unchanged.
      c = static_cast<uint8_t>((c & ~0x50) | (lo << 2) | (hi >> 2));
    }
  }
  std::array<uint8_t, 256>& t_;
  bool on_;
};

// The numbers are stored as decimal text, the form numberAt reads back for the next print command.
void writeGeometry(Editor& ed, const PrintSettings& s) {
  RegistryNode* root = ed.registry.create(nullptr, "/print");
  ed.registry.setValue(root, "paper-x", std::to_string(s.paperX));
  ed.registry.setValue(root, "paper-y", std::to_string(s.paperY));
  ed.registry.setValue(root, "page-x", std::to_string(s.pageX));
  ed.registry.setValue(root, "page-y", std::to_string(s.pageY));
}

// The print buffer, emptied and (unless quiet) shown; null after the message.
Buffer* openPrintBuffer(Editor& ed, PrintJob& job, int& result) {
  // The name has a value here because printSetup puts in "*printer*" when the driver gives none.
  const std::string& name = *job.s.buffer;
  // Printing a buffer into itself would empty the very lines that are about to be read.
  if (job.bp.name == name) {
    result = mlWrite(ed, ML_ABORT, printmsg::kCannotPrintBuffer, name.c_str());
    return nullptr;
  }
  Buffer* pb = findBuffer(ed, name, BFND_CREATE | BFND_RESET);
  if (!pb || (!job.s.quiet() && popup_buffer(ed, *pb, 0x200) <= 0)) {
    result = mlWrite(ed, ML_ABORT, printmsg::kNoPrintBuffer);
    return nullptr;
  }
  return pb;
}

void showFromTop(Editor& ed, Buffer& pb) {
  forEachWindow(ed, [&](Window& w) {
    if (w.buffer != &pb) return;
    w.setDot(pb.firstLine(), 0, 0);
    w.updateFlags |= UPD_ALL;
  });
  // The buffer's saved position is moved along with the windows, so both point at the first line
  // of the new output.
  pb.savedDotLine = pb.firstLine();
  pb.savedDotLineNo = 0;
  pb.savedDotOffset = 0;
}

// False when the abort key ended the job.
bool runPages(PrintJob& job, const Line* lp, const Line* end) {
  composePage(job, PageKind::Start);
  // The body runs before the test, so an empty range still gives one page.
  do {
    // The abort key is looked at once per page, before the page is counted; an aborted job gets no
    // End record.
    if (pollAbort(job.ed)) return false;
    ++job.page;
    if (!job.s.quiet()) mlWrite(job.ed, ML_NOTMACRO, printmsg::kPrintingPage, job.page);
    // One source line can become several print lines, so waiting may overshoot. With 60 lines per
    // page and 58 waiting, a line of five pieces makes 63; 60 are dropped after the page and 3
    // open the next one.
    while (lp != end && static_cast<int>(job.waiting.size()) < job.linesPerPage) {
      composeLine(job, lp);
      lp = lp->next;
    }
    composePage(job, PageKind::Page);
    const size_t drop = std::min<size_t>(job.waiting.size(), static_cast<size_t>(job.linesPerPage));
    job.waiting.erase(job.waiting.begin(), job.waiting.begin() + static_cast<long>(drop));
  } while (lp != end || !job.waiting.empty());
  composePage(job, PageKind::End);
  return true;
}

}  // namespace

int printJob(Editor& ed, Window& wp, int32_t firstNo, int32_t count, const Line* first, const Line* end, int n) {
  Buffer& bp = *wp.buffer;
  PrintJob job{ed, {}, bp};
  const long last = static_cast<long>(firstNo) + count;
  // The width is one column more than the digits of the last number: firstNo 0 and count 100 give
  // last 100 and a width of 4.
  int r = printSetup(ed, last == 0 ? 1 : 1 + digitsOf(last), job.s);
  // A setup result of 0 is turned into -1, whereas the result of checkPaper below is passed on as
  // it is.
  if (r <= 0) return r < 0 ? r : -1;
  r = checkPaper(ed, job.s);
  if (r <= 0) return r;
  // This comes after checkPaper, so the geometry written is what the check left in job.s, and
  // before any destination is opened.
  if (n < 0) {
    writeGeometry(ed, job.s);
    return 1;
  }
  // The time is taken once, so date and time codes agree on every page of the job.
  const std::time_t now = std::time(nullptr);
  ::localtime_r(&now, &job.time);
  job.lineCounter = firstNo;
  job.linesPerPage = job.s.pageY * job.s.rows * job.s.cols;

  Buffer* pb = nullptr;
  std::unique_ptr<PrintOutput> out;
  SpoolOutput* spool = nullptr;
  if (job.s.dest == PRINT_DEST_BUFFER) {
    pb = openPrintBuffer(ed, job, r);
    if (!pb) return r;
    out = std::make_unique<BufferOutput>(ed, *pb);
  } else {
    std::string path;
    auto so = SpoolOutput::open(ed, job.s.file.value_or(""), bp.fileName, path);
    if (!so) return mlWrite(ed, ML_ABORT, printmsg::kNoSpoolFile, path.c_str());
    // Ownership moves to out, but close, keep and finishSpool need the SpoolOutput type, so a
    // plain pointer is kept beside it.
    spool = so.get();
    out = std::move(so);
  }
  job.out = out.get();
  bool completed = false;
  {
    // The block ends the swap before the flush, the messages and the print command.
    PrintableClassSwap printable(ed, bp.encoding != TextEncoding::Utf8);
    const std::optional<HlContext> cx = hilightContext(ed, bp);
    job.hilighted = cx.has_value();
    job.baseScheme = job.hilighted ? ed.hilight.tables[bp.hilight]->scheme : bp.scheme;
    // The range may start in the middle of the buffer, so the hilight state at its first line has
    // to be worked out beforehand.
    if (job.hilighted) job.carry = lineStartState(ed, bp, first, firstNo);
    completed = runPages(job, first, end);
  }
  // BufferOutput may still hold records, and they must be in the buffer before showFromTop asks
  // for its first line.
  out->flush();
  if (!completed) {
    if (spool) {
      spool->close();
      // The partly written spool file stays on disk, but the print command is not run on it.
      spool->keep();
    }
    return mlWrite(ed, ML_ABORT, printmsg::kAborted);
  }
  if (pb) {
    showFromTop(ed, *pb);
    r = 1;
  } else {
    r = finishSpool(ed, job, *spool);
  }
  if (r > 0 && !job.s.quiet()) mlWrite(ed, 0, printmsg::kDone, job.page);
  return r;
}

}  // namespace jo

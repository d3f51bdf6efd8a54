// Delivering print records.
#include "print/print_output.hh"

#include <fcntl.h>
#include <unistd.h>

#include "core/editor.hh"
#include "platform/file_status.hh"
#include "platform/platform.hh"
#include "platform/scratch_file.hh"
#include "process/buffer_output.hh"

namespace jo {

// Delivers composed records to a buffer or to a spool file. BufferOutput gathers them in pending_
// and passes them to appendBufferLines on flush, while SpoolOutput writes them to its stream at
// once and remembers a failure in failed_. A spool file is opened first, closed after the last
// record, and then kept or removed.
void BufferOutput::deliver(std::string_view record) {
  pending_.append(record);
  if (record.empty() || record.back() != '\n') pending_ += '\n';
}

void BufferOutput::flush() {
  // appendBufferLines turns empty text into one empty line, so a flush with nothing gathered must
  // stop here.
  if (pending_.empty()) return;
  appendBufferLines(ed_, bp_, pending_);
  pending_.clear();
}

std::unique_ptr<SpoolOutput> SpoolOutput::open(Editor& ed, const std::string& given, const std::string& printedFile,
                                               std::string& path) {
  std::unique_ptr<SpoolOutput> o(new SpoolOutput);
  if (given.empty()) {
    std::string why;
    o->temp_ = ScratchFile::make(ed.platform, "prt", why);
    if (!o->temp_) {
      path = tempDirectory(ed.platform) + "joprt-XXXXXX";
      return nullptr;
    }
    o->path_ = o->temp_->path();
    o->fp_ = std::fopen(o->path_.c_str(), "wb");
  } else {
    o->path_ = given;
    path = given;
    // Only a regular file or a new one: a FIFO would block the open, and the
    // file of the buffer being printed is never written over.
    FileStatus& fs = ed.platform.fileStatus();
    const FileInfo target = fs.status(given, true);
    // These checks come before the open because O_TRUNC would already have emptied the file.
    if (target.exists() && !target.isRegular()) return nullptr;
    if (target.exists() && !printedFile.empty() && target.sameFile(fs.status(printedFile, true))) return nullptr;
    const int fd = ::open(given.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    o->fp_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    // fdopen takes over the descriptor only when it succeeds; otherwise it has to be closed here.
    if (fd >= 0 && !o->fp_) ::close(fd);
  }
  // The path is handed out before the failure test so that the caller's message can name the file.
  path = o->path_;
  if (!o->fp_) return nullptr;
  return o;
}

SpoolOutput::~SpoolOutput() {
  if (fp_) std::fclose(fp_);
}

void SpoolOutput::deliver(std::string_view record) {
  if (fp_ && !record.empty() && std::fwrite(record.data(), 1, record.size(), fp_) != record.size()) failed_ = true;
}

bool SpoolOutput::close() {
  if (!fp_) return !failed_;
  // fclose writes out what stdio still holds, so a full disk may show up only now.
  if (std::fclose(fp_) != 0) failed_ = true;
  // With the pointer cleared, a second close just repeats the result and the destructor does not
  // close again.
  fp_ = nullptr;
  return !failed_;
}

void SpoolOutput::keep() {
  if (temp_) temp_->keep();
}

void SpoolOutput::remove() {
  close();
  temp_.reset();
}

}  // namespace jo

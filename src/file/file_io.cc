// The block transfer: one 2048-byte block through which every byte of a file
// passes, with the cipher applied to whole blocks in file order.
#include "file/file_io.hh"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/build_options.hh"
#include "core/editor.hh"
#include "core/out_of_memory.hh"
#include "display/message_line.hh"
#include "file/backup_file.hh"
#include "file/cipher.hh"
#include "file/encoding_detect.hh"
#include "file/file_names.hh"
#include "file/file_state.hh"
#include "file/sealed_file.hh"
#include "file/side_files.hh"
#include "file/special_files.hh"
#include "input/key_reader.hh"
#include "macro/variables.hh"
#include "platform/platform.hh"
#include "text/line_run.hh"
#include "text/narrow.hh"
#include "text/splice.hh"

namespace jo {

enum class Sink : uint8_t { None, Stdout, Direct, Rename, InPlace };

struct Transfer {
  char block[kBlockSize + 1];
  char* rd = block;   // reading: the bytes being cut into lines, a sentinel LF behind them
  int remaining = 0;  // -1 at end of file
  int cursor = 0;
  int used = 0;  // writing: bytes in the block
  int64_t total = 0;
  int64_t startOffset = 0;
  int packing = 0;
  bool cipherOn = false;
  bool detect = false;  // reading: detect line ends; writing: add ctrl-Z
  bool ctrlz = false;
  bool cr = false;   // writing: CR before LF
  int detected = 0;  // bit 0 CR LF seen, bit 1 ended in ctrl-Z
  int64_t crLines = 0, lfLines = 0;
  bool detectUtf8 = false;  // reading a whole file into a buffer in a UTF-8 locale
  Utf8Detector utf8;
  bool writeFailed = false;
  bool newFile = false;
  int error = 0;
  int fd = -1;
  Sink sink = Sink::None;
  std::string target;   // the file being written
  std::string temp;     // the temporary file it is written to
  std::string memory;   // in-place saves with nowhere to stage keep the new text here
  std::string staging;  // in-place saves: where the whole new text waits
  mode_t mode = 0600;
  uid_t uid = static_cast<uid_t>(-1);
  gid_t gid = static_cast<gid_t>(-1);
  CipherState cipher;
  // The sealed format, read and written in authenticated chunks. A damage
  // found after the first chunk fails the read, and its lines are dropped.
  bool sealReading = false;
  bool sealFailed = false;
  SealReader sealIn;
  bool sealing = false;
  SealWriter sealer;
  std::string sealOut;
  // The system is asked for more than a block at a time; blocks are cut
  // from here so the block rules stay as they are.
  static constexpr size_t kIoSize = 256 * 1024;
  // Left unfilled, so that its pages are only touched by what is read: a
  // small file at start-up costs one of them, not all.
  struct IoBuffer {
    std::unique_ptr<char[]> bytes{new char[kIoSize + 1]};  // room for the sentinel
    char* data() { return bytes.get(); }
    static constexpr size_t size() { return kIoSize + 1; }
  } io;
  size_t ioUsed = 0, ioStart = 0;
};

FileState::FileState() : xfer(std::make_unique<Transfer>()) {}
FileState::~FileState() = default;

namespace {

// The system's own text beside the number.
int reportReadError(Editor& ed, int err) {
  return mlWrite(ed, ML_ERROR, "[File read error %d - %s]", err, std::strerror(err));
}

Transfer& xf(Editor& ed) { return *ed.files.xfer; }

const char kHex[] = "0123456789ABCDEF";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool printable(unsigned char c) { return c >= 0x20 && c < 0x7f; }

constexpr const char* kWrongKey = "wrong key or damaged file";

int sealMessage(Editor& ed, Transfer& t, SealStatus s) {
  if (s == SealStatus::ReadError) return reportReadError(ed, t.error) - 1;
  t.sealFailed = true;
  return mlWrite(ed, ML_ERROR, kWrongKey) - 1;
}

// The next authenticated chunk of a sealed file into the read-ahead.
int fillFromSeal(Editor& ed, Transfer& t) {
  static_assert(Transfer::kIoSize >= kSealChunkText);
  size_t got = 0;
  SealStatus s = t.sealIn.next(t.io.data(), got);
  t.ioStart = 0;
  t.ioUsed = got;
  return s == SealStatus::Ok ? 1 : sealMessage(ed, t, s);
}

int readFileBlock(Editor& ed) {
  Transfer& t = xf(ed);
  ssize_t n;
  if (t.sealReading) {
    if (t.ioStart == t.ioUsed && fillFromSeal(ed, t) < 0) {
      t.remaining = -1;
      return -1;
    }
    n = static_cast<ssize_t>(std::min<size_t>(kBlockSize, t.ioUsed - t.ioStart));
    std::memcpy(t.block, t.io.data() + t.ioStart, static_cast<size_t>(n));
    t.ioStart += static_cast<size_t>(n);
    t.rd = t.block;
  } else {
    size_t left = t.ioUsed - t.ioStart;
    // A few bytes left over (what was looked at to tell the file's kind)
    // are joined to the next read, so lines are not cut at them.
    if (left < kBlockSize && !t.cipherOn) {
      std::memmove(t.io.data(), t.io.data() + t.ioStart, left);
      t.ioStart = 0;
      t.ioUsed = left;
      ssize_t got;
      do got = ::read(t.fd, t.io.data() + left, Transfer::kIoSize - left);
      while (got < 0 && errno == EINTR);
      if (got > 0) t.ioUsed += static_cast<size_t>(got);
      if (got < 0 && left == 0) t.error = errno;
    } else if (left == 0) {
      ssize_t got;
      do got = ::read(t.fd, t.io.data(), Transfer::kIoSize);
      while (got < 0 && errno == EINTR);
      t.ioStart = 0;
      t.ioUsed = got > 0 ? static_cast<size_t>(got) : 0;
      if (got < 0) t.error = errno;
    }
    if (t.cipherOn) {
      n = t.error ? -1 : static_cast<ssize_t>(std::min<size_t>(kBlockSize, t.ioUsed - t.ioStart));
      if (n > 0) std::memcpy(t.block, t.io.data() + t.ioStart, static_cast<size_t>(n));
      t.rd = t.block;
    } else {
      // Plain text is cut into lines where it was read to, all of it at once.
      n = t.error ? -1 : static_cast<ssize_t>(t.ioUsed - t.ioStart);
      t.rd = t.io.data() + t.ioStart;
    }
    if (n > 0) t.ioStart += static_cast<size_t>(n);
  }
  if (n < 0) {
    t.remaining = -1;
    return reportReadError(ed, t.error) - 1;
  }
  if (n == 0) {
    t.remaining = -1;
    return 0;
  }
  if (t.cipherOn) cipherApply(t.cipher, t.rd, static_cast<size_t>(n));
  if (t.detectUtf8) t.utf8.feed(reinterpret_cast<const unsigned char*>(t.rd), static_cast<size_t>(n));
  t.rd[n] = '\n';
  t.remaining = static_cast<int>(n);
  t.cursor = 0;
  t.total += n;
  return 1;
}

// Formats the raw bytes of a packed line into s.
void formatPacked(char* s, const char* raw, int count, int packing, int64_t offset) {
  if (packing == 16) {
    for (int i = 15; i >= 0; --i) {
      char* h = s + 10 + 3 * i;
      if (i < count) {
        unsigned char c = static_cast<unsigned char>(raw[i]);
        s[62 + i] = printable(c) ? static_cast<char>(c) : '.';
        h[0] = kHex[c >> 4];
        h[1] = kHex[c & 15];
      } else {
        s[62 + i] = ' ';
        h[0] = h[1] = ' ';
      }
      h[2] = ' ';
    }
    for (int i = 7; i >= 0; --i) {
      s[i] = kHex[offset & 15];
      offset >>= 4;
    }
    s[8] = ':';
    s[9] = ' ';
    std::memcpy(s + 58, " |  ", 4);
  } else {
    for (int i = count - 1; i >= 0; --i) {
      unsigned char c = static_cast<unsigned char>(raw[i]);
      s[2 * i] = kHex[c >> 4];
      s[2 * i + 1] = kHex[c & 15];
    }
  }
}

int readPackedLine(Editor& ed, Line*& out) {
  Transfer& t = xf(ed);
  const int chunk = t.packing;
  char raw[256];
  int count = 0;
  while (count < chunk) {
    if (t.remaining <= 0) {
      if (t.remaining < 0) break;
      int r = readFileBlock(ed);
      if (r < 0) return -1;
      if (r == 0) break;
    }
    int n = chunk - count < t.remaining ? chunk - count : t.remaining;
    std::memcpy(raw + count, t.rd + t.cursor, n);
    count += n;
    t.cursor += n;
    t.remaining -= n;
  }
  if (count == 0) return 0;
  int64_t consumed = t.startOffset + t.total - (t.remaining > 0 ? t.remaining : 0);
  int64_t offset = (consumed - 1) & ~int64_t{15};
  char text[512];
  formatPacked(text, raw, count, chunk, offset);
  Line* lp = lineFromBytes({text, static_cast<size_t>(chunk == 16 ? 78 : 2 * count)});
  if (!lp) return reportOutOfMemory(ed) - 1;
  out = lp;
  return 1;
}

void endSealedRead(Transfer& t) {
  t.sealIn.reset();
  t.sealReading = false;
}

// Reads up to n bytes, fewer only at the end of the file; -1 on error.
ptrdiff_t readFully(Transfer& t, unsigned char* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    ssize_t r = ::read(t.fd, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      t.error = errno;
      return -1;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<ptrdiff_t>(done);
}

// Looks at the start of a crypt buffer's file: a sealed file's header and
// first chunk are checked here, so a wrong key fails before any line is
// made; the first bytes of a legacy one stay in the read-ahead.
int beginDecipher(Editor& ed, Transfer& t, Buffer& bp, unsigned flags, const std::string& name) {
  auto* io = reinterpret_cast<unsigned char*>(t.io.data());
  size_t have = t.ioUsed;  // looked at already
  ptrdiff_t got = readFully(t, io + have, kSealHeaderSize - have);
  if (got < 0) return reportReadError(ed, t.error) - 1;
  size_t peeked = have + static_cast<size_t>(got);
  t.ioStart = 0;
  t.ioUsed = peeked;
  const bool insert = flags & RF_INSERT;
  std::string_view first(t.io.data(), peeked);
  if (!claimsSealedFormat(first)) {
    if (!insert && peeked > 0) bp.cryptFormat = CRYPT_FORMAT_LEGACY;
    return 1;
  }
  SealHeader h;
  SealStatus headerStatus = parseSealHeader(first, h);
  // Kept by the reader for every chunk: the looked-at bytes first, then the file.
  auto source = [&t, io, peeked, served = size_t{0}](unsigned char* p, size_t n) mutable -> ptrdiff_t {
    size_t k = std::min(n, peeked - served);
    std::memcpy(p, io + served, k);
    served += k;
    if (k == n) return static_cast<ptrdiff_t>(k);
    ptrdiff_t more = readFully(t, p + k, n - k);
    return more < 0 ? -1 : static_cast<ptrdiff_t>(k) + more;
  };
  SealStatus s = t.sealIn.begin(bp.cryptKey.view(), bp.sealKey, std::move(source));
  t.ioStart = t.ioUsed = 0;
  switch (s) {
    case SealStatus::Ok:
      t.sealReading = true;
      t.cipherOn = false;
      if (!insert) bp.cryptFormat = CRYPT_FORMAT_SEALED;
      return 1;
    case SealStatus::WrongKeyOrDamaged:
      // The next try asks again (an insert keeps the buffer's own key).
      if (!insert) forgetBufferKey(bp);
      return mlWrite(ed, ML_ERROR, kWrongKey) - 1;
    case SealStatus::BadVersion: {
      int version = headerStatus == SealStatus::BadVersion ? h.version : 0;
      return mlWrite(ed, ML_ERROR, "[%s: encryption format version %d is not known]", name.c_str(), version) - 1;
    }
    case SealStatus::BadHeader:
      return mlWrite(ed, ML_ERROR, "[%s: damaged encryption header]", name.c_str()) - 1;
    case SealStatus::OutOfMemory:
      return mlWrite(ed, ML_ERROR, "[Not enough memory to derive the file key]") - 1;
    case SealStatus::ReadError:
      break;
  }
  return reportReadError(ed, t.error) - 1;
}

// A file read without a key that is a sealed file: the key is asked for,
// rather than showing the sealed bytes (and saving them mangled later).
// 1 to read on (deciphered or, with an empty key, as it is), -1 when refused.
int askKeyForSealedFile(Editor& ed, Transfer& t, Buffer& bp) {
  constexpr std::string_view kMark("JOTCRYPT\x01", 9);
  ptrdiff_t got = readFully(t, reinterpret_cast<unsigned char*>(t.io.data()), kMark.size());
  if (got < 0) return reportReadError(ed, t.error) - 1;
  t.ioStart = 0;
  t.ioUsed = static_cast<size_t>(got);
  if (std::string_view(t.io.data(), t.ioUsed) != kMark) return 1;
  bp.modes.set(Mode::Crypt);
  int r = keyCipherForBuffer(ed, bp, t.cipher);
  if (r <= 0) {
    bp.modes.clear(Mode::Crypt);
    return -1;
  }
  t.cipherOn = bp.hasMode(Mode::Crypt);
  return 1;
}

// Standard input may be a file or a stream from another program; of the
// devices only /dev/null, which ends at once.
bool streamReadable(const struct stat& st) {
  if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return true;
  struct stat null;
  return S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == st.st_rdev;
}

int refuseToRead(Editor& ed, std::string_view name, mode_t mode) {
  xf(ed).remaining = -1;
  if (S_ISDIR(mode)) return mlWrite(ed, ML_ERROR, "[%s: %s]", std::string(name).c_str(), std::strerror(EISDIR)) - 2;
  return refuseSpecialFile(ed, name, mode) - 2;
}

}  // namespace

int openFileRead(Editor& ed, const std::string& name, unsigned flags, Buffer* bp) {
  Transfer& t = xf(ed);
  t.remaining = 0;
  t.cursor = 0;
  t.total = 0;
  t.startOffset = 0;
  t.detected = 0;
  t.crLines = t.lfLines = 0;
  t.error = 0;
  t.ioUsed = t.ioStart = 0;
  endSealedRead(t);
  t.sealFailed = false;
  if (bp) {
    t.detect = bp->hasMode(Mode::Auto);
    t.packing = bp->hasMode(Mode::Binary) ? 16 : bp->hasMode(Mode::Rbin) ? 256 : 0;
    t.cipherOn = bp->hasMode(Mode::Crypt);
    if (t.cipherOn) {
      int r = keyCipherForBuffer(ed, *bp, t.cipher);
      if (r <= 0) return r < 0 ? r : -1;
      t.cipherOn = bp->hasMode(Mode::Crypt);
    }
  } else {
    t.detect = true;
    t.packing = 0;
    t.cipherOn = (flags & RF_CRYPT) != 0;
  }
  if (t.packing) t.detect = false;
  // Inserted text takes the buffer's encoding; dumps are 8-bit text.
  t.detectUtf8 = bp && !(flags & RF_INSERT) && !t.packing && localeUsesUtf8(ed.platform);
  t.utf8.reset();
  if (isHttpName(name) || isFtpName(name))
    return mlWrite(ed, ML_ERROR | ML_PAUSE, "[No url support in this version]") - 1;
  // An empty name is standard input (the *stdin* buffer).
  bool fromStdin = name.empty();
  struct stat st {};
  if (fromStdin) {
    t.fd = ::dup(STDIN_FILENO);
  } else {
    // Looked at before opening: opening a FIFO waits for a writer, and
    // opening a device may do anything.
    if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuseToRead(ed, name, st.st_mode);
    t.fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  if (t.fd < 0) {
    t.error = errno;
    if (t.error != ENOENT)
      mlWrite(ed, ML_ERROR, "[%s: %s]", name.c_str(), std::strerror(t.error));
    else if (!(flags & RF_QUIET))
      mlWrite(ed, ML_NOTMACRO, "[%s: No such file]", name.c_str());
    return -2;
  }
  // What was opened is checked again, in case the name changed meanwhile.
  bool readable = ::fstat(t.fd, &st) == 0 && (fromStdin ? streamReadable(st) : S_ISREG(st.st_mode));
  if (!readable) {
    ::close(t.fd);
    t.fd = -1;
    return refuseToRead(ed, fromStdin ? "stdin" : name, st.st_mode);
  }
  if (!fromStdin) ::fcntl(t.fd, F_SETFL, ::fcntl(t.fd, F_GETFL) & ~O_NONBLOCK);
  if (kHasCry && bp && !t.cipherOn && !t.packing && !(flags & RF_INSERT) && askKeyForSealedFile(ed, t, *bp) < 0) {
    ::close(t.fd);
    t.fd = -1;
    return -1;
  }
  if (t.cipherOn && bp && beginDecipher(ed, t, *bp, flags, name) < 0) {
    ::close(t.fd);
    t.fd = -1;
    return -1;
  }
  return 1;
}

int readFileLine(Editor& ed, Line*& out) {
  Transfer& t = xf(ed);
  out = nullptr;
  if (t.packing) return readPackedLine(ed, out);
  Line* lp = nullptr;
  for (;;) {
    if (t.remaining <= 0) {
      int r = t.remaining < 0 ? 0 : readFileBlock(ed);
      if (r < 0) {
        if (lp) lineFree(lp);
        return -1;
      }
      if (r == 0) break;
    }
    char* p = t.rd + t.cursor;
    // The sentinel LF behind the block ends the search.
    char* e = static_cast<char*>(std::memchr(p, '\n', static_cast<size_t>(t.remaining) + 1));
    int n = static_cast<int>(e - p);
    bool ended = n < t.remaining;
    if (ended && !lp && n <= kMaxLineLength) {
      // The usual line, whole inside what was read: carved once, copied once.
      lp = lineFromBytesPacked({p, static_cast<size_t>(n)});
      if (!lp) return reportOutOfMemory(ed) - 1;
      t.cursor += n + 1;
      t.remaining -= n + 1;
      if (n > 0 && p[n - 1] == '\r')
        ++t.crLines;
      else
        ++t.lfLines;
      out = lp;
      return 1;
    }
    int room = kMaxLineLength - (lp ? lp->length : 0);
    if (n > room) {
      n = room;
      ended = false;
    }
    if (n > 0 || !lp) {
      if (!lineAppendBytes(lp, {p, static_cast<size_t>(n)})) {
        if (lp) lineFree(lp);
        return reportOutOfMemory(ed) - 1;
      }
    }
    t.cursor += n;
    t.remaining -= n;
    if (ended) {
      ++t.cursor;
      --t.remaining;
      if (lp->length > 0 && lp->text()[lp->length - 1] == '\r')
        ++t.crLines;
      else
        ++t.lfLines;
      // Cut across two reads: moved in with its neighbours.
      out = linePacked(lp);
      return 1;
    }
    if (lp->length > kReadCutLength) {
      lp->flags |= LINE_NO_EOL;
      out = lp;
      return 1;
    }
  }
  if (!lp) return 0;
  lp->flags |= LINE_NO_EOL;
  if (t.detect && lp->length == 1 && lp->text()[0] == 26) {
    lineFree(lp);
    t.detected |= 2;
    return 0;
  }
  out = lp;
  return 1;
}

int closeFileRead(Editor& ed, const std::string&, unsigned flags) {
  Transfer& t = xf(ed);
  endSealedRead(t);
  t.sealFailed = false;
  if (t.fd < 0) return 1;
  int r = ::close(t.fd);
  t.fd = -1;
  if (r != 0 && !(flags & RF_QUIET)) return mlWrite(ed, ML_ERROR | ML_PAUSE, "Error closing file") - 1;
  return 1;
}

int readFileLines(Editor& ed, const std::string& name, unsigned flags, Buffer* bp, Line* before, int32_t beforeNo,
                  int64_t offset, int64_t length, int32_t* count) {
  if (count) *count = 0;
  int r = openFileRead(ed, name, flags, bp);
  if (r <= 0) return -1;
  Transfer& t = xf(ed);
  if (length > 0) {
    if (offset < 0) {
      struct stat st;
      int64_t size = ::fstat(t.fd, &st) == 0 ? st.st_size : 0;
      if (t.sealReading) size = static_cast<int64_t>(SealReader::textSize(static_cast<uint64_t>(size)));
      offset = size - length < 0 ? 0 : size - length;
    }
    if (t.packing) {
      int64_t cut = offset % t.packing;
      offset -= cut;
      length += cut;
    }
    if (t.sealReading) {
      // A sealed file's offsets are those of its text: the text before is opened and passed over.
      int64_t skipped = 0;
      while (skipped < offset) {
        if (t.ioStart == t.ioUsed && (fillFromSeal(ed, t) < 0 || t.ioUsed == 0)) break;
        size_t k = static_cast<size_t>(std::min<int64_t>(offset - skipped, static_cast<int64_t>(t.ioUsed - t.ioStart)));
        t.ioStart += k;
        skipped += static_cast<int64_t>(k);
      }
      offset = skipped;
    } else if (::lseek(t.fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
      offset = 0;
    } else {
      t.ioUsed = t.ioStart = 0;  // what was looked at before the seek
    }
    t.startOffset = offset;
  }
  int result = 1;
  LineRun run;
  try {
    for (;;) {
      Line* lp = nullptr;
      int lr = readFileLine(ed, lp);
      if (lr < 0) {
        result = -1;
        break;
      }
      if (lr == 0) break;
      run.append(lp);
      if (++ed.files.lineCounter % 100 == 0 && pollAbort(ed)) {
        mlWrite(ed, ML_ERROR, "[Aborted]");
        result = -1;
        break;
      }
      if (length > 0 && t.total - (t.remaining > 0 ? t.remaining : 0) >= length) break;
    }
  } catch (const std::bad_alloc&) {
    // The lines read so far stay; the file is closed as after any failure.
    reportOutOfMemory(ed);
    result = -1;
  }
  if (t.sealFailed) {
    // Damage found part way: none of the file's text stays.
    result = -1;
    run.clear();
    if (bp && !(flags & RF_INSERT)) forgetBufferKey(*bp);
  }
  int64_t consumed = t.startOffset + t.total - (t.remaining > 0 ? t.remaining : 0);
  if (closeFileRead(ed, name, flags) < 0) result = -1;
  bool allCrlf = t.crLines > 0 && t.lfLines == 0;
  int32_t n = run.count();
  if (bp) {
    if (!(flags & RF_INSERT)) {
      // Pure ASCII counts: it reads the same either way, and what is typed
      // into it later should go in as the terminal sends it.
      if (t.detectUtf8) t.utf8.finish();
      bp->encoding = t.detectUtf8 && t.utf8.valid() ? TextEncoding::Utf8 : TextEncoding::Byte8;
    }
    if (!(flags & RF_INSERT) && bp->hasMode(Mode::Auto) && n > 0) {
      bp->modes.set(Mode::Crlf, allCrlf && !t.packing);
      bp->modes.set(Mode::Ctrlz, (t.detected & 2) && !t.packing);
    }
  }
  // A CR before each LF is taken as the line end only when every line has
  // one (or line ends are not detected), so mixed files come back unchanged.
  bool strip = !t.detect ? t.crLines > 0 : allCrlf && (!(flags & RF_INSERT) || !bp || bp->hasMode(Mode::Crlf));
  if (strip && !t.packing) {
    for (Line* lp = run.first(); lp; lp = lp == run.last() ? nullptr : lp->next) {
      if ((lp->flags & LINE_NO_EOL) || lp->length == 0 || lp->text()[lp->length - 1] != '\r') continue;
      lineTruncate(lp, lp->length - 1);
    }
  }
  if (bp) spliceIn(ed, *bp, before, beforeNo, run, flags & RF_INSERT ? SPLICE_UNDO : 0);
  if (t.crLines > 0) t.detected |= 1;
  if (length > 0)
    setVariable(ed, "$result", mlFormat("|%d|%d|", static_cast<int>(t.startOffset), static_cast<int>(consumed)));
  if (count) *count = n;
  return result;
}

// ---- writing ----

namespace {

bool writeAll(int fd, const char* p, size_t n, int& err) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (w == 0) {
      err = ENOSPC;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

void syncDirectory(const std::string& file) {
  std::string dir = file.substr(0, file.rfind('/') + 1);
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// Chooses the buffer's format and, for the sealed one, has the key and
// the header ready before anything on disk changes: a failure leaves the
// file alone and never falls back to the legacy cipher.
int beginSeal(Editor& ed, Transfer& t, Buffer& bp, const std::string* name, unsigned flags) {
  int format = bp.cryptFormat ? bp.cryptFormat : ed.settings.file.cryptFormat;
  if (format != CRYPT_FORMAT_SEALED) return 1;
  if (name && (flags & WF_APPEND) && ed.platform.fileStatus().status(*name, true).size > 0)
    return mlWrite(ed, ML_ERROR, "[Cannot append to encrypted file %s]", name->c_str()) - 3;
  SealCost cost = sealCostForLevel(ed.settings.file.cryptCost);
  SealKey& key = bp.sealKey;
  // The key of the file as read (or last saved) serves again unless the
  // setting asks for more: a file's costs are never lowered silently.
  bool reuse = !key.key.empty() && key.opsLimit >= cost.opsLimit && key.memLimit >= cost.memLimit;
  if (!reuse && newSealKey(bp.cryptKey.view(), cost, key) != SealStatus::Ok)
    return mlWrite(ed, ML_ERROR, "[Not enough memory to derive the file key]") - 1;
  if (!t.sealer.start(key, t.sealOut)) return reportOutOfMemory(ed) - 1;
  t.sealing = true;
  t.cipherOn = false;
  return 1;
}

void ignoreFileSizeSignal() {
  static bool done = false;
  if (!done) {
    std::signal(SIGXFSZ, SIG_IGN);
    done = true;
  }
}

int reportName(Editor& ed, const std::string& name, int err) {
  return mlWrite(ed, ML_ERROR, "[%s: %s]", name.c_str(), std::strerror(err));
}

// The number of names the file has besides `name` and the editor's own backup.
uint64_t otherLinks(Editor& ed, const FileInfo& st, const std::string& backup) {
  if (st.nlink <= 1) return 0;
  uint64_t n = st.nlink - 1;
  if (!backup.empty() && ed.platform.fileStatus().status(backup, false).sameFile(st)) --n;
  return n;
}

// Opens the sink that a side file (auto-save) is written through: always a
// new temporary renamed onto the side file's own name.
int openSideSink(Editor& ed, Transfer& t, const std::string& name, const FileInfo& lst, Buffer* bp) {
  FileStatus& files = ed.platform.fileStatus();
  bool replaceable = !lst.exists() || lst.isRegular() || lst.isLink();
  if (!replaceable || (lst.exists() && lst.uid != files.userId())) return -1;
  // Never more readable than the file it protects.
  unsigned base = bp && bp->fileMode ? bp->fileMode : 0600;
  t.mode = static_cast<mode_t>((base & 0400) | 0200);
  t.uid = static_cast<uid_t>(-1);
  t.gid = static_cast<gid_t>(-1);
  t.target = name;
  t.fd = createTemporary(name, t.temp);
  if (t.fd < 0) {
    t.error = errno;
    return -1;
  }
  t.sink = Sink::Rename;
  return 1;
}

// A file with other names keeps its inode: the new text waits whole and
// synced in a side file, then is copied over the file.
void openInPlaceSink(Editor& ed, Transfer& t) {
  t.sink = Sink::InPlace;
  t.staging = stagingPlace(ed, t.target);
  if (!t.staging.empty()) t.fd = createTemporary(t.staging, t.temp);
  if (t.fd < 0) t.staging.clear();
}

}  // namespace

int resolveLinks(Editor& ed, const std::string& name, std::string& out) {
  FileStatus& files = ed.platform.fileStatus();
  std::string cur = name;
  for (int hops = 0; hops < 40; ++hops) {
    if (!files.status(cur, false).isLink()) {
      out = cur;
      return 0;
    }
    std::optional<std::string> text = files.readLink(cur);
    if (!text) return errno ? errno : EINVAL;
    cur = !text->empty() && (*text)[0] == '/' ? *text : cur.substr(0, cur.rfind('/') + 1) + *text;
  }
  return ELOOP;
}

int openFileWrite(Editor& ed, const std::string* name, unsigned flags, Buffer* bp) {
  Transfer& t = xf(ed);
  ignoreFileSizeSignal();
  t.writeFailed = false;
  t.error = 0;
  t.used = 0;
  t.newFile = false;
  t.sink = Sink::None;
  t.fd = -1;
  t.memory.clear();
  t.temp.clear();
  t.staging.clear();
  t.ioUsed = t.ioStart = 0;
  t.sealing = false;
  t.sealer.reset();
  t.sealOut.clear();
  t.cipherOn = bp ? bp->hasMode(Mode::Crypt) : (flags & WF_CRYPT) != 0;
  if (bp && t.cipherOn) {
    int r = keyCipherForBuffer(ed, *bp, t.cipher);
    if (r <= 0) return 0;
    t.cipherOn = bp->hasMode(Mode::Crypt);
    if (t.cipherOn && (flags & WF_WRITE)) {
      r = beginSeal(ed, t, *bp, name, flags);
      if (r <= 0) return r;
    }
  }
  if (name && isFtpName(*name)) return mlWrite(ed, ML_ERROR | ML_PAUSE, "[No url support in this version]") - 1;
  FileStatus& files = ed.platform.fileStatus();
  const bool side = flags & WF_AUTOSAVE;
  const bool writing = (flags & WF_WRITE) && !(flags & WF_DELETE);
  FileInfo lst = name ? files.status(*name, false) : FileInfo{};
  // The text goes to the end of a chain of links (never replacing a link);
  // a side file is never written through one.
  std::string target = name ? *name : std::string();
  if (name && writing && !side && lst.isLink()) {
    // Became a link after the user was asked: not followed unasked.
    if (bp && *name == bp->fileName && !bp->fileNameWasLink) {
      t.error = ELOOP;
      return mlWrite(ed, ML_ERROR, "[Cannot open file \"%s\" for writing]", name->c_str()) - 3;
    }
    if (int err = resolveLinks(ed, *name, target)) {
      t.error = err;
      return reportName(ed, *name, err) - 3;
    }
  }
  FileInfo st = !name ? FileInfo{} : side || !writing ? lst : files.status(target, false);
  bool exists = st.exists();
  // Refused before any backup step: a directory has no "name~" to make.
  if (writing && st.isDirectory()) {
    t.error = EISDIR;
    return reportName(ed, *name, EISDIR) - 3;
  }
  t.newFile = name && !exists;
  std::string backup;
  if (exists && writing && !side && (flags & WF_BACKUP)) {
    backup = makeBackup(ed, *name, st.nlink > 1 || lst.isLink(), st);
    st = files.status(target, false);  // the backup step may have added a name
    exists = st.exists();
  }
  if (lst.exists() && (flags & WF_DELETE)) {
    int r = lst.isDirectory() ? ::rmdir(name->c_str()) : ::unlink(name->c_str());
    if (r != 0) {
      t.error = errno;
      mlWrite(ed, ML_ERROR | ML_NOTMACRO, "[Failed to delete file \"%s\"]", name->c_str());
      return -5;
    }
  }
  if (!(flags & WF_WRITE)) {
    if ((flags & WF_MKDIR) && name) {
      if (::mkdir(name->c_str(), 0777) != 0) {
        t.error = errno;
        return mlWrite(ed, ML_ERROR, "[Failed to create directory \"%s\"]", name->c_str()) - 4;
      }
      markFileListStale(ed);
    }
    return 1;
  }
  auto cannotOpen = [&]() { return mlWrite(ed, ML_ERROR, "[Cannot open file \"%s\" for writing]", name->c_str()) - 3; };
  if (!name) {
    t.sink = Sink::Stdout;
    t.fd = STDOUT_FILENO;
  } else if (side) {
    if (openSideSink(ed, t, *name, lst, bp) < 0) return cannotOpen();
  } else {
    t.target = target;
    if (exists && !files.canWrite(target)) {
      t.error = EACCES;
      return cannotOpen();
    }
    mode_t newMode = bp ? bp->fileMode : ed.settings.globalFmod;
    if (newMode == 0) newMode = 0644;
    t.mode = exists ? static_cast<mode_t>(st.mode & 07777) : newMode;
    t.uid = exists ? static_cast<uid_t>(st.uid) : static_cast<uid_t>(-1);
    t.gid = exists ? static_cast<gid_t>(st.gid) : static_cast<gid_t>(-1);
    if (flags & WF_APPEND) {
      t.sink = Sink::Direct;
      t.fd = ::open(t.target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, t.mode);
      if (t.fd < 0) {
        t.error = errno;
        return cannotOpen();
      }
    } else if (exists && otherLinks(ed, st, backup) > 0) {
      openInPlaceSink(ed, t);
    } else if ((t.fd = createTemporary(t.target, t.temp)) >= 0) {
      t.sink = Sink::Rename;
    } else if (exists) {
      // The directory takes no new file, but the file itself may be rewritten.
      openInPlaceSink(ed, t);
    } else {
      t.error = errno;
      return cannotOpen();
    }
  }
  mlWrite(ed, ML_CURSOR | ML_NOTMACRO, "[%sriting %s]", side ? "Auto-w" : "W", name ? name->c_str() : "stdout");
  bool packed = bp && (bp->hasMode(Mode::Binary) || bp->hasMode(Mode::Rbin));
  t.packing = !bp ? 0 : bp->hasMode(Mode::Binary) ? 16 : bp->hasMode(Mode::Rbin) ? 256 : 0;
  bool autoOn = bp && bp->hasMode(Mode::Auto);
  t.ctrlz = bp && !packed && !(autoOn && !bp->hasMode(Mode::Ctrlz));
  t.cr = bp && !packed && !(autoOn && !bp->hasMode(Mode::Crlf));
  if (t.newFile) markFileListStale(ed);
  return 1;
}

namespace {

bool stageOutput(Transfer& t, const char* p, size_t n) {
  if (t.ioUsed + n > t.io.size()) {
    if (!writeAll(t.fd, t.io.data(), t.ioUsed, t.error)) return false;
    t.ioUsed = 0;
  }
  // A sealed chunk is bigger than the staging buffer.
  if (n > t.io.size()) return writeAll(t.fd, p, n, t.error);
  std::memcpy(t.io.data() + t.ioUsed, p, n);
  t.ioUsed += n;
  return true;
}

// Sends bytes on their way to the file.
bool emitOutput(Transfer& t, const char* p, size_t n) {
  // In place with nowhere to stage: the text waits in memory.
  if (t.sink == Sink::InPlace && t.fd < 0) {
    t.memory.append(p, n);
    return true;
  }
  return stageOutput(t, p, n);
}

bool drainOutput(Transfer& t) {
  if (t.fd < 0 || t.ioUsed == 0) return true;
  bool ok = writeAll(t.fd, t.io.data(), t.ioUsed, t.error);
  t.ioUsed = 0;
  return ok;
}

}  // namespace

int flushFileBlock(Editor& ed) {
  Transfer& t = xf(ed);
  if (t.writeFailed || t.used == 0) {
    t.used = 0;
    return t.writeFailed ? -1 : 1;
  }
  if (t.cipherOn) cipherApply(t.cipher, t.block, static_cast<size_t>(t.used));
  bool ok;
  if (t.sealing) {
    t.sealer.push(t.block, static_cast<size_t>(t.used), t.sealOut);
    ok = emitOutput(t, t.sealOut.data(), t.sealOut.size());
    t.sealOut.clear();
  } else {
    ok = emitOutput(t, t.block, static_cast<size_t>(t.used));
  }
  t.used = 0;
  if (!ok) {
    t.writeFailed = true;
    return mlWrite(ed, ML_ERROR, "[Write failed - %d]", t.error) - 1;
  }
  return 1;
}

namespace {

inline int putBytes(Editor& ed, const char* p, int n) {
  Transfer& t = xf(ed);
  while (n > 0) {
    int room = kBlockSize - t.used;
    int k = n < room ? n : room;
    std::memcpy(t.block + t.used, p, static_cast<size_t>(k));
    t.used += k;
    p += k;
    n -= k;
    if (t.used == kBlockSize && flushFileBlock(ed) < 0) return -1;
  }
  return 1;
}

int writePacked(Editor& ed, const char* s, int len) {
  Transfer& t = xf(ed);
  char out[300];
  int n = 0;
  int i = 0;
  if (t.packing == 16) {
    const char* colon = static_cast<const char*>(std::memchr(s, ':', static_cast<size_t>(len)));
    if (!colon) return 1;
    i = static_cast<int>(colon - s) + 1;
    for (;;) {
      while (i < len && s[i] == ' ') ++i;
      if (i >= len || s[i] == '|') break;
      int hi = hexValue(s[i]), lo = i + 1 < len ? hexValue(s[i + 1]) : -1;
      if (hi < 0 || lo < 0 || n >= 256) {
        t.writeFailed = true;
        return mlWrite(ed, ML_ERROR | ML_PAUSE, "Binary format error") - 1;
      }
      out[n++] = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    return putBytes(ed, out, n);
  }
  while (i < len) {
    int hi = hexValue(s[i]), lo = i + 1 < len ? hexValue(s[i + 1]) : -1;
    if (hi < 0 || lo < 0) {
      t.writeFailed = true;
      return mlWrite(ed, ML_ERROR | ML_PAUSE, "[rbin format error]") - 1;
    }
    out[n++] = static_cast<char>(hi * 16 + lo);
    i += 2;
    if (n == 256) {
      if (putBytes(ed, out, n) < 0) return -1;
      n = 0;
    }
  }
  return putBytes(ed, out, n);
}

}  // namespace

int writeFileLine(Editor& ed, const char* text, int length, bool withLineEnd) {
  Transfer& t = xf(ed);
  if (t.writeFailed) return -1;
  if (t.packing) return writePacked(ed, text, length);
  if (putBytes(ed, text, length) < 0) return -1;
  if (!withLineEnd) return 1;
  return putBytes(ed, t.cr ? "\r\n" : "\n", t.cr ? 2 : 1);
}

namespace {

// chown first: changing the owner clears the set-uid and set-gid bits,
// which the chmod that follows then restores.
int keepOwnerAndMode(const Transfer& t) {
  mode_t mode = t.mode;
  if (t.uid != static_cast<uid_t>(-1) && ::fchown(t.fd, t.uid, t.gid) != 0) {
    // The owner could not be kept: its set-uid bit is not ours to give.
    mode &= ~static_cast<mode_t>(S_ISUID);
    // Keeping the group may be allowed where the owner is not.
    if (::fchown(t.fd, static_cast<uid_t>(-1), t.gid) != 0) mode &= 0700;
  }
  return ::fchmod(t.fd, mode) == 0 ? 0 : errno;
}

// Copies the new text (the staging file, or memory) over the file itself.
// The space is reserved before the old text is touched, so a full disk or a
// size limit fails while the file is still whole.
int copyOverTarget(Transfer& t) {
  int fd = ::open(t.target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  struct stat st;
  off_t oldSize = ::fstat(fd, &st) == 0 ? st.st_size : 0;
  off_t newSize = t.fd >= 0 ? ::lseek(t.fd, 0, SEEK_END) : static_cast<off_t>(t.memory.size());
  if (newSize < 0) err = errno;
  if (!err && newSize > oldSize) {
    int r = ::posix_fallocate(fd, 0, newSize);
    if (r != 0 && r != EOPNOTSUPP && r != EINVAL) err = r;
  }
  auto& buf = t.io;
  for (off_t off = 0; !err && off < newSize;) {
    size_t want = static_cast<size_t>(std::min<off_t>(newSize - off, static_cast<off_t>(buf.size())));
    const char* p = t.memory.data() + off;
    if (t.fd >= 0) {
      ssize_t got = ::pread(t.fd, buf.data(), want, off);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        err = got < 0 ? errno : EIO;
        break;
      }
      want = static_cast<size_t>(got);
      p = buf.data();
    }
    ssize_t w = ::pwrite(fd, p, want, off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0)
      err = w < 0 ? errno : ENOSPC;
    else
      off += w;
  }
  if (!err && ::ftruncate(fd, newSize) != 0) err = errno;
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  return err;
}

}  // namespace

int closeFileWrite(Editor& ed, unsigned, Buffer*) {
  Transfer& t = xf(ed);
  if (!t.writeFailed && t.ctrlz) putBytes(ed, "\x1a", 1);
  if (!t.writeFailed) flushFileBlock(ed);
  if (!t.writeFailed && t.sealing) {
    t.sealer.finish(t.sealOut);
    if (!emitOutput(t, t.sealOut.data(), t.sealOut.size())) {
      t.writeFailed = true;
      mlWrite(ed, ML_ERROR, "[Write failed - %d]", t.error);
    }
  }
  t.sealer.reset();
  t.sealOut.clear();
  t.sealing = false;
  if (!t.writeFailed && !drainOutput(t)) {
    t.writeFailed = true;
    mlWrite(ed, ML_ERROR, "[Write failed - %d]", t.error);
  }
  t.ioUsed = 0;
  bool ok = !t.writeFailed;
  auto fail = [&](int err) {
    if (ok) mlWrite(ed, ML_ERROR | ML_PAUSE, "[Error closing file - %d]", err);
    ok = false;
  };
  switch (t.sink) {
    case Sink::Stdout:
    case Sink::None:
      break;
    case Sink::Direct:
      if (ok && ::fsync(t.fd) != 0 && errno != EINVAL) fail(errno);
      if (::close(t.fd) != 0) fail(errno);
      break;
    case Sink::Rename:
      if (ok) {
        if (int err = keepOwnerAndMode(t)) fail(err);
        if (ok && ::fsync(t.fd) != 0) fail(errno);
      }
      if (::close(t.fd) != 0) fail(errno);
      if (ok && ::rename(t.temp.c_str(), t.target.c_str()) != 0) fail(errno);
      if (ok)
        syncDirectory(t.target);
      else
        ::unlink(t.temp.c_str());
      t.temp.clear();
      break;
    case Sink::InPlace: {
      // The new text is whole and synced under the staging name before the
      // file is touched; if the copy is cut short it is still there.
      if (ok && t.fd >= 0 && ::fsync(t.fd) != 0) fail(errno);
      if (ok && t.fd >= 0 && ::rename(t.temp.c_str(), t.staging.c_str()) != 0) t.staging = t.temp;
      const bool whole = ok;
      if (ok) {
        if (int err = copyOverTarget(t)) {
          t.error = err;
          mlWrite(ed, ML_ERROR, "[Write failed - %d]", err);
          ok = false;
        }
      }
      if (t.fd >= 0) {
        ::close(t.fd);
        // A copy cut short keeps the staging file: it is the auto-save file.
        if (ok)
          ::unlink(t.staging.c_str());
        else if (!whole)
          ::unlink(t.temp.c_str());
      }
      t.temp.clear();
      std::string().swap(t.memory);
      break;
    }
  }
  t.fd = -1;
  t.sink = Sink::None;
  return ok ? 1 : -1;
}

int writeBufferFile(Editor& ed, const std::string* name, unsigned flags, Buffer& bp) {
  int r = openFileWrite(ed, name, flags | WF_WRITE, &bp);
  if (r <= 0) return r;
  int32_t written = 0, skipped = 0;
  // Typing into an empty buffer makes a line with an end; emptied again, the
  // buffer stands for an empty file, not for that line end.
  bool emptyAgain = (bp.state & BUF_END_IMPLIED) && bp.lineCount == 1 && bp.firstLine()->length == 0;
  // The hidden lines of a narrowed buffer are written in their places too.
  bool stop = false;
  auto writeLine = [&](const Line* lp) {
    if (stop) return;
    if (lp->flags & LINE_NARROW_MARKER) {
      ++skipped;
      return;
    }
    if (writeFileLine(ed, lp->text(), lp->length, !(lp->flags & LINE_NO_EOL) && !emptyAgain) < 0) {
      stop = true;
      return;
    }
    ++written;
    if (++ed.files.lineCounter % 100 == 0 && (flags & WF_AUTOSAVE) && pollAbort(ed)) {
      xf(ed).writeFailed = true;
      mlWrite(ed, ML_ERROR, "[Aborted]");
      stop = true;
    }
  };
  if (bp.narrows && !(flags & WF_KEEP_NARROW))
    forEachWholeLine(bp, writeLine);
  else
    for (Line* lp = bp.firstLine(); lp != bp.head && !stop; lp = lp->next) writeLine(lp);
  bool newFile = xf(ed).newFile;
  if (closeFileWrite(ed, flags, &bp) < 0) return -1;
  if (flags & WF_AUTOSAVE) return 1;
  // The lines written (narrowed-out ones too, markers not), counted with the
  // ring's end line as the message always has.
  int32_t reported = written + 1;
  if (newFile)
    mlWrite(ed, ML_NOTMACRO, "[New file %s, Wrote %d lines]", name ? name->c_str() : "", reported);
  else
    mlWrite(ed, ML_NOTMACRO, "[Wrote %d lines]", reported);
  return 1;
}

void abandonFileTransfer(Editor& ed) {
  Transfer& t = xf(ed);
  if (t.sink == Sink::Rename && !t.temp.empty()) ::unlink(t.temp.c_str());
  if (t.fd >= 0 && t.sink != Sink::Stdout) ::close(t.fd);
  t.fd = -1;
  t.sink = Sink::None;
  t.temp.clear();
  std::string().swap(t.memory);
  t.used = 0;
  t.ioUsed = t.ioStart = 0;
}

int copyFile(Editor& ed, const std::string& from, const std::string* to, unsigned flags, int attributes) {
  Transfer& t = xf(ed);
  if (!to) {
    if (flags & WF_MKDIR) return openFileWrite(ed, &from, WF_MKDIR, nullptr);
    if (flags & WF_DELETE) return openFileWrite(ed, &from, WF_DELETE, nullptr);
    return 1;
  }
  bool remote = isHttpName(from) || isFtpName(from) || isHttpName(*to) || isFtpName(*to);
  FileStatus& files = ed.platform.fileStatus();
  if (files.status(*to, false).exists()) {
    if (flags & WF_BACKUP) {
      std::string bak;
      makeSideName(ed, bak, *to, '~');
      if (foreignSideFile(ed, bak)) return -5;
      if (::rename(to->c_str(), bak.c_str()) != 0) {
        t.error = errno;
        return -5;
      }
    } else if (flags & WF_DELETE) {
      int r = openFileWrite(ed, to, WF_DELETE, nullptr);
      if (r < 0) return r;
    }
  }
  if ((flags & WF_DELETE) && !remote && ::rename(from.c_str(), to->c_str()) == 0) {
    markFileListStale(ed);
    return 1;
  }
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    t.error = errno;
    return -2;
  }
  FileInfo st = files.statusOf(in);
  unsigned mode = st.exists() ? (st.mode & 07777) : 0600;
  if (attributes >= 0) mode = static_cast<unsigned>(attributes) & 07777;
  ::close(in);
  int err = 0;
  if (!files.status(*to, true).exists()) markFileListStale(ed);
  if (!copyWholeFile(from, *to, mode, err)) {
    t.error = err;
    return -3;
  }
  if (flags & WF_DELETE) {
    if (::unlink(from.c_str()) != 0) {
      t.error = errno;
      return -5;
    }
  }
  return 1;
}

int makeSideName(Editor& ed, std::string& out, std::string_view name, char marker) {
  if (marker == '~')
    out = backupName(ed, std::string(name), 0);
  else
    out = std::string(name) + marker;
  return out == name ? 1 : 0;
}

bool lastWriteMadeNewFile(Editor& ed) { return xf(ed).newFile; }
int lastTransferErrno(Editor& ed) { return xf(ed).error; }
int64_t lastReadSize(Editor& ed) { return xf(ed).total; }

}  // namespace jo

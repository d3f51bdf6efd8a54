// Opens and saves a file in clear, in the legacy cipher and in the sealed
// format, each in a fresh editor as "jo -kKEY file" would; prints the
// median wall time of each and of one Argon2id key derivation alone.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.hh"
#include "core/editor.hh"
#include "file/cipher.hh"
#include "file/file_io.hh"
#include "file/file_names.hh"
#include "file/file_read.hh"
#include "file/file_state.hh"
#include "file/sealed_file.hh"
#include "piped_editor.hh"
#include "platform/virtual/virtual_terminal.hh"
#include "text/buffer_list.hh"

namespace {

using Clock = std::chrono::steady_clock;
// One passphrase serves for the encrypted inputs, the rows that open them, the in-memory run and
// the final check, so all of them must keep using this constant.
constexpr std::string_view kKey = "correct horse battery staple";

double ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Reads in binary mode so that the byte comparison at the end is exact. A file that cannot be
// opened yields an empty string, not an error.
std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Times {
  double open = 0, save = 0;
};

// One open and one save in a new editor; format 0 means no key.
bool openAndSave(const std::string& in, const std::string& out, int format, Times& t) {
  jo::VirtualTerminal term;
  jo::Editor ed(term);
  if (!jo::bench::startPiped(ed)) return false;
  // Format 0 leaves the setting as start-up made it, and the load below then goes without the
  // crypt flag.
  if (format) ed.settings.file.cryptFormat = format;
  // The clock starts after the editor is up, so start-up is in neither figure. The open span runs
  // until the buffer is shown in the window; the save span begins there.
  auto t0 = Clock::now();
  std::string name = jo::canonicalFileName(ed, in), target = jo::canonicalFileName(ed, out);
  ++ed.historyCounter;
  jo::FileLoad how;
  how.crypt = format != 0;
  if (jo::findFiles(ed, name, 1, how) <= 0) return false;
  jo::Buffer* bp = jo::lastFoundBuffer(ed);
  if (format) jo::storeBufferKey(ed, *bp, kKey);
  jo::showBuffer(ed, *ed.curWindow(), *bp);
  auto t1 = Clock::now();
  bp->modes.clear(jo::Mode::Backup);
  if (jo::writeBufferFile(ed, &target, 0, *bp) <= 0) return false;
  auto t2 = Clock::now();
  t.open = ms(t0, t1);
  t.save = ms(t1, t2);
  // A buffer without lines counts as a failure even though both times are already filled in, and
  // main then stops with status 1.
  return bp->lineCount > 0;
}

// Takes its argument by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values: of 4 sorted values it returns v[2], the third. The vector must
// not be empty.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: crypt_bench plain-file work-dir [runs]\n");
    return 2;
  }
  const std::string plain = argv[1], work = std::string(argv[2]) + "/";
  // atoi gives 0 for text that is no number; raising that to 1 keeps every vector handed to median
  // non-empty.
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
  const std::string original = slurp(plain);

  // The encrypted inputs, written by the editor itself.
  Times unused;
  const std::string legacy = work + "legacy.enc", sealed = work + "sealed.enc";
  // This pass in clear stops the program before any timing if the plain file cannot be opened or
  // the work directory cannot be written. Its times are dropped.
  if (!openAndSave(plain, work + "seed", 0, unused)) return 1;
  for (auto [format, file] : {std::pair{jo::CRYPT_FORMAT_LEGACY, legacy}, std::pair{jo::CRYPT_FORMAT_SEALED, sealed}}) {
    jo::VirtualTerminal term;
    jo::Editor ed(term);
    if (!jo::bench::startPiped(ed)) return 1;
    ed.settings.file.cryptFormat = format;
    ++ed.historyCounter;
    if (jo::findFiles(ed, jo::canonicalFileName(ed, plain), 1, jo::FileLoad{}) <= 0) return 1;
    jo::Buffer* bp = jo::lastFoundBuffer(ed);
    // The order differs from openAndSave: the plain file is found without the crypt flag and shown
    // before the key is stored, so the key is there only for the write that follows.
    jo::showBuffer(ed, *ed.curWindow(), *bp);
    jo::storeBufferKey(ed, *bp, kKey);
    std::string target = jo::canonicalFileName(ed, file);
    if (jo::writeBufferFile(ed, &target, 0, *bp) <= 0) return 1;
  }

  struct Row {
    const char* name;
    std::string in;
    int format;
    std::vector<double> open, save, total;
  };
  // The order matters twice. Each row writes the same "out" file, and the check after the loop
  // unseals what the last row left there, so sealed must stay last. The closing ratio also takes
  // clear as rows[0] and sealed as rows[2].
  std::vector<Row> rows = {{"clear", plain, 0, {}, {}, {}},
                           {"legacy cipher", legacy, jo::CRYPT_FORMAT_LEGACY, {}, {}, {}},
                           {"sealed", sealed, jo::CRYPT_FORMAT_SEALED, {}, {}, {}}};
  std::vector<double> derive, sealOnly, openOnly;
  // Derived once ahead of the loop, so that the timed sealing below contains no key derivation.
  jo::SealKey streamKey;
  if (jo::newSealKey(kKey, jo::sealCostForLevel(1), streamKey) != jo::SealStatus::Ok) return 1;
  for (int r = 0; r < runs; ++r) {
    // The cipher alone, in memory: what no editor work can take away.
    {
      std::string file;
      // Room is taken before the clock starts: the text, one kSealChunkExtra for each chunk begun,
      // and 64 bytes more. A text of 2.5 chunks counts 2 + 1 = 3 extras. Appending within that
      // room copies nothing already written.
      file.reserve(original.size() + (original.size() / jo::kSealChunkText + 1) * jo::kSealChunkExtra + 64);
      auto a = Clock::now();
      jo::SealWriter w;
      if (!w.start(streamKey, file)) return 1;
      for (size_t at = 0; at < original.size(); at += jo::kBlockSize)
        w.push(original.data() + at, std::min<size_t>(jo::kBlockSize, original.size() - at), file);
      w.finish(file);
      auto b = Clock::now();
      jo::SealReader rd;
      size_t at = 0;
      // Feeds the reader from memory. The offset is captured by reference, so each call goes on
      // where the last one stopped; near the end it hands over fewer bytes than asked, and 0 once
      // the file is used up.
      jo::SealStatus st = rd.begin(kKey, streamKey, [&](unsigned char* p, size_t n) {
        size_t k = std::min(n, file.size() - at);
        std::memcpy(p, file.data() + at, k);
        at += k;
        return static_cast<ptrdiff_t>(k);
      });
      std::string piece(jo::kSealChunkText, '\0');
      size_t total = 0;
      // The starting n of 1 only lets the loop begin; next then sets it to the length of each
      // piece. A length of 0 adds nothing and ends the loop. Pieces overwrite one another, so only
      // their total length is compared with the original.
      for (size_t n = 1; st == jo::SealStatus::Ok && n > 0; total += n) st = rd.next(piece.data(), n);
      auto c = Clock::now();
      if (st != jo::SealStatus::Ok || total != original.size()) return 1;
      sealOnly.push_back(ms(a, b));
      openOnly.push_back(ms(b, c));
    }
    // Alternating, so that load from elsewhere falls on every row alike.
    for (Row& row : rows) {
      Times t;
      if (!openAndSave(row.in, work + "out", row.format, t)) return 1;
      row.open.push_back(t.open);
      row.save.push_back(t.save);
      row.total.push_back(t.open + t.save);
    }
    // A new key at the same cost level as streamKey, timed by itself in every run, gives the
    // figure that is subtracted from the sealed total at the end.
    jo::SealKey key;
    auto a = Clock::now();
    if (jo::newSealKey(kKey, jo::sealCostForLevel(1), key) != jo::SealStatus::Ok) return 1;
    derive.push_back(ms(a, Clock::now()));
  }
  // What was saved last (sealed) holds the original text.
  std::string back;
  if (jo::unsealText(kKey, slurp(work + "out"), back) != jo::SealStatus::Ok || back != original) {
    std::fprintf(stderr, "the sealed file does not give the original back\n");
    return 1;
  }
  std::printf("%zu bytes, %d runs, medians\n", original.size(), runs);
  for (const Row& row : rows)
    std::printf("%-14s open %7.1f ms  save %7.1f ms  total %7.1f ms\n", row.name, median(row.open), median(row.save),
                median(row.total));
  double argon = median(derive);
  double clear = median(rows[0].total), sealedTotal = median(rows[2].total);
  std::printf("Argon2id (2 passes, 64 MiB) %.1f ms\n", argon);
  std::printf("secret stream alone, in memory: seal %.1f ms, open %.1f ms\n", median(sealOnly), median(openOnly));
  // With a sealed total of 160 ms, a derivation of 100 ms and a clear total of 50 ms this prints
  // (160 - 100) / 50 = 1.20.
  std::printf("sealed minus one derivation = %.2f x clear\n", (sealedTotal - argon) / clear);
  return 0;
}

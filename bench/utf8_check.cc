// The UTF-8 check of a file being read, alone: the bytes of the file that
// JO_PAGE_FILE names fed in the reader's 256 KB pieces, sixteen bytes at a
// time and one at a time (bench/utf8_open.sh runs it).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "file/encoding_detect.hh"

namespace {

const std::string& fileBytes() {
  static const std::string bytes = [] {
    const char* file = std::getenv("JO_PAGE_FILE");
    std::ifstream in(file ? file : "", std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }();
  return bytes;
}

void Check(benchmark::State& state) {
  const std::string& s = fileBytes();
  if (s.empty()) {
    state.SkipWithError("JO_PAGE_FILE names no file");
    return;
  }
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  constexpr size_t kPiece = 256 * 1024;
  bool utf8 = false;
  for (auto _ : state) {
    jo::Utf8Detector d(state.range(0) != 0);
    d.reset();
    for (size_t at = 0; at < s.size(); at += kPiece) d.feed(p + at, std::min(kPiece, s.size() - at));
    utf8 = d.finish();
    benchmark::DoNotOptimize(utf8);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s.size()));
  state.counters["utf8"] = utf8;
}
// 1: sixteen bytes at a time, 0: one at a time.
BENCHMARK(Check)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

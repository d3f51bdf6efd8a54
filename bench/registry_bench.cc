// Saves and reads back registries of 100,000 values in three shapes (one
// flat list, 100 groups of 1,000, leaves six levels down a tree of ten-way
// branches) through the registry file layer; prints the median time of each step and checks that
// the file read back saves to the same bytes.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.hh"
#include "core/editor.hh"
#include "core/registry.hh"
#include "piped_editor.hh"
#include "platform/virtual/virtual_terminal.hh"
#include "registry/registry_file.hh"

namespace {

using Clock = std::chrono::steady_clock;

std::string slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sorts its own copy and returns the middle value, the upper one for an even count; it needs at
// least one value.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void fill(jo::Registry& reg, jo::RegistryNode& top, const std::string& shape) {
  char name[64], value[64];
  for (int i = 0; i < 100000; ++i) {
    // The quotes and the backslash make the file layer carry characters that quoted text has to
    // treat specially. The largest product, 99999 * 7919 = 791892081, still fits an int.
    std::snprintf(value, sizeof value, "value %d with \"quotes\" and \\", i * 7919);
    if (shape == "flat") {
      std::snprintf(name, sizeof name, "node%06d", i);
    } else if (shape == "groups") {
      // Item 12345 becomes group012/item0345.
      std::snprintf(name, sizeof name, "group%03d/item%04d", i / 1000, i % 1000);
    } else {
      // Five levels of ten-way branches above the leaves.
      std::string path;
      // Digits are taken from the lowest up: 12345 gives /l5/l4/l3/l2/l1/n12345. Five digits tell
      // all 100,000 numbers apart, so no two leaves share a fifth-level branch and this shape has
      // far more nodes than leaves.
      for (int k = 0, x = i; k < 5; ++k, x /= 10) path += "/l" + std::to_string(x % 10);
      std::snprintf(name, sizeof name, "%s/n%d", path.c_str(), i);
    }
    reg.setValue(&top, name, value);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  jo::VirtualTerminal term;
  jo::Editor ed(term);
  if (!jo::bench::startPiped(ed)) return 1;
  char tmpl[] = "/tmp/jo-registry-bench-XXXXXX";
  // mkdtemp writes the chosen name over the X's, so tmpl has to be a writable array and dir can be
  // built only after the call.
  if (!::mkdtemp(tmpl)) return 1;
  std::string dir = std::string(tmpl) + "/";
  auto ms = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  int status = 0;
  for (const std::string shape : {"flat", "groups", "deep"}) {
    jo::Registry& reg = ed.registry;
    jo::RegistryNode* src = reg.create(nullptr, "/src");
    fill(reg, *src, shape);
    size_t nodes = 0;
    // Counts the nodes below the one given, not that node itself. It is a std::function because
    // the lambda has to call itself by name.
    std::function<void(const jo::RegistryNode&)> count = [&](const jo::RegistryNode& n) {
      for (const auto& c : n.children) {
        ++nodes;
        count(*c);
      }
    };
    count(*src);
    std::vector<double> save, read, resave;
    std::string first = dir + shape + ".jrf", second = dir + shape + "-again.jrf";
    for (int r = 0; r < runs; ++r) {
      auto t0 = Clock::now();
      if (jo::saveRegistry(ed, *src, first, 0) != 1) return 1;
      auto t1 = Clock::now();
      // From the second run on, /dst still holds the tree read in the run before, hence the
      // replace flag.
      if (!jo::readRegistry(ed, "/dst", first, jo::REG_FILE | jo::REG_REPLACE)) return 1;
      auto t2 = Clock::now();
      if (jo::saveRegistry(ed, *reg.find(nullptr, "/dst"), second, 0) != 1) return 1;
      auto t3 = Clock::now();
      save.push_back(ms(t0, t1));
      read.push_back(ms(t1, t2));
      resave.push_back(ms(t2, t3));
    }
    // Compares the files of the last run only. A difference marks the printed line and sets the
    // exit status, but the remaining shapes are still measured.
    std::string a = slurp(first), b = slurp(second);
    bool same = a == b;
    if (!same) status = 1;
    std::printf("%-6s %zu nodes, %zu bytes: save %.1f ms, read %.1f ms, save of the read tree %.1f ms%s\n",
                shape.c_str(), nodes, a.size(), median(save), median(read), median(resave),
                same ? "" : "  (FILES DIFFER)");
    // All shapes share one registry, so both trees go before the next shape; names left under /src
    // would otherwise be saved and counted with it.
    reg.remove(*src);
    reg.remove(*reg.find(nullptr, "/dst"));
    ::unlink(first.c_str());
    ::unlink(second.c_str());
  }
  ::rmdir(dir.c_str());
  return status;
}

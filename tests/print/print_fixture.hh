// An editor whose print driver is a file of the test's own, found first
// along $search-path, with "/print" filled in by the test.
#pragma once

#include <map>

#include "core/registry.hh"
#include "display/display_state.hh"
#include "process/process_fixture.hh"

namespace jo::test {

class PrintTest : public ProcessTest {
 protected:
  void SetUp() override {
    if constexpr (!kHasPri) GTEST_SKIP() << "the reduced build does not print";
    ProcessTest::SetUp();
    ::mkdir(path("drv").c_str(), 0755);
    driver("set-registry \"/test/ran\" \"yes\"\n");
    ed().settings.searchPath = path("drv/");
    settings(
        {{"setup", "1"}, {"flags", "0x100"}, {"page-x", "10"}, {"page-y", "66"}, {"paper-x", "0"}, {"paper-y", "0"}});
  }
  void driver(const std::string& body) { put(path("drv/print.jmf"), body); }
  void settings(const std::map<std::string, std::string>& values) {
    for (const auto& [k, v] : values) ed().registry.setValue(nullptr, "/print/" + k, v);
  }
  std::string setting(const std::string& name) {
    const RegistryNode* n = ed().registry.find(nullptr, "/print/" + name);
    return n ? n->value : "(none)";
  }
  // The text printed into *printer*, with the buffer given, by print-buffer.
  std::vector<std::string> print(const std::string& text, const std::string& arg = "") {
    d.setText(text);
    run("print-buffer", {}, arg);
    Buffer* bp = buffer("*printer*");
    return bp ? lines(*bp) : std::vector<std::string>{"(no print buffer)"};
  }
  // The last message in full (the message line cuts long ones to its width).
  std::string message() { return ed().display.messageLog.empty() ? "" : ed().display.messageLog.back(); }
  bool driverRan() {
    const RegistryNode* n = ed().registry.find(nullptr, "/test/ran");
    const bool ran = n && n->value == "yes";
    if (n) ed().registry.remove(*const_cast<RegistryNode*>(n));
    return ran;
  }
};

}  // namespace jo::test

// libFuzzer target: any bytes as a macro body, through the tokenizer, the
// evaluator and the directives. The terminal always has the abort key
// ready, as a user holding it down would, so loops that only the abort key
// ends do end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/startup.hh"
#include "core/editor.hh"
#include "display/display_state.hh"
#include "macro/macro_exec.hh"
#include "macro/macro_state.hh"
#include "platform/virtual/virtual_terminal.hh"

namespace {

class AbortingTerminal : public jo::VirtualTerminal {
 public:
  bool inputPending() override { return pending_ = !pending_; }
  bool waitInput(jo::InputEvent& ev, int) override {
    ev.kind = jo::InputEvent::Kind::Key;
    ev.key = jo::key::kCtrlG;
    return true;
  }

 private:
  bool pending_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AbortingTerminal term;
  jo::Editor ed(term);
  ed.start.piped = true;
  ed.display.screenReady = true;
  std::vector<std::string> args = {"jo", "@/nonexistent/none"};
  jo::firstPass(ed, args);
  jo::startEditor(ed);
  ed.macro.pollCounter = 100;
  jo::runMacroText(ed, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  return 0;
}

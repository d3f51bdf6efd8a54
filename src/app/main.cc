// The program: the editor on the POSIX terminal.
#include "app/startup.hh"
#include "platform/posix/posix_terminal.hh"

int main(int argc, char** argv) {
  jo::PosixTerminal terminal;
  return jo::jotterMain(terminal, argc, argv);
}

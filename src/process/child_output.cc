// How a child ended, in words.
#include "process/child_output.hh"

#include <fstream>

#include "display/message_line.hh"
#include "process/child_run.hh"
#include "process/process_messages.hh"

namespace jo {

// Puts a child's end into words: reportChildEnd joins describeEnd's text to what firstLineOf read,
// and an empty string, as from a missing file, selects the shorter message.
std::string firstLineOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  char c;
  // The limit counts kept bytes; dropped control characters, such as a carriage return, use none
  // of it.
  while (line.size() < 200 && in.get(c) && c != '\n')
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') line += c;
  return line;
}

void reportChildEnd(Editor& ed, const ExitStatus& st, const std::string& said) {
  if (st.code == 0 && st.signal == 0) {
    ml_erase(ed, 0);  // the "[Running ...]" line has done its work
    return;
  }
  std::string how = describeEnd(st);
  if (said.empty())
    mlWrite(ed, ML_NOTMACRO, msg::kChildEnded, how.c_str());
  else
    mlWrite(ed, ML_NOTMACRO, msg::kChildEndedSaying, how.c_str(), said.c_str());
}

}  // namespace jo

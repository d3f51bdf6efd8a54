// Turns the bytes a terminal sends into input events. Pure: it knows no file
// descriptors and no clock of its own, so tests feed it bytes and times.
// Sequences that carry data (mouse reports, bracketed paste, CSI-u keys,
// terminal replies) are decoded here; every other byte becomes a raw key for
// the translation table above.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.hh"

namespace jo {

class ByteDecoder {
 public:
  // How long an incomplete sequence (a lone ESC, half a UTF-8 character)
  // is held for the rest to arrive before it is taken as it stands.
  static constexpr int kHoldMs = 50;

  explicit ByteDecoder(bool utf8 = true) : utf8_(utf8) {}

  void feed(std::string_view bytes, int64_t now);
  // The next whole event; false when none is ready yet.
  bool next(InputEvent& ev, int64_t now);
  // Milliseconds until held bytes are released (-1: nothing held).
  int64_t msUntilRelease(int64_t now) const;
  bool idle() const { return pos_ >= buf_.size() && !inPaste_; }
  size_t buffered() const { return buf_.size() - pos_; }

  // The terminal's answer about synchronized output: -1 not answered yet,
  // else the mode report value (1 set, 2 reset: supported; 0, 4: not).
  int syncOutputReport() const { return syncReport_; }
  // Whether the terminal takes clipboard text, once the device-attributes
  // answer that follows the questions came: -1 not yet, 0 no, 1 yes.
  int clipboardReport() const;
  // Questions went out: until the device-attributes answer or this time, a
  // held sequence that could be the start of an answer waits for its end.
  void expectAnswersUntil(int64_t due) { answersDue_ = due; }
  void setUtf8(bool on) { utf8_ = on; }

 private:
  enum class Csi { Incomplete, Raw, Consumed, Event };
  Csi parseCsi(size_t start, size_t& end, InputEvent& ev);
  // A key named by its code point (CSI u, modifyOtherKeys).
  static Csi codepointKey(int code, int mods, InputEvent& ev);
  // A reply as an operating-system command or a device-control string
  // (ESC ] ... or ESC P ...): Incomplete, Raw (not a reply), Consumed.
  Csi parseStringReply(size_t start, size_t& end, bool timedOut);
  bool answerMayFollow(int64_t now) const;
  bool pasteStep(InputEvent& ev);
  void pasteByte(uint8_t c);
  // Length of the UTF-8 sequence led by c, 0 when c cannot lead one.
  static int utf8Length(uint8_t c);
  void compact();

  std::string buf_;
  size_t pos_ = 0;
  int64_t lastFeed_ = 0;
  bool utf8_;
  int syncReport_ = -1;
  bool attributesSeen_ = false;  // the device-attributes answer came
  bool clipboardSaid_ = false;   // some answer said the terminal takes clipboard text
  int64_t answersDue_ = 0;
  bool inPaste_ = false;
  bool pasteCr_ = false;
  std::string paste_;
  std::string pasteUtf8_;      // a character split between reads
  std::string pasteBytes_;     // the paste as sent
  uint32_t pasteRefused_ = 0;  // the first character of the paste the 8-bit set cannot hold
};

// The key a CSI-u or modifyOtherKeys report names: code point and the
// xterm modifier parameter (1 + shift 1, alt 2, control 4); 0 when none.
KeyCode keyFromCodepoint(uint32_t code, int modifierParam);

}  // namespace jo

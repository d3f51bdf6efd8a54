// The terminal input decoder.
#include "platform/posix/byte_decoder.hh"

#include <algorithm>

#include "platform/posix/char_map.hh"

namespace jo {
namespace {

// Holds the bytes fed to it and hands them out as events. feed appends bytes and stamps their
// time; next decodes from pos_ until it has an event or must wait, sending escape sequences to
// parseCsi or parseStringReply and pasted bytes to pasteStep. The two parsers say how a sequence
// ended and where, and next moves pos_ past it. Held bytes are judged by the times passed in, so
// feed, next, msUntilRelease and expectAnswersUntil must all use one clock.
constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr size_t kMaxCsi = 64;  // longer is no report we asked for
// A string reply longer than this without its end is dropped as it stands.
constexpr size_t kMaxStringReply = 1 << 20;

KeyCode controlByteKey(uint8_t c) {
  switch (c) {
    case 0x1b: return key::kEsc;
    case 0x0d: return key::kReturn;
    case 0x09: return key::kTab;
    case 0x7f: return key::kBackspace;
    // A NUL byte cannot keep its value, since code 0 means no key; it becomes Control with a space
    // (0x200 | 0x20).
    case 0x00: return KeyCode(0x220);
    default: return KeyCode(c);
  }
}

// Splits "a;b:c;d" into numbers; missing fields stay at their default.
int paramAt(std::string_view params, int index, int dflt) {
  int field = 0;
  size_t i = 0;
  while (field < index && i < params.size()) {
    if (params[i] == ';') ++field;
    ++i;
  }
  if (field < index) return dflt;
  // An empty field, or one that starts with something other than a digit, counts as missing. In
  // "97;5:3" field 1 is 5, because the number stops at the colon.
  if (i >= params.size() || params[i] < '0' || params[i] > '9') return dflt;
  long v = 0;
  while (i < params.size() && params[i] >= '0' && params[i] <= '9') {
    v = v * 10 + (params[i] - '0');
    // Checked after each digit, so a long run of digits gives the default and cannot overflow.
    if (v > 0x10ffff) return dflt;
    ++i;
  }
  return static_cast<int>(v);
}

}  // namespace

KeyCode keyFromCodepoint(uint32_t code, int modifierParam) {
  // The parameter is 1 plus the modifier bits: 5 gives 4, which is Control alone.
  int m = modifierParam > 1 ? modifierParam - 1 : 0;
  uint16_t mods = 0;
  if (m & 1) mods |= KeyCode::kShift;
  if (m & 2) mods |= KeyCode::kAlt;
  if (m & 4) mods |= KeyCode::kControl;
  switch (code) {
    case 13: return KeyCode(static_cast<uint16_t>(key::kReturn.v | mods));
    case 9: return KeyCode(static_cast<uint16_t>(key::kTab.v | mods));
    case 27: return KeyCode(static_cast<uint16_t>(key::kEsc.v | mods));
    case 8:
    case 127: return KeyCode(static_cast<uint16_t>(key::kBackspace.v | mods));
    default: break;
  }
  int b = code < 0x80 ? static_cast<int>(code) : byteOfGlyph(code);
  // Catches both control codes and the -1 of a character the 8-bit set cannot hold; codepointKey
  // tells the two apart.
  if (b < 0x20) return KeyCode(0);
  uint16_t c = static_cast<uint16_t>(b);
  if (!mods) return KeyCode(c);
  if (mods == KeyCode::kShift && c >= 'a' && c <= 'z') return KeyCode(static_cast<uint16_t>(c - 0x20));
  if (mods == KeyCode::kShift && c == ' ') return KeyCode(' ');
  uint16_t up = (c >= 'a' && c <= 'z') ? static_cast<uint16_t>(c - 0x20) : c;
  // Control with a letter becomes the control byte a terminal would send: 'a' goes to 0x41 and
  // then to 0x01.
  if (mods == KeyCode::kControl && up >= 0x41 && up <= 0x5f) return KeyCode(static_cast<uint16_t>(up - 0x40));
  uint16_t low = (c >= 'A' && c <= 'Z') ? static_cast<uint16_t>(c + 0x20) : c;
  // Letters are stored in lower case beside modifier bits, so Alt with 'A' and Alt with 'a' give
  // one code.
  return KeyCode(static_cast<uint16_t>(mods | low));
}

void ByteDecoder::feed(std::string_view bytes, int64_t now) {
  // An empty read must not restart the hold time of bytes already waiting.
  if (bytes.empty()) return;
  compact();
  buf_.append(bytes);
  lastFeed_ = now;
}

void ByteDecoder::compact() {
  // Erasing only once half the buffer is used up keeps the cost of moving the rest small. pos_
  // changes here, so no offset into buf_ may be kept across feed.
  if (pos_ > 0 && pos_ >= buf_.size() / 2) {
    buf_.erase(0, pos_);
    pos_ = 0;
  }
}

int ByteDecoder::utf8Length(uint8_t c) {
  if (c >= 0xc2 && c <= 0xdf) return 2;
  if (c >= 0xe0 && c <= 0xef) return 3;
  if (c >= 0xf0 && c <= 0xf4) return 4;
  return 0;
}

void ByteDecoder::pasteByte(uint8_t c) {
  // Terminals send line breaks as CR; CR LF and LF count once each too.
  if (c == '\n') {
    // After a CR the line break is already written, so this LF only clears the flag. The flag is a
    // member because the pair may be split between reads.
    if (!pasteCr_) {
      paste_ += '\n';
      pasteBytes_ += '\n';
    }
    pasteCr_ = false;
    return;
  }
  pasteCr_ = (c == '\r');
  if (pasteCr_) {
    paste_ += '\n';
    pasteBytes_ += '\n';
    return;
  }
  // The raw copy takes the byte before it is mapped, so it also holds characters that have no
  // 8-bit form.
  pasteBytes_ += static_cast<char>(c);
  if (c < 0x80 || !utf8_) {
    paste_ += static_cast<char>(c);
    return;
  }
  pasteUtf8_ += static_cast<char>(c);
  auto lead = static_cast<uint8_t>(pasteUtf8_[0]);
  int len = utf8Length(lead);
  if (len == 0 || (pasteUtf8_.size() > 1 && (c & 0xc0) != 0x80)) {
    pasteUtf8_.clear();
    if (!pasteRefused_) pasteRefused_ = InputEvent::kMalformedText;
    return;
  }
  // The character is not whole yet; its bytes stay in pasteUtf8_ until the next call, even across
  // reads.
  if (static_cast<int>(pasteUtf8_.size()) < len) return;
  uint32_t u = lead & (0x7f >> len);
  for (size_t i = 1; i < pasteUtf8_.size(); ++i) u = (u << 6) | (static_cast<uint8_t>(pasteUtf8_[i]) & 0x3f);
  pasteUtf8_.clear();
  int b = byteOfGlyph(u);
  if (b >= 0)
    paste_ += static_cast<char>(b);
  else if (!pasteRefused_)
    pasteRefused_ = u;
}

bool ByteDecoder::pasteStep(InputEvent& ev) {
  size_t end = buf_.find(kPasteEnd, pos_);
  size_t stop = end;
  if (end == std::string::npos) {
    // Keep what could be the start of the end marker for the next read.
    stop = buf_.size();
    // Tries the longest possible start of the marker first. If the buffer ends in ESC [ 2, three
    // bytes stay behind; passing them on would put part of the marker into the text.
    for (size_t k = kPasteEnd.size() - 1; k > 0; --k) {
      if (buf_.size() - pos_ >= k && buf_.compare(buf_.size() - k, k, kPasteEnd.substr(0, k)) == 0) {
        stop = buf_.size() - k;
        break;
      }
    }
  }
  for (size_t i = pos_; i < stop; ++i) pasteByte(static_cast<uint8_t>(buf_[i]));
  pos_ = stop;
  // The paste goes on: what was taken so far stays in paste_ and pasteBytes_ until the end marker
  // arrives.
  if (end == std::string::npos) return false;
  pos_ = end + kPasteEnd.size();
  inPaste_ = false;
  pasteCr_ = false;
  pasteUtf8_.clear();
  ev = InputEvent{};
  ev.kind = InputEvent::Kind::Paste;
  ev.text = std::move(paste_);
  // A moved-from string has no specified content, so it is cleared before the next paste uses it.
  paste_.clear();
  if (utf8_) ev.utf8 = std::move(pasteBytes_);
  pasteBytes_.clear();
  // One character the 8-bit set cannot hold refuses the whole paste: half
  // of it would be text the user did not paste.
  ev.codepoint = pasteRefused_;
  // Only the 8-bit text is dropped; ev.utf8 still holds the paste as sent when UTF-8 is on.
  if (ev.codepoint) ev.text.clear();
  pasteRefused_ = 0;
  return true;
}

ByteDecoder::Csi ByteDecoder::codepointKey(int code, int mods, InputEvent& ev) {
  if (code < 0) return Csi::Consumed;
  auto u = static_cast<uint32_t>(code);
  KeyCode k = keyFromCodepoint(u, mods);
  ev = InputEvent{};
  if (!k.valid()) {
    // A control code without a key is swallowed; only a character outside the 8-bit set is
    // reported as refused.
    if (u < 0x80 || byteOfGlyph(u) >= 0) return Csi::Consumed;
    ev.kind = InputEvent::Kind::Refused;
    ev.codepoint = u;
    if (mods <= 1) appendUtf8(ev.utf8, u);
    return Csi::Event;
  }
  ev.kind = InputEvent::Kind::Key;
  ev.key = k;
  // The key holds only the 8-bit value, so the character's own bytes go along: U+20AC has key 0x80
  // and text e2 82 ac.
  if (u >= 0x80 && k.isPlainChar()) appendUtf8(ev.utf8, u);
  return Csi::Event;
}

ByteDecoder::Csi ByteDecoder::parseCsi(size_t start, size_t& end, InputEvent& ev) {
  // start is at the byte after "ESC [".
  size_t i = start;
  while (i < buf_.size() && i - start < kMaxCsi) {
    auto c = static_cast<uint8_t>(buf_[i]);
    if (c >= 0x40 && c <= 0x7e) break;
    // A byte that no CSI sequence may contain: the caller then gives ESC as a key and reads the
    // rest as ordinary input.
    if (c < 0x20 || c > 0x7e) return Csi::Raw;
    ++i;
  }
  if (i >= buf_.size()) return Csi::Incomplete;
  if (i - start >= kMaxCsi) return Csi::Raw;
  char final = buf_[i];
  std::string_view body(buf_.data() + start, i - start);
  // Set once the final byte is known, so the caller may use end only after Consumed or Event.
  end = i + 1;
  if (!body.empty() && body[0] == '<' && (final == 'M' || final == 'm')) {
    std::string_view p = body.substr(1);
    int b = paramAt(p, 0, -1), x = paramAt(p, 1, -1), y = paramAt(p, 2, -1);
    // Reports count cells from 1 and events from 0, so a smaller or missing coordinate is dropped.
    if (b < 0 || x < 1 || y < 1) return Csi::Consumed;
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Mouse;
    ev.x = x - 1;
    ev.y = y - 1;
    if (b & 4) ev.modifiers |= KeyCode::kShift;
    if (b & 8) ev.modifiers |= KeyCode::kAlt;
    if (b & 16) ev.modifiers |= KeyCode::kControl;
    // The last entry means no button: code 35 (32 + 3) is a move with nothing held, while a press
    // or release without a button is dropped below.
    static constexpr uint8_t kButtonBits[4] = {MOUSE_LEFT, MOUSE_MIDDLE, MOUSE_RIGHT, 0};
    if (b & 64) {
      if (b & 128 || (b & 3) > 1) return Csi::Consumed;  // sideways wheels and extra buttons
      ev.action = (b & 1) ? MouseAction::WheelDown : MouseAction::WheelUp;
    } else if (b & 128) {
      return Csi::Consumed;
    } else if (b & 32) {
      ev.action = MouseAction::Move;
      ev.button = kButtonBits[b & 3];
    } else {
      ev.action = final == 'M' ? MouseAction::Press : MouseAction::Release;
      ev.button = kButtonBits[b & 3];
      if (!ev.button) return Csi::Consumed;
    }
    return Csi::Event;
  }
  // From here next hands all bytes to pasteStep, so sequences inside the paste are not decoded as
  // keys.
  if (final == '~' && body == "200") {
    inPaste_ = true;
    paste_.clear();
    pasteBytes_.clear();
    return Csi::Consumed;
  }
  if (final == '~' && body == "201") return Csi::Consumed;
  if (!body.empty() && body[0] == '?') {
    if (final == 'y' && body.size() > 1 && body.back() == '$') {
      // Cuts off the '?' and the '$': "?2026;2$y" leaves "2026;2", and the report is 2.
      std::string_view p = body.substr(1, body.size() - 2);
      if (paramAt(p, 0, -1) == 2026) syncReport_ = paramAt(p, 1, 0);
      return Csi::Consumed;
    }
    if (final == 'c') {
      // Device attributes: asked last, so every answer before it is in.
      // Attribute 52 says the terminal takes clipboard text.
      attributesSeen_ = true;
      std::string_view p = body.substr(1);
      for (int i = 0;; ++i) {
        int a = paramAt(p, i, -1);
        if (a == 52) clipboardSaid_ = true;
        // The first missing or empty field gives -1 and ends the loop, which has no other limit.
        if (a < 0) break;
      }
      return Csi::Consumed;
    }
    return Csi::Raw;
  }
  if (final == 'u' && !body.empty() && body[0] >= '0' && body[0] <= '9') {
    int code = paramAt(body, 0, -1);
    std::string_view rest = body;
    size_t semi = rest.find(';');
    int mods = 1, event = 1;
    if (semi != std::string_view::npos) {
      mods = paramAt(body, 1, 1);
      size_t colon = rest.find(':', semi);
      size_t next = rest.find(';', semi + 1);
      // The colon counts only inside the second field; one after the next semicolon belongs to a
      // later field. "97;5:3" gives modifiers 5 and event 3, a release.
      if (colon != std::string_view::npos && (next == std::string_view::npos || colon < next))
        event = paramAt(rest.substr(colon + 1), 0, 1);
    }
    if (event == 3) return Csi::Consumed;  // key release
    return codepointKey(code, mods, ev);
  }
  if (final == '~' && body.rfind("27;", 0) == 0) {
    // Here the modifiers come before the code: "27;5;9~" is Control with Tab.
    int mods = paramAt(body, 1, 1), code = paramAt(body, 2, -1);
    return codepointKey(code, mods, ev);
  }
  // Sequences not decoded here, such as ESC [ A, go out byte by byte as raw keys.
  return Csi::Raw;
}

bool ByteDecoder::answerMayFollow(int64_t now) const {
  if (attributesSeen_ || now >= answersDue_ || pos_ + 1 >= buf_.size()) return false;
  char c = buf_[pos_ + 1];
  if (c != '[' && c != ']' && c != 'P') return false;
  // Only while what is held is incomplete: a whole sequence goes at once.
  size_t end = 0;
  InputEvent ignored;
  // The parsers change state, such as the recorded answers, so the test runs on a copy.
  ByteDecoder probe(*this);
  Csi r = c == '[' ? probe.parseCsi(pos_ + 2, end, ignored) : probe.parseStringReply(pos_ + 1, end, false);
  return r == Csi::Incomplete;
}

int64_t ByteDecoder::msUntilRelease(int64_t now) const {
  // A paste has no time limit; it waits for its end marker however long that takes.
  if (pos_ >= buf_.size() || inPaste_) return -1;
  int64_t left = lastFeed_ + kHoldMs - now;
  // With the last bytes at 1000, now 1060 and answers due at 1500, the 50 ms hold is over, but a
  // possible answer gives 440 more.
  if (left <= 0 && answerMayFollow(now)) left = answersDue_ - now;
  return left > 0 ? left : 0;
}

int ByteDecoder::clipboardReport() const {
  // A yes counts as soon as any answer gives it; a no has to wait for the device attributes, since
  // a yes could still come before them.
  if (clipboardSaid_) return 1;
  return attributesSeen_ ? 0 : -1;
}

// Only the forms of the answers to questions the layer asks are taken, so
// that A-] or A-P followed by typed keys stays keys: "ESC ] digits ;" and
// "ESC P 0/1 + r". start is at the ']' or 'P'.
ByteDecoder::Csi ByteDecoder::parseStringReply(size_t start, size_t& end, bool timedOut) {
  bool osc = buf_[start] == ']';
  // The '?' only fills the first place, where the loop accepts 0 or 1.
  std::string_view lead = osc ? "" : "?+r";
  size_t i = start + 1;
  if (osc) {
    while (i < buf_.size() && buf_[i] >= '0' && buf_[i] <= '9') ++i;
    if (i < buf_.size() && (i == start + 1 || buf_[i] != ';')) return Csi::Raw;
  } else {
    for (size_t k = 0; k < lead.size() && i < buf_.size(); ++k, ++i) {
      char c = buf_[i];
      if (k == 0 ? (c != '0' && c != '1') : c != lead[k]) return Csi::Raw;
    }
  }
  // The answer ends with BEL or ST (ESC \).
  size_t bel = osc ? buf_.find('\x07', start) : std::string::npos;
  size_t st = buf_.find("\x1b\\", start);
  // npos is the largest size_t, so the minimum is whichever terminator comes first, or npos when
  // neither is there.
  size_t stop = std::min(bel, st);
  if (stop == std::string::npos) {
    if (buf_.size() - start > kMaxStringReply) {
      end = buf_.size();
      return Csi::Consumed;
    }
    // After the hold time an unfinished string is taken as typed keys.
    return timedOut ? Csi::Raw : Csi::Incomplete;
  }
  std::string_view body(buf_.data() + start + 1, stop - start - 1);
  end = stop + (stop == bel ? 1 : 2);
  // A clipboard answer (never asked for its contents, so never kept), or
  // the capability query's "Ms": the terminal sets the clipboard.
  if (osc && body.starts_with("52;")) clipboardSaid_ = true;
  if (!osc && (body.starts_with("1+r4d73") || body.starts_with("1+r4D73"))) clipboardSaid_ = true;
  return Csi::Consumed;
}

bool ByteDecoder::next(InputEvent& ev, int64_t now) {
  // Consumed sequences make no event, so the loop goes on to the bytes behind them instead of
  // reporting that nothing is ready.
  for (;;) {
    if (inPaste_) return pasteStep(ev);
    if (pos_ >= buf_.size()) return false;
    bool timedOut = now >= lastFeed_ + kHoldMs;
    auto c = static_cast<uint8_t>(buf_[pos_]);
    if (c == 0x1b) {
      // A lone ESC may be the Escape key or the start of a sequence; only the hold time decides.
      if (pos_ + 1 >= buf_.size() && !timedOut) return false;
      // An answer split on a slow line may take longer than a typed sequence.
      if (timedOut && answerMayFollow(now)) return false;
      if (pos_ + 1 < buf_.size() && (buf_[pos_ + 1] == ']' || buf_[pos_ + 1] == 'P')) {
        size_t end = 0;
        Csi r = parseStringReply(pos_ + 1, end, timedOut);
        if (r == Csi::Incomplete) return false;
        if (r == Csi::Consumed) {
          pos_ = end;
          continue;
        }
      }
      if (pos_ + 1 < buf_.size() && buf_[pos_ + 1] == '[') {
        size_t end = 0;
        Csi r = parseCsi(pos_ + 2, end, ev);
        // Once timed out, an incomplete sequence falls through to the plain ESC below.
        if (r == Csi::Incomplete && !timedOut) return false;
        if (r == Csi::Consumed) {
          pos_ = end;
          continue;
        }
        if (r == Csi::Event) {
          pos_ = end;
          return true;
        }
      }
      // A plain ESC: the bytes after it are keys of their own.
      ++pos_;
      ev = InputEvent{};
      ev.kind = InputEvent::Kind::Key;
      ev.key = key::kEsc;
      return true;
    }
    ev = InputEvent{};
    ev.kind = InputEvent::Kind::Key;
    if (c < 0x80 || !utf8_) {
      ++pos_;
      ev.key = c < 0x20 || c == 0x7f ? controlByteKey(c) : KeyCode(c);
      return true;
    }
    int len = utf8Length(c);
    size_t have = 1;
    // Stops at the first byte that is no continuation, so have counts only bytes of this
    // character.
    while (len > 0 && have < static_cast<size_t>(len) && pos_ + have < buf_.size() &&
           (static_cast<uint8_t>(buf_[pos_ + have]) & 0xc0) == 0x80)
      ++have;
    // Waits only when the buffer ran out; a wrong byte after the lead is refused at once.
    if (len > 0 && have < static_cast<size_t>(len) && pos_ + have >= buf_.size() && !timedOut) return false;
    if (len == 0 || have < static_cast<size_t>(len)) {
      // Skips the broken part alone: for e2 82 41 two bytes go, and 'A' is still read as a key.
      pos_ += have;
      ev.kind = InputEvent::Kind::Refused;
      ev.codepoint = InputEvent::kMalformedText;
      return true;
    }
    uint32_t u = c & (0x7f >> len);
    for (int i = 1; i < len; ++i) u = (u << 6) | (static_cast<uint8_t>(buf_[pos_ + i]) & 0x3f);
    // Filled before the mapping is tried, so a refused character still carries its bytes.
    ev.utf8.assign(buf_, pos_, static_cast<size_t>(len));
    pos_ += static_cast<size_t>(len);
    int b = byteOfGlyph(u);
    if (b < 0) {
      ev.kind = InputEvent::Kind::Refused;
      ev.codepoint = u;
      return true;
    }
    ev.key = KeyCode(static_cast<uint16_t>(b));
    return true;
  }
}

}  // namespace jo

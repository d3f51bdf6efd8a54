// The file cipher: a symmetric byte stream keyed by the buffer's password.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/file_settings.hh"

namespace jo {

struct Editor;
struct Buffer;

struct CipherState {
  int32_t state = 0;
  int32_t counter = 0;
};

void cipherReset(CipherState& c, int32_t v);
// Enciphers or deciphers in place: the same operation does both.
void cipherApply(CipherState& c, char* bytes, size_t count);
// Keys the cipher from a key text.
void cipherKey(CipherState& c, std::string_view key);


// Keeps key as the buffer's key (empty: no key, crypt mode off) and
// wipes what was derived from the old one. 0 when no locked memory could
// be had for it.
int storeBufferKey(Editor& ed, Buffer& bp, std::string_view key);
// Forgets the buffer's key (after it failed to open the file), keeping crypt mode.
void forgetBufferKey(Buffer& bp);

// Prompts for the key when none is given; 1, or 0/-1 when the prompt is
// refused. An empty key turns crypt mode off.
int setBufferKey(Editor& ed, Buffer& bp, const std::string_view* key);
// Makes sure the buffer has a key (asking when absent) and keys c with it.
int keyCipherForBuffer(Editor& ed, Buffer& bp, CipherState& c);

}  // namespace jo

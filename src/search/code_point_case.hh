// Letter case of characters beyond ASCII, for searches in UTF-8 buffers that
// ignore case: accented Latin (Latin-1, Extended-A and Additional), Greek,
// Cyrillic, Armenian and the full-width Latin letters; and the letters of
// scripts without case, for the word classes.
#pragma once

#include <cstdint>

namespace jo {

enum class LetterCase : uint8_t { None, Lower, Upper };

// Whether code point cp (at or above 0x80) is a lower- or upper-case letter.
LetterCase codePointCase(char32_t cp);
// The letter's other-case partner, or cp itself when it has none.
char32_t codePointCasePartner(char32_t cp);
// Whether cp is a letter of a script without case (Hebrew, Arabic, the
// Indic scripts, Thai, kana, CJK ideographs, Hangul) or a combining mark,
// which belongs to the word it follows.
bool uncasedWordChar(char32_t cp);

}  // namespace jo

// The registry's messages.
#pragma once

namespace jo::regmsg {

inline constexpr const char* kExpectedValue = "[Registry error: expected <name>=<value> %s:%d]";
inline constexpr const char* kUnexpectedOpen = "[Registry error: unexpected '{' %s:%d]";
inline constexpr const char* kMismatchedClose = "[Registry error: mismatched '}' %s:%d]";
inline constexpr const char* kUnexpectedToken = "[Registry error: unexpected token \"%s\":%d]";
// The level count comes first here, before the string and the number, unlike in the messages
// above.
inline constexpr const char* kOpenAtEnd = "[Registry error: mismatched '}' at EOF. %d levels open %s:%d]";
inline constexpr const char* kIllegalMode = "Illegal Registry mode [%c]";
inline constexpr const char* kNoFileToLoad = "[No file name given to load]";
inline constexpr const char* kCannotLoad = "[Cannot load registry file %s]";
inline constexpr const char* kNoFileToSave = "Registry: No file name specified on save";
inline constexpr const char* kFailedToWrite = "[Failed to write registry %s]";
inline constexpr const char* kCannotFind = "[Cannot find node %s]";
inline constexpr const char* kCannotLocate = "[Cannot locate node %d]";
inline constexpr const char* kCannotSet = "[Cannot set registry node]";
// Takes an int, so findRegistry casts its long index to match %d.
inline constexpr const char* kNoChildAt = "Cannot find node at index %d";
// Not a format: saveIfChanged appends the node's value or name, so the trailing blank is needed.
inline constexpr const char* kSaveQuestion = "Save registry ";
// saveRegistry writes this with a fixed length of 12, so a change to the text must keep that
// length or change the count there too.
inline constexpr const char* kHeader = ";-!- jrf -!-";

}  // namespace jo::regmsg

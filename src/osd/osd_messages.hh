// The dialog subsystem's messages.
#pragma once

namespace jo::osdmsg {
// These are printf-style formats, so a caller's arguments must match the %s, %d or %c in the text.
inline constexpr const char* kInvalidIdentity = "Invalid identity [%s]";
inline constexpr const char* kInvalidItem = "Invalid item identity [%s]";
inline constexpr const char* kUndefinedNumber = "[Osd dialog %d undefined]";
inline constexpr const char* kUndefinedText = "[Osd dialog %s undefined]";
inline constexpr const char* kIllegalNotebook = "[Illegal NoteBook item]";
inline constexpr const char* kAlphaChild = "[Cannot have child item with an Alpha dialog]";
inline constexpr const char* kAlphaNoText = "[Cannot have item with no text in an Alpha dialog]";
inline constexpr const char* kEntryTooSmall = "[Entry size is too small]";
inline constexpr const char* kNoActive = "[No active items in osd dialog %d]";
// Also shown for an undefined dialog that a pane names, with the pane's identity rather than the
// opened dialog's.
inline constexpr const char* kCannotFind = "[Cannot find osd object identity %d]";
inline constexpr const char* kNothingToExecute = "[Nothing to execute for item]";
// Not among the classic messages: bad letters and dialogs that hold themselves.
inline constexpr const char* kUnknownFlag = "[Unknown osd flag \"%c\"]";
// openPopup also shows this when the dialog is already open other than as the menu line, or when
// 16 dialogs are open.
inline constexpr const char* kHoldsItself = "[Osd dialog %d contains itself]";
}  // namespace jo::osdmsg

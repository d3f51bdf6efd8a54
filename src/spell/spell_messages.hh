// The spelling subsystem's messages.
#pragma once

namespace jo::spellmsg {

// Texts the spelling code shows, in one place so that callers share the wording. Those with %s are
// format strings taking one string argument, here the name or file concerned, so a change to the
// placeholders must be matched at the calls that fill them.
inline constexpr const char* kFailedToOpen = "Failed to open dictionary [%s]";
inline constexpr const char* kBadId = "[%s does not have correct id string]";
inline constexpr const char* kFailedToRead = "failed to read dictionary %s";
inline constexpr const char* kNoDictionaries = "[No dictionaries]";
inline constexpr const char* kFailedToFind = "[Failed to find dictionary %s]";
inline constexpr const char* kInvalidRuleFlag = "[Invalid spell rule flag]";
inline constexpr const char* kNoClosingBracket = "[Spell rule - ending has no closing ']']";
inline constexpr const char* kFailedToWrite = "[Failed to write dictionary %s]";
inline constexpr const char* kNotListed = "[Dictionary %s is not loaded]";
inline constexpr const char* kWordTooLong = "[Word too long]";
inline constexpr const char* kDictionaryFull = "[Dictionary %s is full]";
// Ends in a space and has no placeholder, so text can follow it directly.
inline constexpr const char* kSaveQuestion = "Save dictionary ";
inline constexpr const char* kAutoSaveKey = "/history/spell/autosave";

}  // namespace jo::spellmsg

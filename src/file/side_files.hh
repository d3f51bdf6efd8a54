// Side files: temporaries, backups and auto-save files beside a file. They
// are made new and renamed onto their own name, so a link planted there is
// replaced, never followed; another user's side file is left alone.
#pragma once

#include <string>

#include "platform/file_status.hh"

namespace jo {

struct Editor;
struct Buffer;

// A new temporary ".leaf.XXXXXX" beside the file `beside`, mode 0600, made
// with O_CREAT|O_EXCL|O_NOFOLLOW. The descriptor, or -1 with errno set.
int createTemporary(const std::string& beside, std::string& temp);

enum class SideOwner { None, Own, Foreign };
// Who holds a side file's name (a link counts as its own owner's file).
SideOwner sideFileOwner(Editor& ed, const std::string& side);
// True (and says so) when the side file is another user's: it is left alone.
bool foreignSideFile(Editor& ed, const std::string& side);
// Removes a side file only when it is this user's (a link: the link itself).
void removeOwnSideFile(Editor& ed, const std::string& side);

// The auto-save name in the user's own directory ($user-path), made from
// the full name of the file ("/a/b.txt" gives "!a!b.txt#").
std::string userAutoSaveName(Editor& ed, const std::string& fileName);
// Makes $user-path when missing; false when it is not this user's directory.
bool ensureUserDirectory(Editor& ed);
// The auto-save name in this user's private temporary directory
// ($TMPDIR or /tmp, "jotter-UID"), for when $user-path cannot be made (no
// home, or one that cannot be written).
std::string tempAutoSaveName(Editor& ed, const std::string& fileName);
// Makes that directory when missing; false when it is not this user's own,
// mode 0700 directory.
bool ensureTempDirectory(Editor& ed);
// Where an auto-save goes that cannot go beside its file: the user's
// directory, else the private temporary one; empty when neither will do.
std::string privateAutoSaveName(Editor& ed, const std::string& fileName);

// Where a file's new text may wait while it is copied in place: its
// auto-save name beside it when that is free or ours and the directory takes
// files, else the user's directory; empty when neither will do.
std::string stagingPlace(Editor& ed, const std::string& fileName);

// The auto-save file that recovery may offer: this user's own regular file,
// newer than `file`; empty when there is none.
std::string recoverableAutoSave(Editor& ed, const std::string& fileName, const FileInfo& file, FileInfo* found);

}  // namespace jo

#pragma once
// Wide file-name routines of the run time. Names keep the Windows form: the parts are split
// at "\" and ":" (and at "/", which native names use); existence tests and folder
// operations map the name through the drive table (platform/win/volumes.h).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/rtl/types.h"

namespace win {
class FinishedFile;
}

// Up to and including the last delimiter ("C:\a\b.txt" -> "C:\a\").
WideString WideExtractFilePath(std::u16string_view FileName);
// The same without the trailing backslash, unless it is a drive root ("C:\").
WideString WideExtractFileDir(std::u16string_view FileName);
WideString WideExtractFileName(std::u16string_view FileName);  // after the last delimiter
// From the last "." of the file-name part, dot included; empty when there is none.
WideString WideExtractFileExt(std::u16string_view FileName);
WideString WideChangeFileExt(std::u16string_view FileName, std::u16string_view Extension);
WideString WideIncludeTrailingBackslash(std::u16string_view Path);
WideString WideExcludeTrailingBackslash(std::u16string_view Path);

bool WideFileExists(std::u16string_view FileName);  // a file, not a folder
bool WideDirectoryExists(std::u16string_view Directory);
// Size in bytes of a plain file (links followed); -1 for a folder or when there is none.
int64_t WideFileSize(std::u16string_view FileName);
// The names of the plain files in Folder (links followed, no folders), in the order the
// file system gives them; empty when the folder cannot be read.
std::vector<WideString> WideFileNamesIn(std::u16string_view Folder);
// The native path of FileName made full (a relative name starts at the current folder),
// as the system's messages show a file; empty when no file operation accepts the name.
WideString WideFullNativeName(std::u16string_view FileName);
// Whether the native form of Name is longer than the system takes for a path: no file
// operation could succeed on it, so a caller refuses it before doing any work.
bool WidePathTooLong(std::u16string_view Name);
// Creates the folder and every missing parent, each 0755 in the mkdir itself (the umask may
// narrow it, never widen it); true when the folder exists afterwards. A name that is too
// long (above) answers false.
bool WideForceDirectories(std::u16string_view Directory);
bool WideCreateDir(std::u16string_view Directory);
// The same, for the user alone (rwx------, whatever the umask).
bool WideCreatePrivateDir(std::u16string_view Directory);
bool WideRemoveDir(std::u16string_view Directory);  // only an empty folder
bool WideDeleteFile(std::u16string_view FileName);
// Renames From over To; an existing To is replaced in one step, so a reader sees either the
// old or the new file, never none. False on failure.
bool WideRenameReplacing(std::u16string_view From, std::u16string_view To);
// A second name for the file's contents (a hard link, or a copy where links are not
// possible), replacing an existing To. False on failure.
bool WideKeepCopy(std::u16string_view From, std::u16string_view To);
// True when the folder exists and this process may not make names in it.
bool WideFolderRefusesNames(std::u16string_view Directory);
// Begins FileName anew for writing beside its name (platform/files/begunfile.h,
// FinishedFile: never through a link, into a pipe or a file with a second name; the name
// taken only at Finish, so a failed or killed run never cuts what stood there) with the
// permissions of the file it replaces, or for a new one those the umask leaves, in both
// cases no more than the read and write permissions of Model: a file written from another
// file's content is open to no one the other was closed to, and a list others may write
// gives no log others may write. 0 with File made and open, else the system's reason.
int WideBeginFileLike(std::u16string_view FileName, std::u16string_view Model,
                      std::unique_ptr<win::FinishedFile>& File);
// What WideBeginFileLike would answer for FileName now; nothing is left behind.
int WideBeginFileRefusal(std::u16string_view FileName);

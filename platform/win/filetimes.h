#pragma once
// Modification times of files, and whether a folder is private to its user. Paths are wide
// Windows-form names (volumes.h maps them to native ones).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace win {

// Seconds since 1970 (UTC); false when the file cannot be read.
bool GetFileModifiedTime(std::u16string_view path, int64_t& seconds);
// What tells one version of a file from another: its modification time to the
// nanosecond, its size and its file number. Two reads of an unchanged file give equal
// stamps; a rewrite, even within the same second, almost always changes one of them.
struct FileStamp {
  int64_t seconds = 0;
  int64_t nanoseconds = 0;
  int64_t size = 0;
  uint64_t fileNumber = 0;
  bool operator==(const FileStamp&) const = default;
};
// False when the file cannot be read.
bool GetFileStamp(std::u16string_view path, FileStamp& stamp);
// The same for a plain file (links followed) in one look; false for a folder or anything
// else that is not one.
bool GetPlainFileStamp(std::u16string_view path, FileStamp& stamp);
// True when both paths exist and name one file (the same device and file number), however
// they are spelled: links, "." and ".." steps, a second name of the file.
bool IsSameFile(std::u16string_view a, std::u16string_view b);
// Sets the modification (and access) time; false with errno kept when that fails.
bool SetFileModifiedTime(std::u16string_view path, int64_t seconds);
// The same for an open file: the file dated is the file written, whatever its name.
bool SetOpenFileModifiedTime(int fd, int64_t seconds);

// True when only this user or the administrator (root) can change what the folder holds:
// no stranger controls the folder or any folder above it, by the one rule of who controls a
// folder (foldercontrol.h: owner, mode, group and extended ACL), and no stranger may make a
// name in the folder itself, sticky or not. Else false, with the reason in why.
bool IsPrivateFolder(std::u16string_view folder, std::string& why);

// The bytes of the plain file at path (a link followed), read on the descriptor judged only
// when no stranger may write them (platform/files/keptfile.h: owner, mode, group, ACL).
// Missing: nothing there; Ignored: another user's file, one others may write, no plain file,
// one larger than `most` bytes or one that cannot be read, the reason in why.
enum class KeptFileRead { Missing, Read, Ignored };
KeptFileRead ReadKeptFile(std::u16string_view path, std::size_t most, std::string& text,
                          std::string& why);

}  // namespace win

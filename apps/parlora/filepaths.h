#pragma once
// The file operations parlora needs, on native UTF-8 paths, through the run time's file
// routines of the platform layer (which take the paths as they are, "/" separated).

#include <string>
#include <string_view>

namespace parlora {

bool FileExists(std::string_view path);
// True for an existing file that is no plain file: a device or a pipe.
bool IsSpecialFile(std::string_view path);
bool FolderExists(std::string_view folder);
// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(std::string_view folder);
bool RemoveFile(std::string_view path);
// Creates an empty file under a name nothing holds yet (no file, no link); false when the
// name is taken or the file cannot be made.
bool CreateNewFile(std::string_view path);
// Creates an empty scratch file beside a path (named as win/scratchname.h says, ending in
// suffix) that no other run holds, and answers its name; empty when none could be made.
// Runs at once writing the same target each get their own; such files that a killed run
// left in that folder are removed first.
std::string CreateScratchFile(std::string_view beside, std::string_view suffix);
// 0 when the file can be opened for reading, else the system's reason (errno); a folder
// gives EISDIR, a device or a pipe EINVAL (without opening it).
int CannotRead(std::string_view path);
// 0 when an existing file can be opened for writing (never through a link, nothing
// written) or when there is none; else the system's reason (errno).
int WriteRefusal(std::string_view path);
// True when the folder exists and this user may not make names in it.
bool FolderRefusesNames(std::string_view folder);
// The path made full from the current folder; empty when no file operation takes it.
std::string FullPath(std::string_view path);
// True when both paths name the same file once made full and tidied ("." and ".." steps,
// doubled separators); links are not followed.
bool SamePath(std::string_view a, std::string_view b);
// The folder of a path, without the trailing separator ("" for a bare name).
std::string FolderOf(std::string_view path);
// The name after the last separator.
std::string NameOf(std::string_view path);
// folder + "/" + name.
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace parlora

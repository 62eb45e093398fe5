#pragma once
// The file operations parlora needs, on native UTF-8 paths, through the run time's file
// routines of the platform layer (which take the paths as they are, "/" separated).

#include <string>
#include <string_view>

namespace parlora {

class ScratchSweeps;

bool FileExists(std::string_view path);
// True for an existing file that is no plain file: a device or a pipe.
bool IsSpecialFile(std::string_view path);
bool FolderExists(std::string_view folder);
// Creates the folder and its missing parents, each in the folder held before it (never
// through a link or a folder another user controls), each 0755 in the mkdir itself (the
// umask may narrow it, never widen it); 0 when it exists afterwards, else the system's
// reason (errno).
int MakeFolders(std::string_view folder);
// The same for a person's settings folder: the folder itself 0700.
int MakeSettingsFolders(std::string_view folder);
// 0 when path can be walked by the file layer's rules (a link at its name followed), else
// the system's reason: EPERM for a link or folder another user controls on the way.
int WalkRefusal(std::string_view path);
// 0 when a file can be made beside path (a scratch of this run is made there and removed
// again, by what was made, after the folder's sweep), else the system's reason (errno).
int NameRefusal(std::string_view path, ScratchSweeps& sweeps);
// 0 when the log can be begun at path as the import begins it (never through a link, into
// a pipe or a file with a second name), else the system's reason; nothing is left behind.
int LogRefusal(std::string_view path);
// 0 when the file can be opened for reading, else the system's reason (errno); a folder
// gives EISDIR, a device or a pipe EINVAL (without opening it).
int CannotRead(std::string_view path);
// True when the folder exists and this user may not make names in it.
bool FolderRefusesNames(std::string_view folder);
// The path made full from the current folder; empty when no file operation takes it.
std::string FullPath(std::string_view path);
// The same with its "." and ".." steps taken and its separators single.
std::string TidyFullPath(std::string_view path);
// True when both paths name the same file once made full and tidied ("." and ".." steps,
// doubled separators); links are not followed.
bool SamePath(std::string_view a, std::string_view b);
// The folder of a path, without the trailing separator ("" for a bare name).
std::string FolderOf(std::string_view path);
// The name after the last separator.
std::string NameOf(std::string_view path);
// folder + "/" + name.
std::string JoinPath(std::string_view folder, std::string_view name);
// The import's log for a dictionary file: in its folder, its own name up to the name's last
// "." (the whole name when it has none) and ".prt"; a dot in a folder's name is no
// extension.
std::string LogNameFor(std::string_view dictionary);

}  // namespace parlora

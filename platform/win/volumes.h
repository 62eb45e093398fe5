#pragma once
// Drives of the stand-in Windows: a small table that maps drive letters to native folders,
// with each drive's type and volume label. Wide paths inside the system keep the Windows
// form ("C:\dir\file"); NativeFileName turns them into native paths at the edge.
//
// Default table: C: is the stand-in system drive (the folder in $WF_WIN_ROOT, else
// $XDG_DATA_HOME/winroot, else ~/.local/share/winroot) and Z: is the native root "/".
// Tests replace the table with SetVolumes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win {

enum class DriveType { Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct Volume {
  char16_t letter;         // 'A'..'Z'
  std::string nativeRoot;  // native folder, UTF-8, without trailing '/' (except "/")
  DriveType type;
  std::u16string label;
  bool ready = true;  // false: a removable drive without a medium
};

// The table, in drive-letter order (the order GetLogicalDriveStrings lists them).
std::vector<Volume> Volumes();
void SetVolumes(std::vector<Volume> volumes);  // replaces the table
void ResetVolumes();                           // back to the default table
// The stand-in system drive's native folder (C: in the default table).
std::string SystemRootFolder();

// A wide Windows path as a native UTF-8 path: "X:" is replaced by the drive's folder and
// backslashes become slashes. Paths without a drive (relative, or native ones such as
// "/tmp/x") keep their form. A drive that is not in the table, a UNC path or a name with
// a NUL or half of a surrogate pair gives an empty string, which no file operation accepts.
std::string NativeFileName(std::u16string_view path);
// A native path in Windows form, on the drive whose folder is the longest prefix of it;
// the native form itself (slashes turned to backslashes) when no drive holds it.
std::u16string WindowsFileName(std::string_view nativePath);

// The system calls over the table. GetLogicalDriveStringsW lists "X:\\" roots, each ended
// by a NUL, with a final NUL; it returns the characters written without the final NUL, or
// the size needed when the buffer is too small.
uint32_t GetLogicalDriveStringsW(uint32_t size, char16_t* buffer);
constexpr uint32_t DRIVE_UNKNOWN = 0;
constexpr uint32_t DRIVE_NO_ROOT_DIR = 1;
// The drive's type for a root such as "C:\\"; DRIVE_NO_ROOT_DIR when not in the table.
uint32_t GetDriveTypeW(std::u16string_view root);
// The volume label of a drive root, copied with its terminator into labelBuffer of
// labelSize characters; false for an unknown or not-ready drive or a label that does
// not fit.
bool GetVolumeInformationW(std::u16string_view root, char16_t* labelBuffer, uint32_t labelSize);

}  // namespace win

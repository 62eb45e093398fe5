/*
 * Splits Windows-style names into parts as plain text, and carries out file and folder operations
 * by turning the name into a native path and handing that to the system. The extraction routines
 * build on one another, starting from LastDelimiter. In the disk routines an empty native path
 * stands for a name that cannot be used. Failures come back as false, -1, an empty result or an
 * error number.
 */
#include "platform/rtl/widefiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/files/begunfile.h"
#include "platform/files/mademodes.h"
#include "platform/win/volumes.h"

namespace {

bool IsDelimiter(char16_t c) { return c == u'\\' || c == u':' || c == u'/'; }

size_t LastDelimiter(std::u16string_view name) {
  for (size_t i = name.size(); i-- > 0;) {
    if (IsDelimiter(name[i])) return i;
  }
  return std::u16string_view::npos;
}

bool StatIs(std::u16string_view name, bool wantDirectory) {
  const std::string native = win::NativeFileName(name);
  struct stat st {};
  // stat follows links, so a link is judged by its target, and a dangling one is neither file nor
  // folder. Whatever is not a folder, a pipe or device included, counts as a file here.
  if (native.empty() || ::stat(native.c_str(), &st) != 0) return false;
  return wantDirectory ? S_ISDIR(st.st_mode) : !S_ISDIR(st.st_mode);
}

bool IsDriveRoot(std::u16string_view path) {
  return (path.size() == 2 && path[1] == u':') ||
         (path.size() == 3 && path[1] == u':' && IsDelimiter(path[2]));
}

}  // namespace

WideString WideExtractFilePath(std::u16string_view FileName) {
  const size_t cut = LastDelimiter(FileName);
  return cut == std::u16string_view::npos ? WideString() : WideString(FileName.substr(0, cut + 1));
}

WideString WideExtractFileDir(std::u16string_view FileName) {
  WideString dir = WideExtractFilePath(FileName);
  // "C:\a\b.txt" gives "C:\a", but "C:\b.txt" keeps "C:\", as the unit before the backslash is a
  // colon; a lone "\" is kept too.
  if (dir.size() > 1 && (dir.back() == u'\\' || dir.back() == u'/') &&
      dir[dir.size() - 2] != u':') {
    dir.pop_back();
  }
  return dir;
}

WideString WideExtractFileName(std::u16string_view FileName) {
  const size_t cut = LastDelimiter(FileName);
  return WideString(cut == std::u16string_view::npos ? FileName : FileName.substr(cut + 1));
}

WideString WideExtractFileExt(std::u16string_view FileName) {
  const WideString name = WideExtractFileName(FileName);
  // Only the name part is searched, so "C:\a.b\c" has no extension, while ".profile" is all
  // extension.
  const size_t dot = name.rfind(u'.');
  return dot == WideString::npos ? WideString() : name.substr(dot);
}

WideString WideChangeFileExt(std::u16string_view FileName, std::u16string_view Extension) {
  const WideString ext = WideExtractFileExt(FileName);
  // The extension is the end of the name, so cutting by length is enough: "a.txt" keeps 5 - 4 = 1
  // unit, "a". Extension must bring its own dot.
  return WideString(FileName.substr(0, FileName.size() - ext.size())) + WideString(Extension);
}

WideString WideIncludeTrailingBackslash(std::u16string_view Path) {
  WideString result(Path);
  if (result.empty() || result.back() != u'\\') result.push_back(u'\\');
  return result;
}

WideString WideExcludeTrailingBackslash(std::u16string_view Path) {
  WideString result(Path);
  if (!result.empty() && result.back() == u'\\') result.pop_back();
  return result;
}

bool WideFileExists(std::u16string_view FileName) { return StatIs(FileName, false); }

bool WideDirectoryExists(std::u16string_view Directory) { return StatIs(Directory, true); }

int64_t WideFileSize(std::u16string_view FileName) {
  const std::string native = win::NativeFileName(FileName);
  struct stat st {};
  if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::vector<WideString> WideFileNamesIn(std::u16string_view Folder) {
  std::vector<WideString> names;
  std::string native = win::NativeFileName(Folder);
  if (native.empty()) return names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(native.c_str()), ::closedir);
  if (!dir) return names;
  if (native.back() != '/') native.push_back('/');
  while (const dirent* entry = ::readdir(dir.get())) {
    // The listing tells most entries' kind; only a link, or an entry of a file system that
    // does not tell, is looked at (a folder of many files is listed in one pass).
    if (entry->d_type != DT_REG) {
      struct stat st {};
      // Folders, "." and ".." among them, drop out here, as do links whose target is missing or
      // not a plain file.
      if ((entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) ||
          ::stat((native + entry->d_name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        continue;
    }
    names.push_back(Utf8ToWide(entry->d_name));
  }
  return names;
}

WideString WideFullNativeName(std::u16string_view FileName) {
  std::error_code ignored;
  return Utf8ToWide(std::filesystem::absolute(win::NativeFileName(FileName), ignored).string());
}

bool WideCreateDir(std::u16string_view Directory) {
  const std::string native = win::NativeFileName(Directory);
  if (native.empty()) return false;
  const int error = win::MakeNewFolder(AT_FDCWD, native.c_str(), win::kMadeFolderMode);
  // WideForceDirectories reads errno to tell a folder that already exists from a real failure.
  errno = error;
  return error == 0;
}

bool WideCreatePrivateDir(std::u16string_view Directory) {
  const std::string native = win::NativeFileName(Directory);
  if (native.empty()) return false;
  const int error = win::MakeNewFolder(AT_FDCWD, native.c_str(), win::kMadePrivateFolderMode);
  errno = error;
  return error == 0;
}

bool WidePathTooLong(std::u16string_view Name) {
  // Every UTF-16 unit but a drive's "X:" becomes at least one native byte: a name this
  // long need not be converted to be judged.
  if (Name.size() >= PATH_MAX + 2) return true;
  // PATH_MAX counts the closing null, so a name of exactly PATH_MAX bytes is already too long.
  return win::NativeFileName(Name).size() >= PATH_MAX;
}

bool WideForceDirectories(std::u16string_view Directory) {
  // Judged before anything is made, so a name that cannot succeed leaves no parents behind.
  if (WidePathTooLong(Directory)) return false;
  const WideString dir = WideExcludeTrailingBackslash(Directory);
  if (dir.empty()) return false;
  // The recursion for "C:\a\b" asks for "C:\a", then "C:\", which is stripped to "C:" above. A
  // drive root is never created, only tested, with its backslash put back.
  if (WideDirectoryExists(dir) || IsDriveRoot(dir)) return WideDirectoryExists(dir + u"\\");
  const WideString parent = WideExtractFileDir(dir);
  if (!parent.empty() && parent != dir && !WideForceDirectories(parent)) return false;
  // Another process may make the folder between the test and the mkdir; EEXIST still counts as
  // success if a folder is what stands there.
  return WideCreateDir(dir) || (errno == EEXIST && WideDirectoryExists(dir));
}

bool WideRemoveDir(std::u16string_view Directory) {
  const std::string native = win::NativeFileName(Directory);
  return !native.empty() && ::rmdir(native.c_str()) == 0;
}

bool WideDeleteFile(std::u16string_view FileName) {
  const std::string native = win::NativeFileName(FileName);
  struct stat st {};
  // lstat judges the name itself, so a link to a folder is removed as a link and its target stays.
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(native.c_str()) == 0;
}

bool WideRenameReplacing(std::u16string_view From, std::u16string_view To) {
  const std::string source = win::NativeFileName(From);
  const std::string target = win::NativeFileName(To);
  return !source.empty() && !target.empty() && ::rename(source.c_str(), target.c_str()) == 0;
}

bool WideKeepCopy(std::u16string_view From, std::u16string_view To) {
  const std::filesystem::path source = win::NativeFileName(From);
  const std::filesystem::path target = win::NativeFileName(To);
  if (source.empty() || target.empty()) return false;
  std::error_code error;
  // A hard link cannot be made over an existing name, so the old To goes first and is missing
  // until the link or the copy stands.
  std::filesystem::remove(target, error);
  std::filesystem::create_hard_link(source, target, error);
  if (!error) return true;
  error.clear();
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                             error);
  return !error;
}

int WideBeginFileLike(std::u16string_view FileName, std::u16string_view Model,
                      std::unique_ptr<win::FinishedFile>& File) {
  File.reset();
  struct stat model {};
  if (::stat(win::NativeFileName(Model).c_str(), &model) != 0) return errno;
  // Masking with 0666 drops the execute and special bits: a Model of 0755 gives 0644.
  auto begun =
      std::make_unique<win::FinishedFile>(win::NativeFileName(FileName), model.st_mode & 0666);
  if (const int error = begun->Error()) return error;
  File = std::move(begun);
  return 0;
}

int WideBeginFileRefusal(std::u16string_view FileName) {
  return win::BeginFileRefusal(win::NativeFileName(FileName));
}

bool WideFolderRefusesNames(std::u16string_view Directory) {
  const std::string native = win::NativeFileName(Directory);
  // Making a name needs both write and search permission. Only EACCES counts: a missing folder or
  // a read-only file system also fails the test but answers false.
  return !native.empty() && ::access(native.c_str(), W_OK | X_OK) != 0 && errno == EACCES;
}

#include "framework/tables/table_files.h"

#include <filesystem>
#include <system_error>

#include "platform/rtl/widefiles.h"
#include "platform/win/findfile.h"
#include "platform/win/volumes.h"

namespace tablefiles {

namespace {

bool Native(std::u16string_view name, std::filesystem::path& path) {
  const std::string native = win::NativeFileName(name);
  if (native.empty()) return false;
  path = std::filesystem::path(native);
  return true;
}

bool HasWildcard(std::u16string_view name) {
  return name.find_first_of(u"*?") != std::u16string_view::npos;
}

}  // namespace

WideString FindExisting(std::u16string_view fileName) {
  if (fileName.empty() || HasWildcard(fileName)) return WideString();
  if (WideFileExists(fileName)) return WideString(fileName);
  // The pattern holds no wildcard, so FindFiles matches the name itself ignoring case.
  for (const win::FindData& found : win::FindFiles(WideString(fileName))) {
    if ((found.attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return WideExtractFilePath(fileName) + found.name;
    }
  }
  return WideString();
}

bool RenameReplacing(std::u16string_view from, std::u16string_view to) {
  std::filesystem::path source, target;
  if (!Native(from, source) || !Native(to, target)) return false;
  std::error_code error;
  std::filesystem::rename(source, target, error);
  return !error;
}

bool KeepCopy(std::u16string_view from, std::u16string_view to) {
  std::filesystem::path source, target;
  if (!Native(from, source) || !Native(to, target)) return false;
  std::error_code error;
  std::filesystem::remove(target, error);
  std::filesystem::create_hard_link(source, target, error);
  if (!error) return true;
  error.clear();
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                             error);
  return !error;
}

bool RemoveIfPresent(std::u16string_view fileName) {
  std::filesystem::path path;
  if (!Native(fileName, path)) return false;
  std::error_code error;
  std::filesystem::remove(path, error);
  return !std::filesystem::exists(path, error);
}

}  // namespace tablefiles

#include "apps/parlora/filepaths.h"

#include "platform/rtl/widefiles.h"
#include "platform/win/codepage.h"

namespace parlora {
namespace {

std::u16string Wide(std::string_view path) { return win::Utf8ToUtf16(path); }

}  // namespace

bool FileExists(std::string_view path) { return WideFileExists(Wide(path)); }

bool MakeFolders(std::string_view folder) {
  return folder.empty() || WideForceDirectories(Wide(folder));
}

bool RenameReplacing(std::string_view from, std::string_view to) {
  return WideRenameReplacing(Wide(from), Wide(to));
}

bool RemoveFile(std::string_view path) { return WideDeleteFile(Wide(path)); }

std::string FullPath(std::string_view path) {
  return win::Utf16ToUtf8(WideFullNativeName(Wide(path)));
}

std::string FolderOf(std::string_view path) {
  const std::size_t at = path.find_last_of('/');
  if (at == std::string_view::npos) return "";
  return std::string(path.substr(0, at == 0 ? 1 : at));
}

std::string NameOf(std::string_view path) {
  const std::size_t at = path.find_last_of('/');
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  return out + std::string(name);
}

}  // namespace parlora

#include "framework/archives/bag_paths.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/volumes.h"

namespace {

bool StartsWithText(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && WideSameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool IsHttpUrl(std::u16string_view Text) {
  return StartsWithText(Text, u"http://") || StartsWithText(Text, u"https://");
}

bool IsHttpBagUrl(std::u16string_view Text) { return StartsWithText(Text, u"httpbag://"); }

WideString ExtractUrlFileName(std::u16string_view Text) { return bagpath::FileNamePart(Text); }

namespace bagpath {

bool IsDelimiter(char16_t c) { return c == u'\\' || c == u'/' || c == u':'; }

WideString FileNamePart(std::u16string_view Path) { return WideExtractFileName(Path); }

WideString FolderPart(std::u16string_view Path) { return WideExtractFilePath(Path); }

WideString UpperExtension(std::u16string_view Path) {
  return WideUpperCase(WideExtractFileExt(Path));
}

WideString ChangeExtension(std::u16string_view Path, std::u16string_view Extension) {
  return WideChangeFileExt(Path, Extension);
}

WideString WithoutExtension(std::u16string_view Path) { return WideChangeFileExt(Path, u""); }

WideString IncludeTrailingDelimiter(std::u16string_view Path) {
  if (!Path.empty() && (Path.back() == u'\\' || Path.back() == u'/')) return WideString(Path);
  // Windows-form names keep their backslashes; native ones get a slash.
  const bool windowsForm =
      Path.find(u'\\') != std::u16string_view::npos || (Path.size() >= 2 && Path[1] == u':');
  return WideString(Path) + (windowsForm ? u"\\" : u"/");
}

std::string NativePath(std::u16string_view Path) { return win::NativeFileName(Path); }

bool FileExists(std::u16string_view Path) { return WideFileExists(Path); }

bool DirectoryExists(std::u16string_view Path) { return WideDirectoryExists(Path); }

int64_t FileSizeOf(std::u16string_view Path) {
  struct stat info {};
  if (::stat(NativePath(Path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

WideString FindFileIgnoringCase(std::u16string_view Folder, std::u16string_view Name) {
  if (Name.empty()) return WideString();
  const WideString exact = WideString(Folder) + WideString(Name);
  if (FileExists(exact)) return WideString(Name);
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(NativePath(Folder), error)) {
    if (!item.is_regular_file(error)) continue;
    const WideString candidate = Utf8ToWide(item.path().filename().string());
    if (WideSameText(candidate, Name)) return candidate;
  }
  return WideString();
}

}  // namespace bagpath

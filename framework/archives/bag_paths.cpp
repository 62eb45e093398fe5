#include "framework/archives/bag_paths.h"
#include "framework/archives/hot_path.h"

#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"

namespace {

bool StartsWithText(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && WideSameText(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool IsHttpUrl(std::u16string_view Text) {
  return StartsWithText(Text, u"http://") || StartsWithText(Text, u"https://");
}

bool IsHttpBagUrl(std::u16string_view Text) { return StartsWithText(Text, u"httpbag://"); }

WideString ExtractUrlFileName(std::u16string_view Text) { return WideExtractFileName(Text); }

namespace bagpath {

WF_HOT_PATH std::u16string_view FileNamePart(std::u16string_view Path) {
  // A plain backward scan: every item look-up runs it, and the generic search for any of a
  // set of units costs a search of the set for each unit of the name.
  std::size_t start = Path.size();
  while (start > 0) {
    const char16_t c = Path[start - 1];
    if (c == u'\\' || c == u'/' || c == u':') break;
    --start;
  }
  return Path.substr(start);
}

WideString IncludeTrailingDelimiter(std::u16string_view Path) {
  if (!Path.empty() && (Path.back() == u'\\' || Path.back() == u'/')) return WideString(Path);
  // Windows-form names keep their backslashes; native ones get a slash.
  const bool windowsForm =
      Path.find(u'\\') != std::u16string_view::npos || (Path.size() >= 2 && Path[1] == u':');
  return WideString(Path) + (windowsForm ? u"\\" : u"/");
}

WideString FindFileIgnoringCase(std::u16string_view Folder, std::u16string_view Name) {
  if (Name.empty()) return WideString();
  if (WideFileExists(WideString(Folder) + WideString(Name))) return WideString(Name);
  for (const WideString& candidate : WideFileNamesIn(Folder)) {
    if (WideSameText(candidate, Name)) return candidate;
  }
  return WideString();
}

}  // namespace bagpath

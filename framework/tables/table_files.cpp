/*
 * Finds, opens, renames, links and deletes files by wide path, falling back to a folder search
 * that ignores case when the exact name fails. Lookup and opening turn away wildcard names first,
 * since the search would treat them as patterns and return some other file.
 */
#include "framework/tables/table_files.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/findfile.h"

namespace tablefiles {

namespace {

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
      // The folder comes from the request and only the name from the search, so the result has the
      // case found on disk.
      return WideExtractFilePath(fileName) + found.name;
    }
  }
  return WideString();
}

std::unique_ptr<TFileStream> OpenExisting(const WideString& fileName, uint16_t mode,
                                          WideString& found) {
  found.clear();
  if (fileName.empty() || HasWildcard(fileName)) return nullptr;
  try {
    auto stream = std::make_unique<TFileStream>(fileName, mode);
    found = fileName;
    return stream;
  } catch (const EFOpenError&) {
    // Not there under this name (or not to be opened): the search below decides.
  }
  found = FindExisting(fileName);
  if (found.empty()) return nullptr;
  // Outside the try: a failure here reaches the caller, whereas one at the first attempt only
  // starts the search.
  return std::make_unique<TFileStream>(found, mode);
}

bool RenameReplacing(std::u16string_view from, std::u16string_view to) {
  return WideRenameReplacing(from, to);
}

bool KeepCopy(std::u16string_view from, std::u16string_view to) { return WideKeepCopy(from, to); }

bool RemoveIfPresent(std::u16string_view fileName) {
  WideDeleteFile(fileName);
  // Absence decides, not the delete's own result, so a file that was never there counts as
  // removed.
  return !WideFileExists(fileName);
}

}  // namespace tablefiles

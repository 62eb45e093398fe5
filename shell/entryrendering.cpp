#include "shell/entryrendering.h"

#include <cstdio>
#include <memory>

#include "editing/editlemma.h"
#include "editing/entryhtmlwriter.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/codepage.h"
#include "platform/win/volumes.h"

namespace {

constexpr int kAllFields = 0xffff;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

RenderedEntry RenderEntry(int languagePair, int loadMode, const char* headword, int flags,
                          int uiOffset, bool onlyWhenLoaded) {
  RenderedEntry out;
  std::string word = headword != nullptr ? headword : "";
  CEntryHtmlWriter writer;  // grows: no entry is too long for it
  CEditLemma entry(languagePair, loadMode, word.data(), &out.loadResult);
  if (onlyWhenLoaded && out.loadResult != 0) return out;
  entry.Render(&writer, flags, kAllFields, kAllFields, uiOffset);
  out.html.assign(writer.GetOutput(), writer.GetLength());
  return out;
}

bool IsOldHtmlMode(const char* mode) {
  return mode != nullptr && CString(mode).CompareNoCase("OldHTML") == 0;
}

int AppendToFile(const char* path, const char* format, const CString& text) {
  if (path == nullptr || *path == '\0') return kBadPath;
  // An empty native name (an unknown drive, a UNC path) is refused by fopen as well.
  const std::string native = win::NativeFileName(win::Cp1252ToUtf16(path));
  if (native.empty()) return kBadPath;
  // Text appended to a dictionary's file would leave it unreadable.
  if (LexIsDictionaryTarget(static_cast<long>(GetTransHandle()), native.c_str()) != 0)
    return kBadPath;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(native.c_str(), "a+"));
  if (file == nullptr) return kBadPath;
  if (std::fprintf(file.get(), format, text.GetString()) < 0) return kBadPath;
  // The text reaches the file only when the close flushes it.
  return std::fclose(file.release()) == 0 ? 0 : kBadPath;
}

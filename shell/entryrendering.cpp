#include "shell/entryrendering.h"

#include <cstdio>

#include "editing/editlemma.h"
#include "editing/entryhtmlwriter.h"
#include "lexicon/records/globals.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/win/codepage.h"
#include "platform/win/volumes.h"
#include "platform/files/wholefile.h"

namespace {

constexpr int kAllFields = 0xffff;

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
  // The file with the text after its own bytes takes the old one's place whole, through
  // its folder held once: never through a link another user controls, never into their
  // file in a shared folder.
  win::WholeFile::Options options;
  options.append = true;
  win::WholeFile file(native, options);
  if (!file.IsOpen()) return kBadPath;
  if (std::fprintf(file.Stream(), format, text.GetString()) < 0) return kBadPath;
  return file.Commit() ? 0 : kBadPath;
}

// One entry appended to a file, as HTML or as entry XML, and the entry XML of a list of
// words. Entry XML is built by the host's library Memolex in two calls: its set-up, then
// the build of the listed headwords.

#include <utility>

#include "platform/hostlibs/memolex/memolex.h"
#include "shell/commonsetup.h"
#include "shell/entryrendering.h"
#include "shell/exportboundary.h"
#include "shell/renderexports.h"

namespace {

constexpr int kAllXmlFields = 0xffffff;
constexpr int kFailed = -1;  // an export that failed inside answers this

void SetUpEntryXml(const SetUpOptions& options, int handle, int value) {
  XMLSetUp(options.interfaceLanguage, options.languagePair, kAllXmlFields, kAllXmlFields, handle,
           kAllDictionaries, 1, value);
}

// words cut at each ';', in order; an empty piece stays an empty headword.
void SplitWords(const CString& words, CStringList& list) {
  int start = 0;
  for (int at = words.Find(';'); at >= 0; at = words.Find(';', start)) {
    list.AddTail(words.Mid(start, at - start));
    start = at + 1;
  }
  list.AddTail(words.Mid(start));
}

int AppendEntryHtml(const SetUpOptions& options, const char* words, const char* path) {
  const RenderedEntry entry = RenderEntry(options.languagePair, kAllDictionaries, words, 0,
                                          options.InterfaceOffset(), true);
  // An entry that did not load is written nowhere: the host learns why from the result.
  if (entry.loadResult != 0) return entry.loadResult;
  if (path == nullptr) return 0;
  return AppendToFile(path, "%s<p>\n", CString(entry.html));
}

int AppendEntryXml(const SetUpOptions& options, int handle, int value, const char* words,
                   const char* path) {
  CStringList headwords;
  SplitWords(words, headwords);
  SetUpEntryXml(options, handle, value);
  CString xml;
  XMLBuild(&headwords, &xml);
  if (path == nullptr) return 0;
  // The file is named and opened whatever the build found; a build that found nothing
  // (an empty document) adds nothing to it.
  return AppendToFile(path, xml.IsEmpty() ? "%s" : "%s\n", xml);
}

}  // namespace

int MakeHTMLDictionaryEntryFile(int handle, int value, char* words, char* path, char* mode) {
  if (words == nullptr || *words == '\0') return kNoWords;
  const bool html = IsOldHtmlMode(mode);
  return UnderLibraryState(kFailed, [&] {
    const SetUpOptions options = CommonSetUp(setup_rows::kRenderExport, handle, value);
    return html ? AppendEntryHtml(options, words, path)
                : AppendEntryXml(options, handle, value, words, path);
  });
}

int MakeXMLDictionaryEntry(int handle, int value, CStringList* words, CString& xml,
                           CStringList** missing) {
  if (words == nullptr || words->IsEmpty()) return kFailed;
  return UnderLibraryState(kFailed, [&] {
    const SetUpOptions options = CommonSetUp(setup_rows::kRenderExport, handle, value);
    SetUpEntryXml(options, handle, value);
    CString built;
    // A failed build leaves the caller's text empty rather than holding the last one.
    xml.Empty();
    XMLBuild(words, &built);
    xml = std::move(built);
    if (missing != nullptr) XMLGetUnknownWords(missing);
    return 0;
  });
}

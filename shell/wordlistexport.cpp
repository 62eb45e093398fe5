// The distinct translations of one entry as a list, one per line: into the caller's text,
// appended to a file, or into the caller's buffer.

#include <string>
#include <vector>

#include "editing/editlemma.h"
#include "lexicon/entries/lemma.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "shell/commonsetup.h"
#include "shell/entryrendering.h"
#include "shell/exportboundary.h"
#include "shell/renderexports.h"

namespace {

constexpr int kListSize = 2048;  // what the list of an entry may take, terminator included
constexpr int kFailed = -1;

struct TranslationList {
  int loadResult = 0;
  CString text;  // empty when the entry did not load or has no translation
};

TranslationList ListOf(int handle, int value, const char* headword, int pos) {
  const SetUpOptions options = CommonSetUp(setup_rows::kRenderExport, handle, value);
  TranslationList out;
  std::string word = headword != nullptr ? headword : "";
  CEditLemma entry(options.languagePair, kAllDictionaries, word.data(), &out.loadResult);
  if (out.loadResult != 0) return out;
  // A list without the senses that could not be read would pass for the whole entry's.
  if (entry.m_pLemma->m_Unreadable > 0) {
    out.loadResult = LEX_E_FORMAT;
    return out;
  }
  std::vector<char> buffer(kListSize, '\0');
  entry.GetTranslationList(pos, buffer.data(), kListSize);
  out.text = buffer.data();
  return out;
}

}  // namespace

int MakeXMLWordList(int handle, int value, char* headword, int pos, CString& list) {
  return UnderLibraryState(kFailed, [&] {
    const TranslationList found = ListOf(handle, value, headword, pos);
    if (!found.text.IsEmpty()) list = found.text;
    return found.loadResult;
  });
}

int MakeHTMLWordListFile(int handle, int value, char* headword, int pos, char* path, char* mode) {
  return UnderLibraryState(kFailed, [&] {
    TranslationList found = ListOf(handle, value, headword, pos);
    if (found.loadResult != 0 || path == nullptr) return found.loadResult;
    // Any mode but "OldHTML" writes the list as the document WrapListInXml makes of it (an
    // empty list stays empty, so the line holds only its line feed).
    if (!IsOldHtmlMode(mode)) WrapListInXml(found.text, nullptr);
    const int written = AppendToFile(path, "%s\n", found.text);
    return written != 0 ? written : found.loadResult;
  });
}

int GetTranslationsFromLemma(int loadMode, char* headword, int pos, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const int count = UnderLibraryState(kFailed, [&] {
    // The word is copied before the buffer is written: a host may pass one inside the other.
    std::string word = headword != nullptr ? headword : "";
    const SetUpOptions options = CommonSetUp(setup_rows::kTranslationsFromLemma, 0, 0);
    int loaded = 0;
    CEditLemma entry(options.languagePair, loadMode, word.data(), &loaded);
    return entry.GetTranslationList(pos, buffer, size);
  });
  if (count >= 0) return count;
  buffer[0] = '\0';  // no half list after a failure
  return 0;
}

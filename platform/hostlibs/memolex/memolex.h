#pragma once
// Memolex: the host's builder of entry XML, called in two steps.
//
// The set-up (XMLSetUp) stores its values; they are kept, unchanged, until the next set-up.
// A build (XMLBuild) fills the result with one `dict` document that holds one `entry` per
// listed headword that the selected dictionaries hold, in list order (a word listed twice
// gets two). The words that none holds form the unknown list of that build, in list order;
// XMLGetUnknownWords hands it out until the next build replaces it.
//
// The entries themselves come from the entry writer that the host installs
// (MemolexSetEntryWriter): it gets one headword and the set-up values and answers the
// entry's XML, one `entry` element in Windows-1252 text, or no entry when the selected
// dictionaries do not hold the word. Every listed word goes to the writer, the empty one
// included. Without a writer every word is unknown.
//
// The document, Windows-1252 text:
//
//   <?xml version="1.0" encoding="windows-1252"?>
//   <dict xml:lang="DE">
//   <entry ...>...</entry>
//   </dict>
//
// with xml:lang "EN" for interface language 1 (and for the interface string offset 10000,
// which some callers pass in its place), "ES" for 2, "FR" for 4 and "DE" for any other.
// A build that writes no entry (an empty list, no word held) gives an empty text: callers
// read an empty result as "nothing found".
//
// A writer that fails for a word (it throws, or answers something other than one
// well-formed `entry` element) costs that word only: the word is left out of the document
// and, since no dictionary was seen to lack it, out of the unknown list too; the build
// answers how many words failed. So a result always parses.
//
// The state is one per process (this is a shared library). Calls come from the UI thread;
// they are serialised all the same, and a writer may call back into the library.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/classlib/clist.h"
#include "platform/classlib/cstring.h"

// The values of the last set-up. Before the first one: all 0, both masks 0xffffff and the
// selector 66 (all dictionaries).
struct MemolexSettings {
  int interfaceLanguage = 0;  // or the interface string offset (0, 10000)
  int languagePair = 0;
  int sourceMask = 0xffffff;  // fields of the source side, as the edit model's masks
  int targetMask = 0xffffff;  // fields of the target side
  int dictionaryHandle = 0;
  int dictionarySelector = 66;  // a dictionary (0-63) or a set (64-67)
  int option = 1;               // every caller passes 1; kept for the writer
  int value = 0;                // the caller's value, kept for the writer
};

// The entry of one headword, or std::nullopt when the selected dictionaries lack it.
using MemolexEntryWriter =
    std::function<std::optional<CString>(const CString& headword, const MemolexSettings& settings)>;

// Ordinal 8: the set-up.
void XMLSetUp(int interfaceLanguage, int languagePair, int sourceMask, int targetMask,
              int dictionaryHandle, int dictionarySelector, int option, int value);

// Ordinal 5: the build. A null list builds as an empty one. Answers the number of words the
// writer failed for (0 when every word was written or found unknown); a null result
// answers -1 and builds nothing (the unknown list of the last build stays).
int XMLBuild(const CStringList* headwords, CString* result);

// The same build handed to a sink piece by piece instead of built in memory: the
// declaration with the root's start tag (only once an entry is written), each entry with
// its line end, the root's end tag. Joined, the pieces are the text XMLBuild gives, and no
// piece holds more than one entry, so a document of any size costs the memory of one entry.
// A sink answers false to stop the build: it then answers -1, hands out no further piece,
// and the lists of the last build stay. Otherwise as XMLBuild.
using MemolexSink = std::function<bool(std::string_view piece)>;
int XMLBuildInto(const CStringList* headwords, const MemolexSink& sink);

// The same build for a caller that finds its headwords one by one (a walk of a
// dictionary): Add hands the sink the pieces of one headword at once, Finish the root's end
// tag. Joined, the pieces are what XMLBuildInto hands out for the same headwords, and the
// build holds no more than its unknown and failed words. It builds with the set-up and the
// writer at its start. Its lists become those of the last build only at Finish; a build
// dropped before (or stopped by its sink) leaves the last build's as they were.
class MemolexBuild {
 public:
  enum class Result { kWritten, kUnknown, kFailed, kStopped };
  explicit MemolexBuild(MemolexSink sink);
  // kStopped once the sink answered false, now or before: nothing more is handed out.
  Result Add(const CString& headword);
  // Answers the number of words the writer failed for, or -1 when the sink stopped the
  // build; a second call answers -1.
  int Finish();

 private:
  MemolexSink m_sink;
  MemolexSettings m_settings;
  MemolexEntryWriter m_writer;
  std::vector<CString> m_unknown;
  std::vector<CString> m_failed;
  bool m_started = false;
  bool m_stopped = false;
};

// Points *list at the unknown list of the last build (empty before the first). The list
// belongs to the library and stays valid; its content is that of the last build until the
// next one. Answers the number of unknown words; a null list only gets the number.
int XMLGetUnknownWords(CStringList** list);
// The same for the words the writer failed for in the last build (left out of its document
// and of its unknown list), in list order; the number XMLBuild answered.
int XMLGetFailedWords(CStringList** list);

// Installs the entry writer (an empty one removes it); answers the one it replaces.
MemolexEntryWriter MemolexSetEntryWriter(MemolexEntryWriter writer);

// The values of the last set-up, as the writer gets them.
MemolexSettings MemolexGetSettings();

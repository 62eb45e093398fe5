/*
 * Turns headwords into one dict document by asking the installed writer for each word and passing
 * checked answers to a sink. XMLBuild runs XMLBuildInto with a sink that appends to a string, and
 * XMLBuildInto drives one MemolexBuild through its constructor, Add for each word and Finish. The
 * set-up values, the writer and the two handed-out word lists sit in one process-wide state behind
 * a lock. A build works on copies and on lists of its own, and touches the shared lists only in
 * Finish.
 */
#include "platform/hostlibs/memolex/memolex.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/hostlibs/memolex/entrycheck.h"

namespace {

constexpr int kEnglish = 1;
constexpr int kSpanish = 2;
constexpr int kFrench = 4;
constexpr int kEnglishStringOffset = 10000;

// The library's one state. Recursive, so that a writer may call back in.
struct State {
  std::recursive_mutex lock;
  MemolexSettings settings;
  MemolexEntryWriter writer;
  CStringList unknown;  // of the last build; its address is handed out
  CStringList failed;   // the same for the words the writer failed for
};

State& TheState() {
  static State state;
  return state;
}

const char* LanguageCode(int interfaceLanguage) {
  switch (interfaceLanguage) {
    case kEnglish:
    case kEnglishStringOffset:
      return "EN";
    case kSpanish:
      return "ES";
    case kFrench:
      return "FR";
    default:
      return "DE";
  }
}

// The writer's answer for one word; failed when it threw or answered no single entry.
enum class Outcome { kWritten, kUnknown, kFailed };

// entry is filled only for kWritten, after the check has passed; in the other cases the caller's
// string stays as it was.
Outcome WriteEntry(const MemolexEntryWriter& writer, const CString& headword,
                   const MemolexSettings& settings, CString& entry) {
  if (!writer) return Outcome::kUnknown;
  std::optional<CString> answer;
  try {
    answer = writer(headword, settings);
  } catch (...) {
    // Whatever the writer threw stays here: the caller learns of it through the count.
    return Outcome::kFailed;
  }
  if (!answer) return Outcome::kUnknown;
  if (!memolex::IsOneEntryElement(answer->view())) return Outcome::kFailed;
  entry = std::move(*answer);
  return Outcome::kWritten;
}

}  // namespace

void XMLSetUp(int interfaceLanguage, int languagePair, int sourceMask, int targetMask,
              int dictionaryHandle, int dictionarySelector, int option, int value) {
  State& state = TheState();
  const std::lock_guard guard(state.lock);
  state.settings = MemolexSettings{interfaceLanguage, languagePair,       sourceMask, targetMask,
                                   dictionaryHandle,  dictionarySelector, option,     value};
}

MemolexBuild::MemolexBuild(MemolexSink sink) : m_sink(std::move(sink)) {
  State& state = TheState();
  const std::lock_guard guard(state.lock);
  // Copies: a writer that calls back in may change the state under this build.
  m_settings = state.settings;
  m_writer = state.writer;
}

MemolexBuild::Result MemolexBuild::Add(const CString& headword) {
  // Finish sets m_stopped too, so an Add after it also ends here.
  if (m_stopped) return Result::kStopped;
  State& state = TheState();
  // Held while the writer and the sink run. Between two calls of Add the lock is free unless the
  // caller holds it, as XMLBuildInto does.
  const std::lock_guard guard(state.lock);
  CString entry;
  switch (WriteEntry(m_writer, headword, m_settings, entry)) {
    case Outcome::kWritten:
      break;
    case Outcome::kUnknown:
      m_unknown.push_back(headword);
      return Result::kUnknown;
    case Outcome::kFailed:
      m_failed.push_back(headword);
      return Result::kFailed;
  }
  // The head waits for the first written entry, so a build without one hands out nothing at all.
  // Finish reads m_started to know whether an end tag is due.
  if (!m_started) {
    std::string head = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<dict xml:lang=\"";
    head += LanguageCode(m_settings.interfaceLanguage);
    head += "\">\n";
    m_started = true;
    if (!m_sink(head)) m_stopped = true;
  }
  // The check lets blanks follow the element, so an entry may already end its line: one that
  // closes with a line end stays as it is, any other gains one.
  if (entry.IsEmpty() || entry[entry.GetLength() - 1] != '\n') entry += '\n';
  if (!m_stopped && !m_sink(entry.view())) m_stopped = true;
  return m_stopped ? Result::kStopped : Result::kWritten;
}

int MemolexBuild::Finish() {
  if (m_stopped) return -1;
  if (m_started && !m_sink("</dict>\n")) {
    m_stopped = true;
    return -1;
  }
  m_stopped = true;  // a second Finish hands out nothing
  State& state = TheState();
  const std::lock_guard guard(state.lock);
  // Emptied and refilled in place, because callers may still hold the address of these lists. If
  // the writer ran a build of its own meanwhile, the lists of that build are replaced here.
  state.unknown.RemoveAll();
  for (const CString& word : m_unknown) state.unknown.AddTail(word);
  state.failed.RemoveAll();
  for (const CString& word : m_failed) state.failed.AddTail(word);
  return static_cast<int>(m_failed.size());
}

int XMLBuildInto(const CStringList* headwords, const MemolexSink& sink) {
  State& state = TheState();
  // Held for the whole build, so another thread's set-up or build cannot come between two words;
  // the constructor, Add and Finish lock again inside it.
  const std::lock_guard guard(state.lock);
  MemolexBuild build(sink);
  if (headwords != nullptr) {
    for (POSITION pos = headwords->GetHeadPosition(); pos != nullptr;)
      if (build.Add(headwords->GetNext(pos)) == MemolexBuild::Result::kStopped) return -1;
  }
  return build.Finish();
}

// The sink used here accepts every piece, so -1 comes only from a null result.
int XMLBuild(const CStringList* headwords, CString* result) {
  if (result == nullptr) return -1;
  std::string document;
  const int failed = XMLBuildInto(headwords, [&document](std::string_view piece) {
    document += piece;
    return true;
  });
  *result = CString(std::move(document));
  return failed;
}

int XMLGetUnknownWords(CStringList** list) {
  State& state = TheState();
  const std::lock_guard guard(state.lock);
  if (list != nullptr) *list = &state.unknown;
  return state.unknown.GetCount();
}

int XMLGetFailedWords(CStringList** list) {
  State& state = TheState();
  const std::lock_guard guard(state.lock);
  if (list != nullptr) *list = &state.failed;
  return state.failed.GetCount();
}

MemolexEntryWriter MemolexSetEntryWriter(MemolexEntryWriter writer) {
  State& state = TheState();
  const std::lock_guard guard(state.lock);
  return std::exchange(state.writer, std::move(writer));
}

MemolexSettings MemolexGetSettings() {
  State& state = TheState();
  const std::lock_guard guard(state.lock);
  return state.settings;
}

// Gender and inflection class of a new German noun: shape of the word, existing entries,
// the segmenter's analysis, the ending table, shorter tails, and a default.
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/records/globals.h"
#include "platform/hostlibs/cleavo/cleavo.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "platform/win/codepage.h"
#include "platform/win/modules.h"
#include "wordclasses/german/gendertables.h"
#include "wordclasses/german/germangrammar.h"
#include "wordclasses/german/grammartext.h"

namespace {

using germantext::kBuffer;
using germantext::StartsPart;

// Finds the gender, class code and compound form of a noun by asking one source after another, and
// GuessGender stops at the first that answers. Dictionary questions go through the registered
// look-up, and segmentations come from a segmenter that is started on first use. Its solutions are
// copied into a linked list, which the compound and suffix steps walk before GuessGender frees it.
// The look-up pointer, the data folder and the two segmenter flags are process-wide, so changing
// one affects every later guess.
GermanEntryLookup* g_lookup = nullptr;
bool g_segmenterReady = false;  // set after the first successful initialisation
bool g_segmenterTried = false;  // an initialisation ran: its files are not searched again
std::string g_dataFolder;       // empty: the program's own folder

std::string WithoutMarks(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (const char c : s)
    if (!germantext::IsSolutionMark(c)) out += c;
  return out;
}

// The program's folder in Windows form, up to and including its last '\'.
std::string ProgramFolder() {
  char16_t name[1024];
  const uint32_t n = win::GetModuleFileNameW(nullptr, name, 1024);
  // A length equal to the buffer size means the path was cut, so it counts as a failure just like
  // 0.
  if (n == 0 || n >= 1024) return std::string();
  std::string path = win::Utf16ToCp1252(std::u16string(name, n));
  const std::size_t slash = path.find_last_of('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool InitSegmenter() {
  // Without its files the segmenter stays off until its folder is set again: looking for
  // them on every word would cost more than the word's whole analysis.
  if (g_segmenterReady || g_segmenterTried) return g_segmenterReady;
  g_segmenterTried = true;
  std::string folder = g_dataFolder.empty() ? ProgramFolder() : g_dataFolder;
  // An empty folder must stay empty: a lone '\' would point at the root of the drive instead of
  // leaving the bare file names.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  std::string paths[6];
  const char* exts[6] = {"mai", "mbi", "mdi", "mgi", "mni", "mii"};
  for (int i = 0; i < 6; ++i) paths[i] = folder + "Segdata." + exts[i];
  g_segmenterReady = MorphInit(paths[0].c_str(), paths[1].c_str(), paths[2].c_str(),
                               paths[3].c_str(), paths[4].c_str(), paths[5].c_str()) == 0;
  return g_segmenterReady;
}

// An exception is the text that stands before the ending, not a whole word. With the ending "ung"
// and the exception "spr", a word in "sprung" is refused while one in "dung" passes.
bool RowApplies(const GermanGenderEnding& row, const std::string& word) {
  if (!lextext::EndsWith(word, row.ending)) return false;
  const std::string exceptions = row.exceptions ? row.exceptions : "";
  std::size_t start = 0;
  while (start <= exceptions.size() && !exceptions.empty()) {
    const std::size_t comma = exceptions.find(',', start);
    const std::string tail =
        exceptions.substr(start, comma == std::string::npos ? comma : comma - start);
    // An empty item between commas is skipped, because it would leave the bare ending, which the
    // word is already known to have, and so refuse every word.
    if (!tail.empty() && lextext::EndsWith(word, tail + row.ending)) return false;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

// Tells the look-up that a guess runs, for as long as it runs.
class GuessScope {
 public:
  // The pointer is kept so that EndGuess reaches the object that got BeginGuess, even if another
  // look-up is registered in between.
  GuessScope() : lookup_(g_lookup) {
    if (lookup_) lookup_->BeginGuess();
  }
  ~GuessScope() {
    if (lookup_) lookup_->EndGuess();
  }
  GuessScope(const GuessScope&) = delete;
  GuessScope& operator=(const GuessScope&) = delete;

 private:
  GermanEntryLookup* lookup_;
};

// The words one guess looked up and found in no dictionary. A compound's parts come again
// in its other segmentations and among the shorter tails; a look-up that finds nothing
// writes nothing, and the dictionaries do not change during one guess, so it is not asked
// twice.
class NounMisses {
 public:
  // The kind is part of the key: for a proper noun the compound step asks with kind 1 and the
  // other steps with kind 2, and a miss in one says nothing about the other.
  bool Holds(std::string_view word, int kind) const {
    for (const Miss& miss : misses_)
      if (miss.kind == kind && miss.word == word) return true;
    return false;
  }
  void Add(std::string_view word, int kind) { misses_.push_back({std::string(word), kind}); }

 private:
  struct Miss {
    std::string word;
    int kind;
  };
  std::vector<Miss> misses_;
};

int LookupNounOnce(CGermanGrammar& grammar, NounMisses& misses, const char* word, int kind,
                   int* gender, char* classCode, char* compoundForm) {
  if (word != nullptr && misses.Holds(word, kind)) return 0;
  const int found = grammar.LookupNounInDictionaries(word, kind, gender, classCode, compoundForm);
  if (!found && word != nullptr) misses.Add(word, kind);
  return found;
}

// Tries the tails of each solution from the longest to the shortest, each without marks and with a
// capital first letter. For "=haus=tuer" the two '=' reach the minimum of two marks, then
// "Haustuer" is asked at the first mark and "Tuer" at the second. The first hit ends the search
// and leaves its gender and class in the outputs.
int CompoundHead(CGermanGrammar& grammar, NounMisses& misses, SegmentationNode* list, int* gender,
                 char* classCode, char* compoundForm, char* extra) {
  if (extra) extra[0] = '\0';
  for (SegmentationNode* node = list; node; node = node->next) {
    const std::string_view sol = node->solution;
    // A '?' in second place ends the whole search, not just this solution; the nodes after it are
    // not read.
    if (sol.size() > 1 && sol[1] == '?') return 0;
    int marks = 0;
    for (const char c : sol) marks += c == '=' || c == '(' || c == ')';
    if (marks < 2) continue;
    for (std::size_t i = 0; i < sol.size(); ++i) {
      if (!StartsPart(sol[i])) continue;
      std::string rest = WithoutMarks(sol.substr(i));
      if (rest.empty()) continue;
      rest[0] = grammar.ToUpperChar(rest[0]);
      *gender = 0;
      classCode[0] = '\0';
      if (LookupNounOnce(grammar, misses, rest.c_str(), 1, gender, classCode, compoundForm))
        return 1;
    }
  }
  return 0;
}

}  // namespace

// The caller keeps ownership: the object is never deleted here and must outlive its registration.
GermanEntryLookup* SetGermanEntryLookup(GermanEntryLookup* lookup) {
  GermanEntryLookup* before = g_lookup;
  g_lookup = lookup;
  return before;
}

// Clearing both flags makes the next segmentation initialise again, also after an earlier failure.
void SetSegmenterDataFolder(const char* folder) {
  g_dataFolder = folder ? folder : "";
  g_segmenterReady = false;
  g_segmenterTried = false;
}

int CGermanGrammar::LookupNounInDictionaries(const char* word, int kind, int* gender,
                                             char* classCode, char* compoundForm) {
  if (!word || !gender || !g_lookup) return 0;
  // The pair comes from the host options; without them the globals as they stand decide.
  // Either way the globals are given back unchanged.
  const int source = SourceLanguageCode, target = TargetLanguageCode;
  int pair = GetReverseLanguagePair(ReverseLanguagePair);
  if (const COptionen* options = GetPOptionen()) {
    pair = options->m_Sprachpaar;
    GetLanguageCodes(pair, &SourceLanguageCode, &TargetLanguageCode);
  }
  int found = 0;
  // The test reads the global that GetLanguageCodes may just have replaced, so it must come after
  // that call and before the old codes are put back.
  if (SourceLanguageCode == 0)
    found =
        g_lookup->LookupNounEntryUserThenSystem(word, kind, gender, classCode, compoundForm, pair);
  else
    found = g_lookup->LookupNounEntry(word, kind, gender, classCode, compoundForm, LookupDictionary,
                                      ReverseLanguagePair);
  SourceLanguageCode = source;
  TargetLanguageCode = target;
  return found ? 1 : 0;
}

// Solutions are appended through a pointer to the last link, so the list keeps the segmenter's
// order, on which the first-hit searches depend. The answer is 0 when there is no solution, and
// the list is then null with nothing to free.
int CGermanGrammar::SegmentWord(SegmentationNode** list, const char* word) {
  *list = nullptr;
  if (!word || !InitSegmenter()) return 0;
  char buffer[kBuffer];
  std::strncpy(buffer, word, kBuffer - 1);
  buffer[kBuffer - 1] = '\0';
  MorphSegment(buffer);
  SegmentationNode** tail = list;
  while (MorphMoreSolutions()) {
    const char* s = MorphNextSolution();
    if (!s) continue;
    auto* node = new SegmentationNode{};
    // The node starts zeroed and the copy stops one byte short of the array, so even a cut
    // solution is terminated.
    std::strncpy(node->solution, s, sizeof node->solution - 1);
    *tail = node;
    tail = &node->next;
  }
  return *list ? 1 : 0;
}

void CGermanGrammar::FreeSegmentations(SegmentationNode* list) {
  while (list) {
    SegmentationNode* next = list->next;
    delete list;
    list = next;
  }
}

// This entry opens its own scope and starts with no known misses. GuessGender calls CompoundHead
// directly instead, to share its misses with the tail search.
int CGermanGrammar::LookupCompoundHead(SegmentationNode* list, int /*notRead*/, int* gender,
                                       char* classCode, char* compoundForm, const char* /*word*/,
                                       char* extra) {
  const GuessScope guess;
  NounMisses misses;
  return CompoundHead(*this, misses, list, gender, classCode, compoundForm, extra);
}

// Two fixed patterns are tried on every solution before the rule list is read. Both expect exactly
// one more character after the pattern, as in "Dokument)", where "ment" begins five from the end.
int CGermanGrammar::ApplySuffixRules(SegmentationNode* list, int* gender, char* classCode) {
  const auto isLetter = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::strchr("\xC4\xD6\xDC\xE4\xF6\xFC\xDF", c);
  };
  for (SegmentationNode* node = list; node; node = node->next) {
    const std::string_view sol = node->solution;
    const std::size_t n = sol.size();
    // The test for a zero byte is needed because strchr also finds the terminator of its letter
    // list.
    if (n >= 6 && sol.compare(n - 5, 4, "ment") == 0 && isLetter(sol[n - 6]) && sol[n - 6]) {
      // Nouns in -ment are neuter with plural -e (Dokument, Instrument).
      *gender = 4;
      std::strcpy(classCode, "c");
      return 1;
    }
    // Decides the gender by segmenting a second word. From "mach%en)" the marks go, "en" is cut
    // and "t" added, giving "macht"; if a solution of that has "%t" just before its last character
    // the gender is 4, otherwise 1. When "macht" has no solution at all, the search goes on.
    if (n >= 6 && sol.compare(n - 6, 5, "ch%en") == 0) {
      std::string plain = WithoutMarks(sol);
      plain = plain.substr(0, plain.size() >= 2 ? plain.size() - 2 : 0) + "t";
      SegmentationNode* again = nullptr;
      if (SegmentWord(&again, plain.c_str())) {
        int g = 1;
        for (SegmentationNode* a = again; a; a = a->next) {
          const std::size_t m = std::strlen(a->solution);
          if (m >= 3 && std::strncmp(a->solution + m - 3, "%t", 2) == 0) g = 4;
        }
        FreeSegmentations(again);
        // Nouns in -chen keep their form in the plural (Kuchen, Zeichen).
        *gender = g;
        std::strcpy(classCode, "a");
        return 1;
      }
    }
  }
  // The rules form the outer loop, so an earlier rule wins over a later one whichever solution it
  // fits.
  for (const GermanSuffixRule* rule = GermanSuffixRuleList; std::strcmp(rule->pattern, "-");
       ++rule) {
    const std::string_view pattern = rule->pattern;
    for (SegmentationNode* node = list; node; node = node->next) {
      const std::string_view sol = node->solution;
      if (sol.size() > pattern.size() && sol.ends_with(pattern)) {
        *gender = rule->gender;
        std::strcpy(classCode, rule->classCode);
        return 1;
      }
    }
  }
  return 0;
}

// Answers 1 when a source decided and 0 when the default was used or the input refused. The
// default still fills gender and class, so a caller must look at the class code to tell these two
// apart.
int CGermanGrammar::GuessGender(const char* word, int* gender, char* classCode, char* compoundForm,
                                int properNoun, char* extra) {
  if (!word || !gender || !classCode || !extra || !compoundForm) return 0;
  extra[0] = '\0';
  std::strcpy(compoundForm, "0");
  classCode[0] = '\0';
  const std::string w = word;
  if (w.empty() || w.size() >= kBuffer) return 0;
  const unsigned char last = static_cast<unsigned char>(w.back());
  if (last == '.' || std::isdigit(last)) {
    *gender = 2;
    std::strcpy(classCode, "k");
    return 1;
  }
  const int kind = properNoun ? 2 : 1;
  const GuessScope guess;
  NounMisses misses;
  if (LookupNounOnce(*this, misses, word, kind, gender, classCode, compoundForm)) return 1;
  SegmentationNode* list = nullptr;
  if (SegmentWord(&list, word)) {
    extra[0] = '\0';
    const int found = CompoundHead(*this, misses, list, gender, classCode, compoundForm, extra) ||
                      ApplySuffixRules(list, gender, classCode);
    FreeSegmentations(list);
    if (found) return 1;
  }
  // The first row that applies wins, so the order of the table matters.
  for (const GermanGenderEnding* row = GermanGenderEndingTable; std::strcmp(row->ending, "-");
       ++row)
    if (RowApplies(*row, w)) {
      *gender = row->gender;
      std::strcpy(classCode, row->classCode);
      return 1;
    }
  // Tails lose one byte at a time from the front and keep at least three: a word of five bytes is
  // asked with its last four, then its last three. As the word is not empty, the unsigned
  // subtraction cannot wrap.
  for (std::size_t cut = 1; w.size() - cut >= 3; ++cut)
    if (LookupNounOnce(*this, misses, w.c_str() + cut, kind, gender, classCode, compoundForm))
      return 1;
  *gender = properNoun ? 4 : 2;
  std::strcpy(classCode, properNoun ? "m1" : "f");
  std::strcpy(compoundForm, "0");
  return 0;
}

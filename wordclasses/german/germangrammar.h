#pragma once
// CGermanGrammar: the German morphology routines that the word classes, the complement
// classes and the German edit words share. No data members; texts are zero-terminated
// Windows-1252 bytes in 200-byte buffers, compared byte-wise and case-sensitively.

#include "lexicon/words/lextools.h"
#include "platform/classlib/cstring.h"

class CWnd;
#include "wordclasses/german/nounclasses.h"

// The existing-entry look-ups go through the entry model, which registers this interface;
// without one every look-up finds nothing.
class GermanEntryLookup {
 public:
  virtual ~GermanEntryLookup() = default;
  // An existing entry in one dictionary (0 user, 63 system, or a set) for word, loaded for
  // the language pair: kind 1 noun, 2 proper noun. Writes gender, class code (12 bytes) and
  // compound form (200 bytes); 1 when found (also for a plural typed as a headword).
  virtual int LookupNounEntry(const char* word, int kind, int* gender, char* classCode,
                              char* compoundForm, int dictionary, int pair) = 0;
  // The same in the user dictionary, then in the system one when the user's lacks it.
  virtual int LookupNounEntryUserThenSystem(const char* word, int kind, int* gender,
                                            char* classCode, char* compoundForm, int pair) {
    return LookupNounEntry(word, kind, gender, classCode, compoundForm, 0, pair) ||
           LookupNounEntry(word, kind, gender, classCode, compoundForm, 63, pair);
  }
  // One guess asks about a word, its parts and its tails while nothing is written: between
  // BeginGuess and EndGuess the look-ups may keep what they learnt. Pairs nest.
  virtual void BeginGuess() {}
  virtual void EndGuess() {}
};
// Registers the look-up (null: none); answers the one registered before.
GermanEntryLookup* SetGermanEntryLookup(GermanEntryLookup* lookup);

// One segmentation of a word; a list is freed with CGermanGrammar::FreeSegmentations.
struct SegmentationNode {
  char solution[256];
  SegmentationNode* next;
};

class CGermanGrammar : public virtual CLexTools {
 public:
  // --- Spelling label and noun inflection ---
  CString GetLabel(int spellingMask, int uiOffset, CString& out) override;
  int GetNounForms(const CString& lemma, int genderClass, const CString& classCode, CString& nomSg,
                   CString& genSg, CString& nomPl, CString& datPl, int properNoun);
  short InflectNoun(char* nomSg, char* genSg, char* nomPl, char* datPl, const char* lemma,
                    int genderClass, const char* classCode, const char* givenPlural);
  int ApplyFormRule(const char* classCode, char* out, const char* lemma, GermanNounFormRule rule,
                    GermanNounFormRule nominativeRule);
  int ApplyUmlaut(char* dest, const char* source);
  int StripNominativeEnding(char* word, GermanNounFormRule nominativeRule);
  void FindNounClassForForms(const char* nomSg, const char* genSg, const char* nomPl,
                             const char* datPl, int genderClass, char* classCode, int properNoun);
  int ClassRowMatchesForms(const char* nomSg, const char* genSg, const char* nomPl,
                           const char* datPl, int genderClass, char* classCode, int row);
  int FormMatchesRule(const char* base, const char* typed, GermanNounFormRule nominativeRule,
                      GermanNounFormRule rule);
  int IsStemPlusEnding(const char* typed, const char* stem, const char* ending);
  int CheckNounClassCode(int genderClass, CString classCode);
  char* CapitalizeNoun(char* text);
  // Non-zero when the system dictionary (63) of the library's engine handle has word.
  int LemmaExists(const char* word);

  // --- Gender and class of a new noun ---
  int GuessGender(const char* word, int* gender, char* classCode, char* compoundForm,
                  int properNoun, char* extra);
  int LookupNounInDictionaries(const char* word, int kind, int* gender, char* classCode,
                               char* compoundForm);
  int SegmentWord(SegmentationNode** list, const char* word);
  void FreeSegmentations(SegmentationNode* list);
  int LookupCompoundHead(SegmentationNode* list, int notRead, int* gender, char* classCode,
                         char* compoundForm, const char* word, char* extra);
  int ApplySuffixRules(SegmentationNode* list, int* gender, char* classCode);

  // --- Verb forms and participles ---
  void GetVerbForms(const char* separable, const char* inseparable, const char* baseVerb,
                    int strong, char* present3, char* past, char* subjunctive, char* imperative,
                    char* participle);
  void GetPastParticiple(const char* separable, const char* inseparable, const char* baseVerb,
                         int strong, char* participle, char* secondParticiple);
  int LookupStrongVerb(const char* separable, const char* inseparable, const char* baseVerb,
                       int strong, char* present3, char* past, char* subjunctive, char* imperative,
                       char* participle);
  void GetWeakParticiple(const char* separable, const char* inseparable, const char* baseVerb,
                         char* present3, char* past, char* subjunctive, char* imperative,
                         char* participle);
  int IsDoubleParticipleVerb(const char* baseVerb);
  int IsNoGeVerb(const char* baseVerb);
  int IsGeAfterPrefix(const char* prefix);
  int IsStrongVerb(CString verb, CString separable, CString secondSeparable, CString inseparable,
                   int strong);
  // The first participle of the verb with this stem, or the second when preferSecond is set
  // and the verb has one; 1 when out is not empty.
  int ParticipleFromStem(CString& out, CString stem, CString separable, CString inseparable,
                         int strong, int preferSecond);
  // The past form, then a blank and the separable part when there is one (kam an); 1 when
  // out is not empty.
  int PastTenseFromStem(CString& out, CString stem, CString separable, CString inseparable,
                        int strong, int weakOnly);
  int InfinitiveFromStem(CString& out, CString stem);
  int StemFromInfinitive(CString infinitive, CString& out);

  // --- Verb prefix analysis ---
  void ThirdPersonFromInfinitive(const char* infinitive, char* out);
  int FindSeparablePrefix(CString text, int exact);
  int IsInseparablePrefix(CString text);
  int LetterIndex(int ch);
  CString AnalyseVerb(CString verb, CString& separable, CString& secondSeparable,
                      CString& inseparable, CString& stem);
  void SplitVerbPrefix(const char* verb, char* separable, char* secondSeparable, char* inseparable,
                       char* baseStem);
  int AnalyseVerbByTables(const char* verb, char* separable, char* secondSeparable,
                          char* inseparable);
  int AnalyseVerbBySegments(const char* verb, char* separable, char* secondSeparable,
                            char* inseparable, char* baseStem);
  int ClassifyPrefixPart(const char* solution, const char* part, char* inseparable);

  // --- Cases and small tests ---
  void FillPrepositionCombo(CWnd* comboBox, int uiOffset);
  CString GetCaseName(CString preposition, CString caseKeyword, int uiOffset, CString& out);
  CString GetCaseForm(CString& out, const CString& word, int caseCode, int plural);
  CString GetCasePlaceholder(int caseCode, CString& out);
  CString GetAttributiveEnding(CString adjective, int gender, int number, int caseCode,
                               CString& out);
  CString MatchEndingTableA(CString stem, CString form, CString& out);
  CString MatchEndingTableB(CString stem, CString formOrEnding, CString& out);
  int GenderFromLetter(CString letter);
  int HasTripleLetter(CString text);
};

// The folder the segmenter's data files are read from: the program's own folder unless a
// test or host names another (Windows form or native; null: back to the program's folder).
void SetSegmenterDataFolder(const char* folder);

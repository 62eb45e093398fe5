#pragma once
// CFrenchGrammar: the French morphology routines the French word classes and edit words
// share: gender guess, plural through the inflection library, elision, the vowel test.
// Texts are Windows-1252 bytes.

#include "lexicon/words/lextools.h"
#include "platform/classlib/cstring.h"

class CWnd;

// The existing-entry look-ups go through the entry model, which registers this interface;
// without one every look-up finds nothing.
class FrenchEntryLookup {
 public:
  virtual ~FrenchEntryLookup() = default;
  // An entry of dictionary for word with a sense of kind (1 noun, 2 proper noun); each
  // output is written only when not null. 1 when found.
  virtual int LookupEntry(const char* word, int kind, int* gender, char* inflection,
                          char* secondText, int* option, int dictionary, int pair) = 0;
  // An entry with a verb sense: its inflection class and whether it takes être.
  virtual int LookupVerbEntry(const char* word, int* inflectionClass, int* usesEtre, int dictionary,
                              int pair) = 0;
};
// Registers the look-up (null: none); answers the one registered before.
FrenchEntryLookup* SetFrenchEntryLookup(FrenchEntryLookup* lookup);

class CFrenchGrammar : public virtual CLexTools {
 public:
  int IsVowel(int ch);
  int GuessNounGender(const char* word, int* gender, char* inflection, char* secondText,
                      int properNoun);
  int FindNounEntryForPair(const char* word, int kind, int* gender, char* inflection,
                           char* secondText);
  int FindEntryForPair(const char* word, int* inflectionClass, int* usesEtre);
  // The plural (at most 127 bytes) of a noun with an entry, for the pairs 5 and 7: 1 when
  // written; 0 for other pairs or when no entry is found (the buffer is left alone).
  int GetNounPlural(CString word, char* plural);
  int NounTakesElision(CString word);
  // Every offered French preposition, apostrophes undoubled; no item data.
  void FillPrepositionCombo(CWnd* comboBox, int uiOffset);
};

// The current language pair: the host options' pair, or without options the pair the
// language globals describe (the reverse of ReverseLanguagePair).
int CurrentFrenchLookupPair();

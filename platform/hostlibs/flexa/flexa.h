#pragma once
// Flexa: French inflection of nouns, verbs and adjectives. Texts are Windows-1252 bytes.
// Every function writes its text output and returns 1 when it built a form, 0 when it could
// not (the output is then empty); callers rely on the text only.
//
// Noun classes (CFFlexClass class name): "" regular (-s, -x after -eau/-au/-eu and seven
// -ou words, -aux for -al and seven -ail words), "al" (-al -> -aux), "x" (+x), "lx"
// (-ail -> -aux), "s" (+s always), "inv" (no change) and "irreg" (the stem registered under
// "pl"). An inflection request (CFFlexSpec) holds ten ints:
//   [0] mood: 1 indicative, 5 infinitive    [1] tense: 1 present, 9 compound past
//   [2] person 1-3    [3] number: 1 singular, 2 plural    [4] gender: 1 masculine, 2 feminine
//   [8] auxiliary of the compound past: 1 avoir, 2 être
//   [9] 1 when the participle agrees with the subject (être without a reflexive pronoun)
// Verb classes (decimal text): 1 first group (-er; stem without -er), 2 second group (-ir
// with -iss-), 3 -re verbs like vendre, 4 -ir verbs like partir (stem without -ir), 10 an
// irregular verb (stem = infinitive; the library knows its forms).

#include <utility>
#include <vector>

#include "platform/classlib/cstring.h"

class CFFlexClass {
 public:
  CFFlexClass(int gender, CString className);
  // A second stem under a tag ("pl": the irregular plural of class "irreg").
  void AddSecstem(CString stem, CString tag);

  int Gender() const { return m_gender; }
  const CString& ClassName() const { return m_className; }
  // The stem registered under tag, or the empty text.
  CString Secstem(const CString& tag) const;

 private:
  int m_gender;
  CString m_className;
  std::vector<std::pair<CString, CString>> m_secstems;  // tag, stem
};

class CFFlexSpec {
 public:
  CFFlexSpec(int v0, int v1, int v2, int v3, int v4, int v5, int v6, int v7, int v8, int v9);
  int Value(int index) const { return index >= 0 && index < 10 ? m_values[index] : 0; }

 private:
  int m_values[10];
};

// One noun form: the word itself in the singular, its plural by the class in the plural.
int fnoun(CFFlexClass* flexClass, CFFlexSpec* spec, CString word, CString& out);
// One verb form of the verb with this stem and the class's inflection class; formFlag is
// accepted for the callers' sake and does not change the form.
int fverb(CFFlexClass* flexClass, CFFlexSpec* spec, CString stem, CString& out, int formFlag);
// The stem of a verb of a known class (argument is not read).
int getVerbStem(int argument, CString verb, int inflectionClass, CString& out);
// The class of a verb as decimal text (empty when the verb has none) and its stem.
int getVerbMorph(int argument, CString verb, CString& classText, CString& stem);
// The default feminine of a masculine adjective form (the last argument is not read).
int crDefaultAdjFemForm(CString masculine, CString& feminine, int mode);

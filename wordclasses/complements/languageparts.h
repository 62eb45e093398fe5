#pragma once
// The syntax parts and condition describers of the four languages: each makes the value
// list of its language; the German describer also shapes the words it shows.

#include "lexicon/conditions/describer.h"
#include "wordclasses/german/germangrammar.h"

template <int Language>
class CLanguageSyntaxPartOf : public CSyntaxPart {
 public:
  CPartValueList* CreateValueList() override;  // a complement-type list of the language
};

class CGermanSyntaxPart : public CLanguageSyntaxPartOf<0> {};
class CEnglishSyntaxPart : public CLanguageSyntaxPartOf<1> {};
class CSpanishSyntaxPart : public CLanguageSyntaxPartOf<2> {};
class CFrenchSyntaxPart : public CLanguageSyntaxPartOf<4> {};

template <int Language>
class CLanguageConditionDescriberOf : public CConditionDescriber {
 public:
  CPartValueList* CreateValueList() override;  // a filler list of the language
  int GetLanguage() override { return Language; }
};

class CEnglishConditionDescriber : public CLanguageConditionDescriberOf<1> {};
class CSpanishConditionDescriber : public CLanguageConditionDescriberOf<2> {};
class CFrenchConditionDescriber : public CLanguageConditionDescriberOf<4> {};

class CGermanConditionDescriber : public CLanguageConditionDescriberOf<0>, public CGermanGrammar {
 public:
  // A single word (or one whose only blank ends it) with its first letter and every letter
  // after a hyphen in upper case; of several words only the first letter after the first
  // blank.
  CString AdjustNounText(CString text) override;
  // The infinitive of the stem when it is a headword of the dictionary, else "".
  CString& BuildWordForm(const CString& stem, CString& out, int first, int second) override;
};

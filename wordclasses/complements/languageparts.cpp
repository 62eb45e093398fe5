/*
 * Connects syntax parts and condition describers to the value lists of their language, and shapes
 * the German words a describer shows. The template parameter is passed on as the language code, so
 * the classes need no field for it.
 */
#include "wordclasses/complements/languageparts.h"

#include <string>

#include "lexicon/complements/semtypetable.h"
#include "wordclasses/complements/languagevalues.h"

template <int Language>
CPartValueList* CLanguageSyntaxPartOf<Language>::CreateValueList() {
  return NewPartTypeValueList(Language);
}

template <int Language>
CPartValueList* CLanguageConditionDescriberOf<Language>::CreateValueList() {
  return NewFillerValueList(Language);
}

// The template bodies are visible only in this source file, so a language used elsewhere needs its
// instance here, or the program does not link.
template class CLanguageSyntaxPartOf<0>;
template class CLanguageSyntaxPartOf<1>;
template class CLanguageSyntaxPartOf<2>;
template class CLanguageSyntaxPartOf<4>;
template class CLanguageConditionDescriberOf<0>;
template class CLanguageConditionDescriberOf<1>;
template class CLanguageConditionDescriberOf<2>;
template class CLanguageConditionDescriberOf<4>;

// "haus-boot" becomes "Haus-Boot", while "rotes haus" becomes "rotes Haus".
CString CGermanConditionDescriber::AdjustNounText(CString text) {
  std::string s = text.str();
  const std::size_t blank = s.find(' ');
  const std::size_t word =
      blank == std::string::npos ? std::string::npos : s.find_first_not_of(' ', blank);
  if (word == std::string::npos) {
    // One word: capitalised, also after each hyphen.
    for (std::size_t i = 0; i < s.size(); ++i)
      if (i == 0 || s[i - 1] == '-') s[i] = GermanToUpper(s[i]);
  } else {
    s[word] = ToUpperChar(s[word]);
  }
  return CString(s);
}

CString& CGermanConditionDescriber::BuildWordForm(const CString& stem, CString& out, int, int) {
  out.Empty();
  CString infinitive;
  if (InfinitiveFromStem(infinitive, stem) && LemmaExists(infinitive)) out = infinitive;
  return out;
}

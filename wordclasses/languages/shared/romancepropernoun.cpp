/*
 * Writes and reads proper nouns in the romance notation. The inflection bracket is passed on to
 * romancenoun, while the target term is built and taken apart here, because a proper noun may have
 * no gender. FillTargetText writes one term for a noun without segments and otherwise lets
 * SegmentedText place the term among them. ParseTargetText takes either a bracketed term or a
 * plain word and overwrites base form, gender, number and class in both cases.
 */
#include "wordclasses/languages/shared/romancepropernoun.h"

#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "wordclasses/languages/shared/nounterms.h"
#include "wordclasses/languages/shared/romancenoun.h"

namespace romancepropernoun {

using namespace nounterms;
using worddrivers::Field;

void FillInflection(CProperNoun& noun, sourcepart* record) {
  PutCut(record->inflection, romancenoun::Bracket(noun.m_Gender, noun.m_Number,
                                                  noun.m_InflectionClass, noun.m_PluralForm));
}

void ParseInflection(CProperNoun& noun, const char* inflection) {
  romancenoun::ParseBracket(inflection != nullptr ? inflection : "", noun.m_Gender, noun.m_Number,
                            noun.m_InflectionClass);
}

// The first property that applies supplies the token: number 1 or 2, then the plural form, then
// the inflection class. With gender text m, Paris becomes ['Paris'|m] without a token and
// ['Paris',m|nsg] with number 1.
CString BuildTargetTerm(CProperNoun& noun, const CString& word) {
  // A proper noun without gender writes none, so that it reads back without one.
  const std::string g = RomanceGenderText(noun.m_Gender);
  std::string token;
  if (noun.m_Number == 1)
    token = "nsg";
  else if (noun.m_Number == 2)
    token = "npl";
  else if (!noun.m_PluralForm.IsEmpty())
    token = notation::Quoted(noun.m_PluralForm.view());
  else if (!noun.m_InflectionClass.IsEmpty())
    token = noun.m_InflectionClass.str();
  // Every apostrophe doubled, or the reader would end the word at the first one.
  std::string term = "[" + notation::Quoted(word.view());
  term += token.empty() ? "|" + g + "]" : "," + g + "|" + token + "]";
  return CString(term);
}

int FillTargetText(CProperNoun& noun, transpart* record) {
  const auto term = [&](const CString& w) { return BuildTargetTerm(noun, w).str(); };
  const std::string text = SegmentCount(noun) == 0
                               ? term(noun.m_BaseForm)
                               : romancenoun::SegmentedText(noun, term, true, true);
  return worddrivers::Put(record->targetText, text) ? 0 : -1;
}

// The type name depends on the host's run-time language, so a language other than 0 or 1 gives
// false before the owner's types are searched.
bool OwnerIsLastName(const CWord& word) {
  const COptionen* options = GetPOptionen();
  if (options == nullptr || options->m_pRunTime == nullptr || word.m_pOwner == nullptr)
    return false;
  const int language = options->m_pRunTime->m_Sprache;
  if (language != 0 && language != 1) return false;
  return word.m_pOwner->m_SemTypes.FindFirstStringIndex(language == 0 ? "Nachname" : "lastname") >=
         0;
}

void ParseTargetText(CProperNoun& noun, transpart* record) {
  const bool lastName = OwnerIsLastName(noun);
  std::string t = Field(record->targetText);
  if (StartsWith(t, "[")) {
    std::string word, rest;
    SplitListHead(t, word, rest);
    if (StartsWith(word, "'")) word = notation::Unquoted(word);
    noun.m_BaseForm = CString(word);
    // Reset before the token is read: a term without a token, or with irreg, must keep number 4
    // and an empty class rather than values from an earlier parse.
    noun.m_Gender = 0;
    noun.m_Number = 4;
    noun.m_InflectionClass.Empty();
    std::string gender = rest, token;
    // With a token the rest is itself a list, as [m|nsg], and is split again. Without one, rest is
    // already the gender text.
    if (StartsWith(rest, "[")) {
      std::string tail, more;
      SplitListHead(rest, gender, tail);
      SplitListHead(tail, token, more);
      if (token == "nsg")
        noun.m_Number = 1;
      else if (token == "npl")
        noun.m_Number = 2;
      else if (token == "ui")
        noun.m_Number = 3;
      else if (token != "irreg")
        noun.m_InflectionClass = CString(token);
    }
    noun.m_Gender = RomanceGenderCode(gender);
    return;
  }
  notation::StripWrapper(t, notation::Wrappers::kUiOnly);
  if (StartsWith(t, "'")) t = notation::Unquoted(t);
  noun.m_BaseForm = CString(t);
  noun.m_Gender = lastName ? 0 : 1;
  noun.m_InflectionClass.Empty();
  // A plain word gets number 0, unlike the 4 of a bracketed term without a token.
  noun.m_Number = 0;
}

}  // namespace romancepropernoun

/*
 * Carries the English noun between dictionary records, target notation and its own members. Both
 * directions meet in m_Number: 1 is "sg", 2 is "pl", 3 a plural equal to the singular, 5 a
 * different plural given in the target text, 4 no number stated, 0 a word marked as uninflected.
 * Parsing sets m_Number, m_BaseForm and m_PluralForm together, and writing chooses its notation
 * from them, so a change to one must keep the others in step. The regular plural and singular
 * rules at the end supply the form a target text leaves out.
 */
#include "wordclasses/english/words/englishnoun.h"
#include <cstring>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/english/words/englishadjective.h"
#include "wordclasses/family/closedclass_english.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/nounterms.h"
#include "wordclasses/languages/shared/romancenoun.h"

CEnglishNoun::CEnglishNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CEnglishNoun::CEnglishNoun(const CEnglishNoun* other) : CNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CEnglishNoun::CreateAdjective() { return familyslots::NewOrNull<CEnglishAdjective>(); }
CArticle* CEnglishNoun::CreateArticle() { return familyslots::NewOrNull<CEnglishArticle>(); }
CPreposition* CEnglishNoun::CreatePreposition() {
  return familyslots::NewOrNull<CEnglishPreposition>();
}
CPronoun* CEnglishNoun::CreatePronoun() { return familyslots::NewOrNull<CEnglishPronoun>(); }
CComplementSlot* CEnglishNoun::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kEnglish, 1);
}
CSyntaxPart* CEnglishNoun::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kEnglish);
}
CConditionDescriber* CEnglishNoun::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kEnglish);
}

int CEnglishNoun::GetSlotCode(int index) {
  const CComplementSlot* slot = GetSlot(index);
  if (slot == nullptr) return 0;
  if (slot->m_Code == 2 && slot->m_pValues != nullptr) {
    CString preposition, caseName;
    // Only the result counts here: the preposition and case found are dropped, and a negative
    // result leaves the slot's own code 2 in force.
    if (slot->m_pValues->FindPreposition(preposition, caseName) >= 0) return 16;
  }
  return slot->m_Code;
}

// --- Number and target texts.

namespace {

using namespace nounterms;
using worddrivers::Field;

// strchr also finds the terminating zero of the set, so without the first test the '\0' that
// LetterAt gives for a missing letter would count as a member.
bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

// The letter at i, or none before the start of the word.
char LetterAt(const std::string& w, std::ptrdiff_t i) {
  // The index is signed so that n - 2 of a one-letter word is -1 and gives '\0' instead of
  // wrapping round to a huge position.
  return i >= 0 && i < static_cast<std::ptrdiff_t>(w.size()) ? w[i] : '\0';
}

// Number kind 3 holds a plural that is the singular: the head alone when the forms dialog
// cut it to its head (a plural with a blank, "fish and chips"), else the whole word
// ("o'clock", "rock'n'roll": segments joined without a blank).
bool SingularIsPlural(CEnglishNoun& noun) {
  const CString plural = noun.MakeLower(noun.m_PluralForm);
  return plural == noun.MakeLower(noun.m_BaseForm) || plural == noun.MakeLower(noun.m_Lemma);
}

}  // namespace

// Numbers 0, 4 and 5 give an empty field, and so does a 3 whose plural matches neither the base
// form nor the lemma.
void CEnglishNoun::FillNumber(sourcepart* record) {
  const char* number = "";
  if (m_Number == 1)
    number = "sg";
  else if (m_Number == 2)
    number = "pl";
  else if (m_Number == 3 && SingularIsPlural(*this))
    number = "sgpl";
  PutCut(record->kind, number);
}

sourcepart* CEnglishNoun::MakePluralPart(int dictionary, sourcepart* main) {
  return romancenoun::MakePluralPart(*this, dictionary, main);
}

// Needs m_BaseForm to be set already, because "sgpl" copies it into the plural. A null or unknown
// kind counts as no number and gives 4. The plural is emptied first, so nothing survives from an
// earlier parse.
void CEnglishNoun::ParseInflection(const char*, const char* kind) {
  const std::string number = kind != nullptr ? kind : "";
  m_PluralForm.Empty();
  if (number == "pl") {
    m_Number = 2;
  } else if (number == "sg") {
    m_Number = 1;
  } else if (number == "sgpl") {
    m_Number = 3;
    m_PluralForm = m_BaseForm;
  } else {
    m_Number = 4;
  }
  m_InflectionClass.Empty();
  m_PluralText.Empty();
  m_Gender = 0;
}

void CEnglishNoun::ParseAttachedPart(sourcepart* record) {
  romancenoun::ParseAttachedPart(*this, record, false);
}

namespace {

// The noun's target text; the writer refuses it when it does not fit the field.
std::string BuildTargetText(CEnglishNoun& noun) {
  using notation::Doubled;
  // A single word needs no segments. Number 5 with "child" and "children" gives
  // ['child'|'children'], number 3 with "sheep" gives ['sheep'|'sheep'], and number 2 wraps the
  // quoted word so that reading it back does not form a plural of it again.
  if (SegmentCount(noun) == 0) {
    const std::string w = Doubled(noun.m_BaseForm.view());
    if (noun.m_Number == 5 && !noun.m_PluralForm.IsEmpty())
      return "['" + w + "'|" + notation::Quoted(noun.m_PluralForm.view()) + "]";
    if (noun.m_Number == 3) return "['" + w + "'|'" + w + "']";
    if (noun.m_Number == 2) return notation::Wrapped("'" + w + "'");
    return "'" + w + "'";
  }
  const int head = HeadSegment(noun);
  // A negative head index means no head, and then each segment is treated as standing before it.
  const int beforeEnd = head < 0 ? SegmentCount(noun) : head;
  std::string text;
  for (int i = 0; i < beforeEnd; ++i) {
    if (i == 0) text += "'";
    text += Doubled(Segment(noun, i)->m_Text.view()) + " ";
  }
  if (head < 0) {
    // No head: the words alone, closed as one quoted text.
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text.empty() ? text : text + "'";
  }
  // The loop writes the opening quote only when a word precedes the head, so a head in first place
  // gets its quote here.
  if (text.empty()) text = "'";
  const CString& headText = Segment(noun, head)->m_Text;
  // A plural-only phrase is written with its head in the singular: "cards" after "credit" gives
  // 'credit card'. The plural is left to the number field, from which ParseTargetText forms it
  // again.
  if (noun.m_Number == 2) {
    CString singular;
    noun.MakeSingular(headText, singular);
    text += Doubled(singular.view()) + "'";
  } else if (!noun.m_PluralForm.IsEmpty()) {
    // m_PluralForm holds the plural of the head alone, so the words before it are repeated in both
    // halves: "credit", "card" and "cards" give ['credit card'|'credit cards'].
    const std::string p = text;
    text = "[" + p + Doubled(headText.view()) + "'|" + p + Doubled(noun.m_PluralForm.view()) + "']";
  } else {
    text += Doubled(headText.view()) + "'";
  }
  text += worddrivers::TrailingSegmentsText(noun.m_Segments, head, false);
  return text;
}

}  // namespace

// Returns 0 when the text was stored and -1 when it does not fit the field.
int CEnglishNoun::FillTargetText(transpart* record) {
  return worddrivers::Put(record->targetText, BuildTargetText(*this)) ? 0 : -1;
}

// Works from the outside in: first the part after the head is split off, then the list, the
// wrapper and the quotes are peeled from the head, and last the number field overrules the number
// found in the text.
void CEnglishNoun::ParseTargetText(transpart* record) {
  const std::string t = Field(record->targetText);
  std::string headText = t;
  CMultiwordPart* headSeg = nullptr;
  std::size_t p = std::string::npos, width = 0;
  // The separators are tried in this order, not by position, so " ::: " wins even where " :: "
  // stands earlier in the text.
  for (const char* sep : {" ::: ", " // ", " :: "}) {
    p = t.find(sep);
    if (p != std::string::npos) {
      width = std::strlen(sep);
      break;
    }
  }
  if (p != std::string::npos) {
    // The head segment is added first to keep it ahead of the trailing one. Its text stays empty
    // until the base form is final, at the end of the method.
    headSeg = AddSegment(*this, "", 1);
    std::string trailing = t.substr(p + width);
    // Parentheses go before quotes, so ('x') loses both layers. The last character is dropped with
    // the first without being looked at.
    if (StartsWith(trailing, "(") && trailing.size() >= 2)
      trailing = trailing.substr(1, trailing.size() - 2);
    if (StartsWith(trailing, "'") && trailing.size() >= 2)
      trailing = trailing.substr(1, trailing.size() - 2);
    AddSegment(*this, notation::Undoubled(trailing), 2);
    CString head(t.substr(0, p));
    // With "aj(" taken out its closing parenthesis has no partner, so the parentheses that close
    // are removed as well; aj('red') becomes 'red'.
    if (head.Replace("aj(", "") > 0) head.Remove(')');
    head.Remove(':');
    headText = head.str();
  }

  std::string plural;
  bool listed = false;
  if (StartsWith(headText, "[")) {
    const std::vector<std::string> items = ListItems(headText, 2);
    headText = items[0];
    StripPair(headText, '\'', '\'');
    plural = notation::Unquoted(items[1]);
    listed = true;
  }
  // The wrapper stands outside the quotes and must go first, or the quotes would not be at the
  // ends of the text. Parentheses are tried only when there are no quotes.
  const bool uninflected = notation::StripWrapper(headText);
  if (!StripPair(headText, '\'', '\'')) StripPair(headText, '(', ')');
  m_BaseForm = CString(notation::Undoubled(headText));
  m_PluralForm = CString(plural);
  // ['sheep'|'sheep'] gives 3, ['child'|'children'] gives 5, and a plain 'card' gives 4.
  m_Number = listed ? (plural == m_BaseForm.str() ? 3 : 5) : 4;
  // An uninflected word serves as its own plural, which also keeps the "pl" branch below from
  // changing it.
  if (uninflected) {
    m_Number = 0;
    m_PluralForm = m_BaseForm;
  }
  m_Gender = 0;
  m_InflectionClass.Empty();
  m_PluralText.Empty();

  const std::string number = Field(record->targetNumber);
  if (number == "sg") {
    m_Number = 1;
  } else if (number == "pl") {
    m_Number = 2;
    // Only a plain word is made plural: 'card' with "pl" becomes the base form "cards". A listed
    // plural or a wrapped word leaves the base form as it was read.
    if (!uninflected && m_PluralForm.IsEmpty()) {
      CString plural2;
      MakePlural(m_BaseForm, plural2);
      m_BaseForm = plural2;
    }
  }
  // Must follow the number step, so that the head segment receives the plural when one was formed.
  if (headSeg != nullptr) headSeg->m_Text = m_BaseForm;
}

// Decides by the last one or two letters: "church" gives "churches" but "month" gives "months". An
// empty word stays empty.
void CEnglishNoun::MakePlural(const CString& word, CString& out) {
  const std::string w = word.str();
  const auto n = static_cast<std::ptrdiff_t>(w.size());
  const char last = LetterAt(w, n - 1), before = LetterAt(w, n - 2);
  std::string result = w;
  if (w.empty()) {
    result = w;
  } else if (last == 'h' && (before == 'c' || before == 's')) {
    result += "es";
  } else if (last == 's') {
    // "analysis" loses three letters and gains "ses", giving "analyses"; other words in "s" take
    // "es", as "bus" gives "buses". The length test keeps the bare word "sis" out of the first
    // rule.
    if (n > 3 && nounterms::EndsWith(w, "sis"))
      result = w.substr(0, w.size() - 3) + "ses";
    else
      result += "es";
  } else if (last == 'x' || last == 'z') {
    result += "es";
  } else if (last == 'y') {
    // After a vowel, accented ones included, the y stays: "day" gives "days", while "city" gives
    // "cities". The accented letters are single bytes, so the word must be in a one-byte encoding.
    if (IsOneOf(before, "aeiouy\xE4\xF6\xFC\xE9"))
      result += "s";
    else
      result = w.substr(0, w.size() - 1) + "ies";
  } else {
    result += "s";
  }
  out = CString(result);
}

void CEnglishNoun::MakeSingular(const CString& word, CString& out) {
  std::string w = word.str();
  const auto n = static_cast<std::ptrdiff_t>(w.size());
  // A word without a final "s" is returned unchanged.
  if (!nounterms::EndsWith(w, "s")) {
    out = CString(w);
    return;
  }
  if (nounterms::EndsWith(w, "es")) {
    const char c = LetterAt(w, n - 3), prev = LetterAt(w, n - 4);
    // Here c is the letter before "es" and prev the one before that. "boxes" has x and gives
    // "box"; "churches" has h after c and gives "church".
    if (c == 's' || c == 'x' || c == 'z' || (c == 'h' && (prev == 's' || prev == 'c'))) {
      out = CString(w.substr(0, w.size() - 2));
      return;
    }
    // "cities" has i after the consonant t, so "ies" turns into "y" and gives "city". A missing
    // letter before the i does not count as a consonant.
    if (c == 'i' && prev != '\0' && !IsOneOf(prev, "aeiouy")) {
      out = CString(w.substr(0, w.size() - 3) + "y");
      return;
    }
  }
  // What is left loses just its "s", as "cards" gives "card".
  w.pop_back();
  out = CString(w);
}

/*
 * Converts the German proper noun between its members and the texts of the dictionary records, for
 * single words and for names of more than one segment. FillInflection and BuildTargetTerm write
 * the brackets that ParseInflection reads back; ParseTargetText splits the segments off first and
 * then passes it the list without the word. The number is taken from the record's number field or
 * from marks in the class. An object without segments is written as the bare term.
 */
#include "wordclasses/german/words/germanpropernoun.h"

#include "lexicon/conditions/termlists.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/nounterms.h"

CGermanProperNoun::CGermanProperNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanProperNoun::CGermanProperNoun(const CGermanProperNoun* other) : CProperNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanProperNoun::CreateAdjective() {
  return familyslots::NewOrNull<CGermanAdjective>();
}
CArticle* CGermanProperNoun::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanProperNoun::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanProperNoun::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
// Null is the regular answer here and in the next two methods, not a failed allocation, so callers
// must cope with it.
CComplementSlot* CGermanProperNoun::CreateComplementSlot() { return nullptr; }
CSyntaxPart* CGermanProperNoun::CreateSyntaxPart() { return nullptr; }
CConditionDescriber* CGermanProperNoun::CreateConditionDescriber() { return nullptr; }

// --- Inflection and target texts.

namespace {

using namespace nounterms;
using worddrivers::Field;

// One gender text for the bracket and the target term alike, so a word without gender
// reads back the same from both: m, nt, and f for any other gender.
const char* GenderText(int gender) { return gender == 1 ? "m" : gender == 4 ? "nt" : "f"; }

}  // namespace

void CGermanProperNoun::FillNaturalGender(sourcepart* record) {
  switch (m_Gender) {
    case 0:
      record->features[0] = '\0';
      break;
    case 1:
      PutCut(record->features, "male");
      break;
    case 2:
      PutCut(record->features, "fem");
      break;
    case 3:
      PutCut(record->features, "male&fem");
      break;
    // Gender 4, which ParseTargetText sets for a word without a bracket, leaves the field
    // untouched, so it must hold a proper value before the call.
    default:
      break;
  }
}

void CGermanProperNoun::FillInflection(sourcepart* record) {
  std::string bracket = "[";
  bracket += GenderText(m_Gender);
  bracket += "|" + m_InflectionClass.str() + "]";
  PutCut(record->inflection, bracket);
  record->kind[0] = '\0';
}

void CGermanProperNoun::ParseInflection(const char* inflection, const char* kind, const char*) {
  const std::string text = inflection != nullptr ? inflection : "";
  const std::string number = kind != nullptr ? kind : "";
  m_Number = 0;
  if (StartsWith(text, "[")) {
    const std::vector<std::string> items = ListItems(text, 2);
    m_Gender = GermanGenderCode(items[0]);
    m_InflectionClass = CString(items[1]);
  } else {
    if (text == "sg") {
      // "sg" alone is a number and no class; the 1 set here holds unless a test below overrides
      // it, as kind "pl" does.
      m_InflectionClass.Empty();
      m_Number = 1;
    } else {
      m_InflectionClass = CString(text);
    }
    m_Gender = 0;
  }
  // The order settles conflicts: with class "nurpl" and kind "sg" the number is 2, but with class
  // "nurpl2" and kind "sg" it is 1, as only the two exact names outrank kind. The marks inside
  // text count only when kind names no number.
  if (number == "pl" || m_InflectionClass == "nurpl" || m_InflectionClass == "nurpl1")
    m_Number = 2;
  else if (number == "sg")
    m_Number = 1;
  else if (number == "sgpl")
    m_Number = 3;
  else if (text.find("nsg") != std::string::npos)
    m_Number = 1;
  else if (text.find("nurpl") != std::string::npos)
    m_Number = 2;
}

CString CGermanProperNoun::BuildTargetTerm(const CString& word) {
  std::string term = "[" + notation::Quoted(word.view());
  // The bar stands before the last item, so the gender moves behind it when there is no class:
  // ['W'|f] against ['W',f|c].
  if (m_InflectionClass.IsEmpty()) {
    term += "|";
    term += GenderText(m_Gender);
    term += "]";
  } else {
    term += ",";
    term += GenderText(m_Gender);
    term += "|" + m_InflectionClass.str() + "]";
  }
  return CString(term);
}

int CGermanProperNoun::FillTargetText(transpart* record) {
  if (SegmentCount(*this) == 0)
    return worddrivers::Put(record->targetText, BuildTargetTerm(m_BaseForm).str()) ? 0 : -1;
  const int head = HeadSegment(*this);
  const int beforeEnd = head < 0 ? SegmentCount(*this) : head;
  std::string text;
  for (int i = 0; i < beforeEnd; ++i) {
    const CMultiwordPart* seg = Segment(*this, i);
    if (seg->m_Flags & 0x40) {
      if (!text.empty()) text += " :: ";
      text += "aj(" + notation::Quoted(seg->m_Text.view()) + ")";
    } else if (text.empty()) {
      text = notation::Quoted(seg->m_Text.view());
    } else if (text.back() == '\'') {
      // Plain segments run together into one quoted text.
      text.pop_back();
      // Segments "New" and "York" become 'New York', which reads back as one segment. After an
      // aj(...) the text ends with ")", so a plain segment starts a new quoted piece.
      text += " " + notation::Doubled(seg->m_Text.view()) + "'";
    } else {
      text += " :: " + notation::Quoted(seg->m_Text.view());
    }
  }
  if (head >= 0) {
    if (!text.empty()) text += " :: ";
    // The term is built from m_BaseForm and not from the head segment's text; ParseTargetText
    // gives both the same text.
    text += BuildTargetTerm(m_BaseForm).str();
    text += worddrivers::TrailingSegmentsText(m_Segments, head, false);
  }
  return worddrivers::Put(record->targetText, text) ? 0 : -1;
}

void CGermanProperNoun::ParseTargetText(transpart* record) {
  std::string rest = Field(record->targetText);
  CMultiwordPart* headSeg = nullptr;
  for (std::size_t p; (p = rest.find(" :: ")) != std::string::npos;) {
    std::string piece = rest.substr(0, p);
    int flags = 2;
    if (StartsWith(piece, "aj(") && piece.size() >= 4) {
      flags = 0x42;
      piece = piece.substr(3, piece.size() - 4);
    } else {
      notation::StripWrapper(piece, notation::Wrappers::kUiOnly);
    }
    AddSegment(*this, notation::Unquoted(piece), flags);
    rest = rest.substr(p + 4);
  }
  std::string headText = rest;
  const std::size_t p = rest.find(" ::: ");
  if (p != std::string::npos) {
    headSeg = AddSegment(*this, "", 1);
    std::string trailing = rest.substr(p + 5);
    std::string further;
    bool hasFurther = false;
    if (StartsWith(trailing, "'''' + ")) {
      // The four apostrophes are a quoted single one. It becomes a segment of its own, and the
      // text from index 7, behind the " + ", becomes another, taken as it stands.
      further = trailing.substr(7);
      trailing = "'";
      hasFurther = true;
    } else {
      trailing = notation::Unquoted(trailing);
    }
    AddSegment(*this, trailing, 2);
    if (hasFurther) AddSegment(*this, further, 2);
    headText = rest.substr(0, p);
  } else if (SegmentCount(*this) > 0) {
    // Leading components exist, so the head needs a place behind them; a word alone gets no
    // segment here.
    headSeg = AddSegment(*this, "", 1);
  }

  if (StartsWith(headText, "[")) {
    std::string h, list;
    SplitListHead(headText, h, list);
    notation::StripWrapper(h);
    if (!StripPair(h, '(', ')') && StripPair(h, '\'', '\'')) h = notation::Undoubled(h);
    if (StartsWith(h, "'")) {
      h = h.substr(1);
      const std::size_t plus = h.find('+');
      if (plus != std::string::npos) {
        // Splits at the first plus: an h of "a + b" gives the base form "a", and "b" as a segment
        // with flag 2.
        std::string first = h.substr(0, plus);
        const std::size_t last = first.find_last_not_of(' ');
        first = last == std::string::npos ? "" : first.substr(0, last);
        m_BaseForm = CString(notation::Undoubled(first));
        // The head has to stand before the part after the plus. It is missing only while there are
        // no segments, as the branches above add it otherwise.
        if (SegmentCount(*this) == 0) headSeg = AddSegment(*this, "", 1);
        const std::size_t from = h.find_first_not_of(' ', plus + 1);
        AddSegment(*this, from == std::string::npos ? "" : h.substr(from), 2);
      } else {
        m_BaseForm = CString(h);
      }
    } else {
      m_BaseForm = CString(h);
    }
    ParseInflection(list.c_str(), Field(record->targetNumber).c_str(), "");
  } else {
    // A word without a bracket gets gender 4, so with an empty class BuildTargetTerm writes W as
    // ['W'|nt]. The record's number field is not read on this path.
    m_Gender = 4;
    std::string h = headText;
    notation::StripWrapper(h);
    if (!StripPair(h, '(', ')') && StripPair(h, '\'', '\'')) h = notation::Undoubled(h);
    m_BaseForm = CString(h);
    m_Number = 0;
  }
  if (headSeg != nullptr) headSeg->m_Text = m_BaseForm;
}

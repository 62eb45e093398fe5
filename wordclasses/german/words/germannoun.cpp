/*
 * Converts the German noun between its members and two text forms: the inflection bracket of the
 * source record and the quoted term of the translation record. ParseInflection serves both, since
 * ParseTargetText hands it the list left after the word is cut off. m_PluralText holds the plural
 * given in the bracket, m_PluralForm the one stored as a part of its own. ParseInflection clears
 * m_PluralForm, so ParseAttachedPart has to run after it, and MakePluralPart needs the form set
 * there.
 */
#include "wordclasses/german/words/germannoun.h"

#include "lexicon/conditions/termlists.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/text/notationelements.h"
#include "lexicon/words/drivers.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"
#include "wordclasses/family/closedclass_german.h"
#include "wordclasses/german/words/germanadjective.h"
#include "wordclasses/languages/shared/familyslots.h"
#include "wordclasses/languages/shared/nounterms.h"

CGermanNoun::CGermanNoun() { AFX_MANAGE_STATE(WordforgeModuleState()); }

CGermanNoun::CGermanNoun(const CGermanNoun* other) : CNoun(other) {
  AFX_MANAGE_STATE(WordforgeModuleState());
}

CAdjective* CGermanNoun::CreateAdjective() { return familyslots::NewOrNull<CGermanAdjective>(); }
CArticle* CGermanNoun::CreateArticle() { return familyslots::NewOrNull<CGermanArticle>(); }
CPreposition* CGermanNoun::CreatePreposition() {
  return familyslots::NewOrNull<CGermanPreposition>();
}
CPronoun* CGermanNoun::CreatePronoun() { return familyslots::NewOrNull<CGermanPronoun>(); }
CComplementSlot* CGermanNoun::CreateComplementSlot() {
  return familyslots::NewSlotOrNull(familyslots::kGerman, 1);
}
CSyntaxPart* CGermanNoun::CreateSyntaxPart() {
  return familyslots::NewSyntaxPartOrNull(familyslots::kGerman);
}
CConditionDescriber* CGermanNoun::CreateConditionDescriber() {
  return familyslots::NewDescriberOrNull(familyslots::kGerman);
}

int CGermanNoun::FillFeatures(transpart* record) {
  CString text;
  GetSyntaxPartsText(text);
  if (!familyslots::OwnerIsFrench(*this))
    return familyslots::PutFeatures(record, text.GetString(), "");
  return familyslots::PutFeatures(record, "",
                                  text.IsEmpty() ? "" : familyslots::TsFeature(text, ""));
}

// --- Inflection and target texts.

namespace {

using namespace nounterms;
using worddrivers::Field;

// Classes whose plural the dictionary keeps as a part of its own.
bool KeepsPluralPart(const std::string& cls) {
  // These are compared whole: "y1" and "y30" do not match, while any class beginning with "x"
  // does.
  static const char* const kClasses[] = {"y3", "y4", "y6", "y8", "y10", "y12", "y13"};
  if (StartsWith(cls, "x")) return true;
  for (const char* k : kClasses)
    if (cls == k) return true;
  return false;
}

// A head or segment text without "ui(...)" and one enclosing pair of apostrophes or
// parentheses, undoubled.
std::string PlainWord(std::string text) {
  // The pair goes before the undoubling, or a quoted apostrophe would be lost: "''''" becomes "''"
  // and then "'", whereas undoubling first would leave just the pair and then nothing.
  notation::StripWrapper(text, notation::Wrappers::kUiOnly);
  if (!StripPair(text, '\'', '\'')) StripPair(text, '(', ')');
  return notation::Undoubled(text);
}

}  // namespace

void CGermanNoun::FillInflection(sourcepart* record) {
  const std::string g = GermanGenderText(m_Gender);
  const std::string bracket = m_PluralText.IsEmpty() ? "[" + g + "|" + m_InflectionClass.str() + "]"
                                                     : "[" + g + "," + m_InflectionClass.str() +
                                                           "|" + m_PluralText.str() + "]";
  PutCut(record->inflection, bracket);
}

sourcepart* CGermanNoun::MakePluralPart(int dictionary, sourcepart* main) {
  // Null means there is nothing to store: either no plural was attached or the class does not keep
  // one.
  if (m_PluralForm.IsEmpty() || !KeepsPluralPart(m_InflectionClass.str())) return nullptr;
  return nounterms::NewPluralPart(dictionary, *main, m_PluralForm.str(), "npl");
}

void CGermanNoun::ParseInflection(const char* inflection, const char*) {
  const std::string text = inflection != nullptr ? inflection : "";
  if (StartsWith(text, "[")) {
    // items is read up to index 2 although FillInflection writes just two items when there is no
    // plural, so ListItems has to return three entries even then.
    const std::vector<std::string> items = ListItems(text, 3);
    m_Gender = GermanGenderCode(items[0]);
    m_InflectionClass = CString(items[1]);
    std::string plural = items[2];
    // In a target term the plural is a quoted element; the source bracket stores it bare.
    if (StartsWith(plural, "'")) plural = notation::Unquoted(plural);
    m_PluralText = CString(plural);
  } else {
    // Without a bracket the whole text is the class; one beginning with "nurpl" takes gender 4,
    // any other sets the gender to 0.
    m_PluralText.Empty();
    m_InflectionClass = CString(text);
    m_Gender = StartsWith(text, "nurpl") ? 4 : 0;
  }
  m_Number = 0;
  m_PluralForm.Empty();
}

void CGermanNoun::ParseAttachedPart(sourcepart* record) {
  // m_BaseForm must be set already: a plural part that refers to another word is ignored.
  if (Field(record->reference) == m_BaseForm.str() && Field(record->kind) == "npl")
    m_PluralForm = CString(Field(record->key));
}

// The word is a parameter because a multiword noun passes the text of its head segment. With
// gender unknown, class empty and plural "0" the term of W is ['W',f,a|0]; the 0 stays bare, any
// other plural is quoted.
CString CGermanNoun::BuildTargetTerm(const CString& word) {
  const char* const known = GermanGenderText(m_Gender);
  const char* const g = *known != '\0' ? known : "f";
  const std::string cls = m_InflectionClass.IsEmpty() ? "a" : m_InflectionClass.str();
  std::string term = "[" + notation::Quoted(word.view()) + ",";
  term += g;
  if (m_PluralText.IsEmpty())
    term += "|" + cls + "]";
  else if (m_PluralText == "0")
    term += "," + cls + "|0]";
  else
    term += "," + cls + "|" + notation::Quoted(m_PluralText.view()) + "]";
  return CString(term);
}

// Writes leading segments, head term and trailing segments in list order. A segment "alt" with
// flag 0x40 before the head "Haus", with no gender, class or plural known, gives "aj('alt') ::
// ['Haus',f|a]". Without a head the loop writes every segment and no bracket term follows.
int CGermanNoun::FillTargetText(transpart* record) {
  if (SegmentCount(*this) == 0)
    return worddrivers::Put(record->targetText, BuildTargetTerm(m_BaseForm).str()) ? 0 : -1;
  const int head = HeadSegment(*this);
  const int beforeEnd = head < 0 ? SegmentCount(*this) : head;
  std::string text;
  for (int i = 0; i < beforeEnd; ++i) {
    const CMultiwordPart* seg = Segment(*this, i);
    if (!text.empty()) text += " :: ";
    const std::string quoted = notation::Quoted(seg->m_Text.view());
    text += (seg->m_Flags & 0x40) ? "aj(" + quoted + ")" : quoted;
  }
  if (head >= 0) {
    if (!text.empty()) text += " :: ";
    text += BuildTargetTerm(Segment(*this, head)->m_Text).str();
    text += worddrivers::TrailingSegmentsText(m_Segments, head, false);
  }
  return worddrivers::Put(record->targetText, text) ? 0 : -1;
}

void CGermanNoun::ParseTargetText(transpart* record) {
  std::string rest = Field(record->targetText);
  bool leading = false;
  for (std::size_t p; (p = rest.find(" :: ")) != std::string::npos;) {
    std::string piece = rest.substr(0, p);
    int flags = 2;
    if (StartsWith(piece, "aj(")) {
      flags = 0x42;
      // Cuts "aj(" and the closing parenthesis: "aj('alt')" has 9 characters, of which 5 are kept
      // from index 3. The size test keeps a bare "aj(" from wrapping the unsigned count round to a
      // huge one.
      piece = piece.substr(3, piece.size() >= 4 ? piece.size() - 4 : 0);
    }
    notation::StripWrapper(piece, notation::Wrappers::kUiOnly);
    AddSegment(*this, notation::Unquoted(piece), flags);
    leading = true;
    rest = rest.substr(p + 4);
    const std::size_t skip = rest.find_first_not_of(" :");
    rest = skip == std::string::npos ? "" : rest.substr(skip);
    if (StartsWith(rest, "(")) {
      const std::size_t a = rest.find_first_not_of('(');
      rest = a == std::string::npos ? "" : rest.substr(a);
      const std::size_t b = rest.find_last_not_of(')');
      rest = b == std::string::npos ? "" : rest.substr(0, b + 1);
    }
  }
  CMultiwordPart* headSeg = leading ? AddSegment(*this, "", 1) : nullptr;

  std::string headText = rest;
  std::size_t p;
  if (StartsWith(rest, "num ::: ")) {
    if (!leading) AddSegment(*this, "", 2);
    // This pointer is used after the next AddSegment, as first is further down, so adding a
    // segment must not move the existing ones.
    CMultiwordPart* before = Segment(*this, SegmentCount(*this) - 1);
    headSeg = AddSegment(*this, "", 1);
    before->m_Text = "num";
    headText = rest.substr(8);
  } else if ((p = rest.find(" ::: ")) != std::string::npos) {
    if (!leading) headSeg = AddSegment(*this, "", 1);
    AddSegment(*this, notation::Unquoted(rest.substr(p + 5)), 2);
    headText = rest.substr(0, p);
  } else if ((p = rest.find(" + ")) != std::string::npos) {
    CMultiwordPart* first = leading ? headSeg : AddSegment(*this, "", 1);
    CMultiwordPart* second = AddSegment(*this, "", 2);
    const std::string x = rest.substr(0, p), y = rest.substr(p + 3);
    if (x == "num" || x == "[num") {
      // 10 is 2 with 8 added, which records that "num" stood inside the bracket. The bracket is
      // then reopened for the head: "[num + 'Haus',f|a]" gives "['Haus',f|a]".
      first->m_Flags = x == "num" ? 2 : 10;
      first->m_Text = "num";
      second->m_Flags = 1;
      headSeg = second;
      headText = x == "num" ? y : "[" + y;
    } else {
      first->m_Flags = 1;
      headSeg = first;
      second->m_Text = CString(y);
      headText = x;
    }
  }

  if (StartsWith(headText, "[")) {
    std::string first, list;
    SplitListHead(headText, first, list);
    headText = first;
    ParseInflection(list.c_str(), "");
  } else {
    m_Gender = 0;
    m_InflectionClass.Empty();
    m_PluralText.Empty();
    m_Number = 0;
  }
  m_BaseForm = CString(PlainWord(headText));
  if (headSeg != nullptr) headSeg->m_Text = m_BaseForm;

  m_PluralForm.Empty();
  // Must follow the bracket, since ParseInflection sets m_Number to 0. Any text but "sg" and "pl"
  // leaves it there.
  const std::string number = Field(record->targetNumber);
  if (number == "sg") m_Number = 1;
  if (number == "pl") m_Number = 2;
}

void CGermanNoun::FillTargetNumber(transpart* record) {
  // The class decides here, not m_Number, and "_nsg" wins when both marks occur. Find gives 0 for
  // a match at the start, hence the test for >= 0.
  const char* number = m_InflectionClass.Find("_nsg") >= 0    ? "sg"
                       : m_InflectionClass.Find("nurpl") >= 0 ? "pl"
                                                              : "";
  PutCut(record->targetNumber, number);
}

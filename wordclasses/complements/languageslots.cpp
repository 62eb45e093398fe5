/*
 * Implements the complement slots of German, English, Spanish and French in one class that
 * branches on language and part of speech. InitFromSource builds a target slot from a source slot:
 * it converts the restriction label, transfers the filler values one by one, derives the role and
 * stores it in m_Code. The label and code methods then read that state: m_Code selects the role
 * label, m_pValues supplies its preposition, and m_SemType gives the restriction code.
 */
#include "wordclasses/complements/languageslots.h"

#include <memory>

#include "lexicon/complements/semtypetable.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/words/casenames.h"
#include "wordclasses/complements/languagevalues.h"
#include "wordclasses/complements/roletables.h"

namespace {

enum { kGerman = 0, kEnglish = 1, kSpanish = 2, kFrench = 4 };
enum { kNoun = 1, kVerb = 3, kAdjective = 4, kAdverb = 5 };

// The offset shifts each id by the same amount, so the strings at every offset used must keep the
// same order.
CString LoadRoleName(int id, int uiOffset) {
  CString text;
  text.LoadString(static_cast<UINT>(id + uiOffset));
  return text;
}

// Tells which source roles a verb slot may take over when its type gives none. Role 8 is not among
// them, and 1024 is refused for English.
bool CarriedRole(int role, bool english) {
  switch (role) {
    case 1:
    case 2:
    case 4:
    case 16:
    case 4096:
    case 16384:
      return true;
    case 1024:
      return !english;
    default:
      return false;
  }
}

// The role a verb slot takes from the case or preposition its origin part asks for.
int RoleOfType(int type) {
  switch (type) {
    case 100:
      return 1;
    case 101:
      return 2;
    case 102:
      return 4;
    case 103:
      return 8;
    case 124:
      return 16;
    default:
      return 0;
  }
}

bool YieldsOf(CPartValue* value) {
  CString word, caseName;
  return value != nullptr && value->GetPrepCase(word, caseName) && word == "of";
}

}  // namespace

CPartValueList* CLanguageComplementSlot::CreateValueList() {
  return NewFillerValueList(GetLanguage());
}

int CLanguageComplementSlot::IsComplementRole() {
  return GetPartOfSpeech() != kAdverb && m_Code == 16 ? 1 : 0;
}

const RoleTableRow* CLanguageComplementSlot::GetRoleTable() {
  // Spanish has no tables of its own here and shares the French ones.
  const bool french = GetLanguage() == kFrench || GetLanguage() == kSpanish;
  const int pos = GetPartOfSpeech();
  switch (GetLanguage()) {
    case kGerman:
      return pos == kNoun        ? GermanNounRoles
             : pos == kVerb      ? GermanVerbRoles
             : pos == kAdjective ? GermanAdjectiveRoles
                                 : GermanAdverbRoles;
    case kEnglish:
      return pos == kNoun        ? EnglishNounRoles
             : pos == kVerb      ? EnglishVerbRoles
             : pos == kAdjective ? EnglishAdjectiveRoles
                                 : EnglishAdverbRoles;
    default:
      if (!french) return nullptr;
      return pos == kNoun        ? FrenchNounRoles
             : pos == kVerb      ? FrenchVerbRoles
             : pos == kAdjective ? FrenchAdjectiveRoles
                                 : FrenchAdverbRoles;
  }
}

CString CLanguageComplementSlot::GetSemTypeCode() {
  const int language = GetLanguage(), pos = GetPartOfSpeech();
  const CString code = SemTypeCodeFromLabel(m_SemType, language, pos, 1);
  // Past this line the label is not empty, which the access to s[0] below relies on. A German verb
  // label "Werkzeug" without a table code becomes 'werkzeug' in quotes.
  if (!code.IsEmpty() || m_SemType.IsEmpty()) return code;
  CString label = m_SemType;
  if (language == kGerman) {
    std::string s = label.str();
    s[0] = GermanToLower(s[0]);
    label = CString(s);
  } else if (pos != kVerb && (language == kFrench || language == kSpanish)) {
    return CString();  // nothing the French reader would take back
  }
  return pos == kVerb ? "'" + label + "'" : label;
}

// Returns the quoted preposition, or two bare quotes when there is none; GetRoleLabel compares
// with exactly that text for English nouns.
CString CLanguageComplementSlot::FirstPreposition(CString& caseName) const {
  CString preposition;
  caseName.Empty();
  if (m_pValues == nullptr || m_pValues->FindPreposition(preposition, caseName) < 0) {
    caseName.Empty();
    return "''";
  }
  return "'" + preposition + "'";
}

CString& CLanguageComplementSlot::GetRoleLabel(CString& out, int uiOffset) {
  out.Empty();
  const int language = GetLanguage(), pos = GetPartOfSpeech(), role = m_Code;
  CString caseName;
  if (pos == kAdverb) return out;
  if (language == kGerman) {
    int id = -1;
    if (pos == kNoun && role == 2) id = 451;
    if (pos == kVerb) id = role == 2 ? 443 : role == 4 ? 444 : role == 8 ? 445 : -1;
    if (pos == kAdjective) id = role == 2 ? 446 : role == 4 ? 447 : role == 8 ? 448 : -1;
    if (id >= 0) return out = LoadRoleName(id, uiOffset);
    if (pos == kVerb && (role == 1024 || role == 2048)) return out = "sich";
    if (role == 16) {
      out = FirstPreposition(caseName);
      static const char* const names[] = {"nom", "acc", "dat", "gen"};
      // The order of names must match the ids from 425 on: acc is index 1, so it loads 426 and
      // gives for example 'auf' followed by that name in brackets.
      for (int i = 0; i < 4; ++i)
        if (caseName == names[i]) out += " (" + LoadRoleName(425 + i, uiOffset) + ")";
    }
    return out;
  }
  if (language == kEnglish && pos == kNoun) {
    if (role != 2) return out;
    out = FirstPreposition(caseName);
    return out == "''" ? out = LoadRoleName(441, uiOffset) : out;
  }
  if (language == kEnglish && pos == kAdjective) return out = FirstPreposition(caseName);
  if (pos != kVerb) return out;
  if (role == 2) return out = LoadRoleName(449, uiOffset);
  if (role == 4) return out = LoadRoleName(450, uiOffset);
  if (role == 16) out = FirstPreposition(caseName);
  return out;
}

// Type is the code of the origin part, or -1 without one. For a verb, 101 gives 2 in any language;
// an English 103 falls back to the source role, so a source with 2 keeps 2.
int CLanguageComplementSlot::DeriveRole(int type, const CComplementSlot* source) {
  const int language = GetLanguage(), pos = GetPartOfSpeech();
  const int sourceRole = source != nullptr ? source->m_Code : 0;
  const bool english = language == kEnglish;
  if (pos == kVerb) {
    // Only German has genitive objects: elsewhere a genitive type leaves the source role.
    const int role = language == kGerman || type != 103 ? RoleOfType(type) : 0;
    if (role != 0) return role;
    return CarriedRole(sourceRole, english) ? sourceRole : 0;
  }
  if (pos == kAdverb) return language == kGerman && type == 103 ? 8 : 2;
  if (pos == kNoun) {
    if (sourceRole == 16384) return 16384;
    if (language == kGerman) {
      // Reads the slot's own values, so InitFromSource has to fill the list before it calls this.
      if (m_pValues && m_pValues->GetSize() == 1 &&
          (GetValue(0)->m_Code == 100 || GetValue(0)->m_Code == 133))
        return 2;
      return 16;
    }
    if (english) return type == 124 ? 16 : 2;
    return 16;
  }
  // Adjectives.
  if (english) return 16;
  if (type == 101) return 2;
  if (type == 102) return 4;
  if (language != kGerman) return 16;
  if (type == 103) return 8;
  if (type == 124) return 16;
  // Reached only for German adjectives whose type names no case or preposition; a source "of"
  // without a case then counts as a genitive, role 8.
  const bool ofWithoutCase =
      source != nullptr && source->m_pValues && source->m_pValues->FindPrepCase("of", "") >= 0;
  return ofWithoutCase ? 8 : 16;
}

int CLanguageComplementSlot::InitFromSource(CComplementSlot* source, CConditionDescriber* describer,
                                            CSyntaxPart* origin) {
  NewValueList();
  m_pLink = source;
  m_pDescriber = describer;
  m_pOriginPart = origin;
  const int language = GetLanguage(), pos = GetPartOfSpeech();
  m_SemType.Empty();
  if (pos != kAdverb && source != nullptr && !source->m_SemType.IsEmpty())
    m_SemType = ConvertSemTypeLabel(source->m_SemType, source->GetLanguage(), language);

  const int n = source != nullptr && source->m_pValues ? source->m_pValues->GetSize() : 0;
  // Types are matched to values from the end. With four values and two types, value 3 gets type 1,
  // value 2 gets type 0, and values 1 and 0 keep type 0.
  int k = origin != nullptr && origin->m_pValues ? origin->m_pValues->GetSize() - 1 : -1;
  const bool filterByDescriber = language != kEnglish && describer != nullptr &&
                                 describer->m_pValues && describer->m_pValues->GetSize() > 0;
  // An "of" complement whose source role is 2 becomes a plain 100 in a German or English noun
  // slot, without going through the transfer.
  const bool ofIsPlain = pos == kNoun && (language == kGerman || language == kEnglish) &&
                         source != nullptr && source->m_Code == 2;
  // Positions without a type of their own take the last one, at first a plain copy (105);
  // that one is made only when the origin gives no type at all.
  std::unique_ptr<CPartTypeValue> placeholder;
  if (n > 0 && k < 0) placeholder = NewPartTypeValue(language, 105, CString());
  CPartValue* type = placeholder.get();
  int dropped = 0;
  for (int i = n - 1; i >= 0; --i, --k) {
    if (k >= 0) type = origin->GetValue(k);
    CPartValue* const sourceValue = source->GetValue(i);
    CFillerValue* const v = sourceValue != nullptr ? sourceValue->AsFiller() : nullptr;
    if (v == nullptr) continue;
    // A value filtered out here is not counted in dropped, so it cannot by itself bring the role
    // to 0.
    if (filterByDescriber && !describer->m_pValues->Contains(v->m_Code)) continue;
    std::unique_ptr<CPartValue> value;
    if (ofIsPlain && YieldsOf(v)) {
      value.reset(m_pValues->NewValue(100, CString()));
    } else {
      value = NewTransferredValue(language, v, type);
      if (value && value->m_Code == 999) {
        ++dropped;
        continue;
      }
    }
    if (!value) continue;
    // The loop runs backwards, so inserting at the front keeps the source order. After the
    // insertion the list owns the value, and release stops the pointer from deleting it.
    m_pValues->InsertAt(0, value.get());
    value.release();
  }

  int role = 0;
  // The role stays 0 only when there were values and each was dropped as 999; a source without
  // values still gets a role.
  if (n == 0 || dropped < n) role = DeriveRole(origin != nullptr ? origin->m_Code : -1, source);
  // A French or Spanish noun complement from an object (a genitive attribute) is one with de.
  if (pos == kNoun && (language == kFrench || language == kSpanish) && source != nullptr &&
      source->m_Code == 2 && role != 0) {
    if (m_pValues->GetSize() == 0 || (m_pValues->GetSize() == 1 && GetValue(0)->m_Code == 100)) {
      // The list may hold a single 100, which has to go first so that p(de) ends up as the only
      // value.
      m_pValues->FreeAll();
      m_pValues->AddParsed(0, "p(de)");
    }
  }
  m_OneFlag = source != nullptr ? source->GetOneFlag() : 0;
  if (language == kGerman && pos == kVerb && describer != nullptr && describer->m_Code == 3)
    m_OneFlag = 1;
  m_Code = role;
  return role;
}

/*
 * Reads a slot's notation into role code, flag, restriction, literal text and value list, and
 * turns these back into notation or into text for the user. Parse and Set store the role before
 * they fill the values, because ParseValues hands m_Code to the list with each piece. The derived
 * classes supply the role table, the language and the type codes; the answers given here are
 * neutral. The text methods take the literal text or ask the value list, mostly with the case from
 * GetCase, and some end in Finish, which adds the parentheses.
 */
#include "lexicon/complements/complementslot.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/complements/semtypetable.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/words/casenames.h"

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool EndsWithParen(const std::string& s) { return !s.empty() && s.back() == ')'; }

// Results for the user are trimmed; roles other than the subject, without the '1' flag,
// show their text in parentheses.
CString& Finish(CString& out, int role, int oneFlag) {
  // Trimming comes first, so a text of blanks alone becomes empty and gets no "()". With role 2
  // and flag 0, " abc " becomes "(abc)"; with flag 1 it becomes "abc".
  out.Trim(" ");
  if (role != 1 && oneFlag == 0 && !out.IsEmpty()) out = "(" + out + ")";
  return out;
}

}  // namespace

int CComplementSlot::InitFromSource(CComplementSlot*, CConditionDescriber*, CSyntaxPart*) {
  return -1;
}
CString CComplementSlot::GetSemTypeCode() { return CString(); }
CString& CComplementSlot::GetRoleLabel(CString& out, int) {
  out.Empty();
  return out;
}
int CComplementSlot::GetLanguage() { return -1; }
int CComplementSlot::GetPartOfSpeech() { return 0; }
int CComplementSlot::IsComplementRole() { return 0; }
// Without a table RoleFromKeyword stores -1 for any keyword, and GetCase goes by the values alone.
const RoleTableRow* CComplementSlot::GetRoleTable() { return nullptr; }

CPartValueList& CComplementSlot::Values() {
  if (!m_pValues) NewValueList();
  // A class without a list of its own still gets one, so that parsing never fails on it.
  if (!m_pValues) m_pValues = std::make_unique<CPartValueList>();
  return *m_pValues;
}

// The role is compared as a whole, not as a mask, so a code with several bits set, 0 or -1 finds
// no row among single-bit roles.
const RoleTableRow* CComplementSlot::RowOfRole(int role) {
  const RoleTableRow* row = GetRoleTable();
  if (row == nullptr) return nullptr;
  for (; row->keyword != nullptr && row->keyword[0] != '\0'; ++row)
    if (row->role == role) return row;
  return nullptr;
}

int CComplementSlot::RoleFromKeyword(const char* keyword) {
  // Set before the early return, so a missing table or a null keyword also overwrites the old role
  // with -1.
  m_Code = -1;
  const RoleTableRow* row = GetRoleTable();
  if (row == nullptr || keyword == nullptr) return m_Code;
  for (; row->keyword != nullptr && row->keyword[0] != '\0'; ++row) {
    if (std::strcmp(row->keyword, keyword) == 0) {
      m_Code = row->role;
      break;
    }
  }
  return m_Code;
}

CString& CComplementSlot::GetRoleKeyword(CString& out) {
  const RoleTableRow* row = RowOfRole(m_Code);
  out = row != nullptr ? row->keyword : "";
  return out;
}

// The notation is cut from the right: '#' text, then the restriction, the values, the '1' flag,
// and what is left is the role keyword. "k1(n '|' vp(a)) : (abc)" gives restriction "abc", values
// "n '|' vp(a)", flag 1 and keyword "k". Each cut shortens text, so the steps depend on this
// order.
void CComplementSlot::Parse(const char* notation, int language) {
  if (notation == nullptr) {
    // Only role and flag are reset; the restriction, the literal text and the value list keep what
    // they held.
    m_Code = 0;
    m_OneFlag = 0;
    return;
  }
  NewValueList();
  m_Text.Empty();
  std::string text(notation);
  // Literal text after '#'.
  if (!text.empty() && text[0] == '#') {
    // With the whole notation taken as literal text the keyword is empty. An empty keyword ends
    // the role table and so matches no row, which leaves the role at -1.
    m_Text = CString(text.substr(1));
    text.clear();
  } else if (const std::size_t hash = text.find('#'); hash != std::string::npos) {
    m_Text = CString(text.substr(hash + 1));
    text.resize(hash);
  }
  // Restriction after ':'.
  std::string raw;
  m_SemType.Empty();
  if (const std::size_t colon = text.find(':'); colon != std::string::npos) {
    std::string_view r = std::string_view(text).substr(colon + 1);
    while (!r.empty() && r.front() == ' ') r.remove_prefix(1);
    bool wrapped = false;
    // The opening mark and the last character are both dropped without comparing them, so the
    // closing mark has to be the last character of the restriction.
    if (!r.empty() && (r.front() == '\'' || r.front() == '(')) {
      r.remove_prefix(1);
      if (!r.empty()) r.remove_suffix(1);
    } else if (r.starts_with("st(")) {
      r.remove_prefix(3);
      if (!r.empty()) r.remove_suffix(1);
      // Remembered because an unknown code inside st(...) must not be taken over as a label below.
      wrapped = true;
    }
    raw = r;
    text.resize(colon);
    // A restriction built with one of these operators is no single code, so it is not looked up
    // and m_SemType stays empty. GetDisplayText can fill it later from the describer.
    if (raw.find_first_of("|^&:") == std::string::npos) {
      int found = 0;
      const char* label = SemTypeLabelFromCode(raw.c_str(), language, &found);
      m_SemType = label;
      // The raw text stands in as the label only when the lookup gave neither a label nor a hit
      // and the text is a bare word, without '[' and not from st(...).
      if (m_SemType.IsEmpty() && raw.find('[') == std::string::npos && !found && !wrapped)
        m_SemType = CString(raw);
    }
  }
  // Values between the first '(' and the last ')'.
  std::string values;
  bool hasValues = false;
  // Taking the last ')' keeps nested parentheses whole: "k(p('a',b))" yields "p('a',b)". An empty
  // pair "()" still counts as values and leaves the list empty.
  const std::size_t open = text.find('(');
  const std::size_t close = text.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    values = text.substr(open + 1, close - open - 1);
    hasValues = true;
    text.resize(open);
  }
  std::string role(TrimBlanks(text));
  m_OneFlag = 0;
  // The flag has to come off before the lookup, since the table is searched for the exact keyword.
  if (!role.empty() && role.back() == '1') {
    m_OneFlag = 1;
    role.pop_back();
  }
  RoleFromKeyword(role.c_str());
  // The restriction overrides the role found by keyword, so this stands after the lookup and
  // before the steps that depend on m_Code.
  if (m_SemType == "refl") m_Code = 1024;
  if (hasValues && !values.empty() && values[0] == '#') m_Text = CString(values.substr(1));
  // A default for role 2: values given in the notation replace it on the next step, because that
  // call empties the list first.
  if (m_Code == 2) ParseValues("n", 1);
  if (hasValues) ParseValues(values.c_str(), 1);
  // Added after the values are parsed; earlier, the replacing parse would have thrown it away.
  if (m_Code == 1024 && language == 4) Values().AddParsed(m_Code, "x");
  // This tests raw rather than m_SemType, which may by now hold a label or be empty.
  if ((m_Code == 4096 || m_Code == 8192) && m_pValues && m_pValues->GetSize() == 1 &&
      m_pValues->GetValue(0)->m_Code == 104 && raw == "lang")
    m_SemType = "lang";
}

void CComplementSlot::Init(CComplementSlot* link, CConditionDescriber* describer,
                           CSyntaxPart* origin, const char* notation, int language) {
  // The three pointers are set even when the notation is null and Parse returns early.
  Parse(notation, language);
  m_pLink = link;
  m_pDescriber = describer;
  m_pOriginPart = origin;
}

// The first filled argument wins: preposition with case, preposition alone, type, then "n".
// Preposition "a" with case "b" becomes "p('a',b)", and the type is then ignored. m_Text is not
// touched.
void CComplementSlot::Set(int role, int oneFlag, const CString& restriction, const CString& type,
                          const CString& preposition, const CString& caseName) {
  m_Code = role;
  m_OneFlag = oneFlag;
  m_SemType = restriction;
  NewValueList();
  CString text;
  if (!preposition.IsEmpty() && !caseName.IsEmpty())
    text.Format("p('%s',%s)", preposition, caseName);
  else if (!preposition.IsEmpty())
    text.Format("p('%s')", preposition);
  else if (!type.IsEmpty())
    text = type;
  else if (role != 1024)
    text = "n";
  // For role 1024 with nothing given the text is empty, which leaves an empty list.
  ParseValues(text, 1);
}

// Role and flag stay as they are. The form "p(['a'|b])" has no blanks around its bar, so
// ParseValues does not split it and it remains one value.
void CComplementSlot::SetFiller(const CString& restriction, const CString& type,
                                const CString& preposition, const CString& caseName) {
  m_SemType = restriction;
  CString text;
  if (!preposition.IsEmpty() && !caseName.IsEmpty())
    text.Format("p(['%s'|%s])", preposition, caseName);
  else if (!preposition.IsEmpty())
    text.Format("p('%s')", preposition);
  else if (!type.IsEmpty())
    text = type;
  else if (m_Code != 1024 && m_Code != 16384)
    text = "n";
  else
    return;  // the value list stays as it was
  ParseValues(text, 1);
}

int CComplementSlot::GetFillerSettings(int& oneFlag, CString& restriction, const CString& gate,
                                       CString& preposition, CString& caseName) {
  oneFlag = m_OneFlag;
  restriction = m_SemType;
  // Cleared here because the list returns 0 without touching them when the gate is empty.
  preposition.Empty();
  caseName.Empty();
  return m_pValues ? m_pValues->GetFirstPreposition(gate, preposition, caseName) : 0;
}

// Builds the form that Parse reads: keyword "k" with the flag, values "n" and "a" and type code
// "c" give "k1(n '|' a) : c". The literal text in m_Text is not written, so reading the result
// back does not restore it.
CString& CComplementSlot::GetNotation(CString& out) {
  GetRoleKeyword(out);
  if (m_OneFlag) out += "1";
  CString values;
  if (m_pValues) m_pValues->GetValuesNotation(values);
  if (!values.IsEmpty()) out += "(" + values + ")";
  if (!m_SemType.IsEmpty()) {
    // A label without a type code writes nothing: " : " alone would not read back.
    const CString code = GetSemTypeCode();
    if (!code.IsEmpty()) out += " : " + code;
  }
  return out;
}

CString& CComplementSlot::GetSemType(CString& out) const {
  out = m_SemType;
  return out;
}

// Copies content only: the link, the describer and the origin part stay those of this slot. The
// values are duplicated by this slot's own new list, so each slot keeps its own objects.
void CComplementSlot::CopyFrom(const CComplementSlot* other) {
  if (other == nullptr || other == this) return;
  m_Code = other->m_Code;
  m_Text = other->m_Text;
  m_OneFlag = other->m_OneFlag;
  m_SemType = other->m_SemType;
  NewValueList();
  if (m_pValues) m_pValues->CopyValuesFrom(other);
}

int CComplementSlot::Compare(CComplementSlot* other) {
  // Flag and literal text count only between slots of the same role; different roles go straight
  // to the restriction.
  if (m_Code == other->m_Code) {
    if (m_OneFlag != 0 && other->m_OneFlag == 0) return 1;
    if (m_OneFlag == 0 && other->m_OneFlag != 0) return -1;
    const bool mine = !m_Text.IsEmpty(), theirs = !other->m_Text.IsEmpty();
    if (mine && !theirs) return 1;
    if (!mine && theirs) return -1;
  }
  const bool mine = !m_SemType.IsEmpty(), theirs = !other->m_SemType.IsEmpty();
  // A slot without a restriction sorts after one that has one, the opposite of the flag and the
  // literal text, where having it sorts later.
  if (!mine && theirs) return 1;
  if (mine && !theirs) return -1;
  if (m_SemType == other->m_SemType) return 0;
  const int pos = GetPartOfSpeech();
  const bool known = SemTypeCodeFromLabel(m_SemType, GetLanguage(), pos, 1)[0] != '\0';
  const bool otherKnown = SemTypeCodeFromLabel(other->m_SemType, GetLanguage(), pos, 1)[0] != '\0';
  return known && !otherKnown ? 1 : 0;
}

// A group spread over several pieces is written out in full for each: "p('a' '|' 'b')" splits into
// "p('a'" and "'b')" and is added as "p('a')" and "p('b')". The list is emptied or purged before
// the text is looked at, so a null or blank text still clears it.
void CComplementSlot::ParseValues(const char* text, int replace) {
  CPartValueList& list = Values();
  if (replace)
    list.FreeAll();
  else
    list.PurgeAdded();
  const std::string_view all = text == nullptr ? std::string_view() : TrimBlanks(text);
  if (all.empty()) return;
  std::vector<std::string> pieces;
  for (std::string_view rest = all;;) {
    const std::size_t pos = rest.find(" '|' ");
    pieces.emplace_back(TrimBlanks(rest.substr(0, pos)));
    if (pos == std::string_view::npos) break;
    // Five is the length of the separator " '|' ", blanks included.
    rest.remove_prefix(pos + 5);
  }
  std::string group;  // the open group's prefix, "p(" or "pt("
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = pieces[i];
    // Tested on the piece as it was split, before a ')' is added, because a closing parenthesis of
    // its own is what ends an open group.
    const bool closed = EndsWithParen(piece);
    if (!group.empty()) {
      piece = group + piece + (closed ? "" : ")");
      if (closed) group.clear();
    } else if (!closed && (piece.starts_with("p(") || piece.starts_with("pt("))) {
      group = piece.starts_with("p(") ? "p(" : "pt(";
      piece += ")";
    }
    // This follows the group step, so later members count too: "p('a' '|' Vx)" gives "p('a')" and
    // then plain "p".
    if (piece.starts_with("p(V"))
      piece = "p";
    else if (piece.starts_with("pt(V"))
      piece = "pt";
    // Only the last piece is rewritten: "n '|' vp(a)" ends in "inf", while in "vp(a) '|' n" the
    // first piece stays "vp(a)".
    if (i + 1 == pieces.size()) {
      if (piece == "vp(p)" || piece == "vp(rp)" || piece == "vp(prp)")
        piece = "pass";
      else if (piece == "vp(a)")
        piece = "inf";
    }
    if (replace)
      list.AddParsed(m_Code, piece.c_str());
    else
      list.AddUnique(m_Code, piece.c_str());
  }
}

// The role's own default case comes first, then the codes 104 and 115, then the case of the first
// value with a preposition. 101 is the answer whenever none of these decides, also for a
// preposition without a case name.
int CComplementSlot::GetCase() {
  if (const RoleTableRow* row = RowOfRole(m_Code); row != nullptr && row->defaultCase != -1)
    return row->defaultCase;
  if (!m_pValues) return 101;
  if (m_pValues->Contains(104)) return 101;
  if (m_pValues->Contains(115)) return 102;
  CString preposition, caseName;
  if (m_pValues->FindPreposition(preposition, caseName) < 0 || caseName.IsEmpty()) return 101;
  return CaseNameToCode(caseName);
}

CString& CComplementSlot::GetDisplayText(CString& out) {
  out.Empty();
  if (m_Text == "<e>") return out;
  // The describer's answer is stored in the slot, so later calls and GetNotation see it as the
  // restriction too.
  if (m_SemType.IsEmpty() && m_pDescriber != nullptr)
    m_pDescriber->GetSemanticText(m_SemType, GetLanguage());
  if (!m_Text.IsEmpty()) {
    out = m_Text;
  } else if (m_pValues) {
    int unused = 0;
    m_pValues->GetUserText(m_Code, GetCase(), m_SemType, 0, out, unused);
  }
  return Finish(out, m_Code, m_OneFlag);
}

CString& CComplementSlot::GetDescribedText(CString& out) {
  out.Empty();
  if (!m_Text.IsEmpty()) return Finish(out = m_Text, m_Code, m_OneFlag);
  if (!m_pValues) return out;
  // A plain noun phrase (100) is preferred, then the first value with a preposition. A failed
  // search gives -1, for which GetValue returns null, so each miss falls through to the next
  // choice.
  auto* chosen = dynamic_cast<CFillerValue*>(m_pValues->GetValue(m_pValues->FindCode(100)));
  if (chosen == nullptr) {
    CString preposition, caseName;
    chosen = dynamic_cast<CFillerValue*>(
        m_pValues->GetValue(m_pValues->FindPreposition(preposition, caseName)));
  }
  if (chosen != nullptr)
    chosen->GetUserText(m_Code, GetCase(), m_SemType, out, 1);
  else
    m_pValues->GetFirstText(m_Code, GetCase(), CString(), out);
  return Finish(out, m_Code, m_OneFlag);
}

// The text comes from the describer's markup if it belongs to the linked slot, otherwise from that
// slot itself. No parentheses are added here; the flag goes back to the caller instead.
CString& CComplementSlot::GetLinkedFillerText(CString& out, int& oneFlag, int& literal) {
  out.Empty();
  oneFlag = 0;
  literal = 0;
  CComplementSlot* link = m_pLink;
  if (link == nullptr) return out;
  if (m_pDescriber != nullptr && m_pDescriber->GetOwnerSlot() == link) {
    const CString markup = m_pDescriber->m_Text;
    if (markup == "f") {
      // Kept in the slot because "f" leaves out empty, and the fallback below works out oneFlag
      // anew from m_OneFlag.
      m_OneFlag = 1;
      oneFlag = 1;
    } else if (!markup.IsEmpty() && markup != "x" && markup != "del" && markup != "e") {
      m_pDescriber->GetLinkedText(out, markup, &oneFlag, &literal, 0);
    }
  }
  if (out.IsEmpty()) {
    if (!link->m_Text.IsEmpty()) {
      out = link->m_Text;
      literal = 1;
    } else if (link->m_pValues) {
      link->m_pValues->GetUserText(link->m_Code, link->GetCase(), link->m_SemType, 0, out, literal);
    }
    oneFlag = m_OneFlag != 0 || link->m_OneFlag != 0 ? 1 : 0;
  }
  // Role 1 counts as flagged whatever was found above, but not when there is no link.
  if (m_Code == 1) oneFlag = 1;
  out.Trim(" ");
  return out;
}

CString& CComplementSlot::GetFullText(CString& out, const CString& restriction) {
  out.Empty();
  int unused = 0;
  // With all set to 1 the filler list shows only values marked by the latest merge, whereas the 0
  // in GetDisplayText also brings in the original ones.
  if (m_pValues) m_pValues->GetUserText(m_Code, GetCase(), restriction, 1, out, unused);
  out.Trim(" ");
  return out;
}

CString& CComplementSlot::GetTextFor(CString& out, const CString& restriction) {
  out.Empty();
  int unused = 0;
  if (m_pValues) {
    // With a restriction only the first value is worded; without one, the alternatives are joined.
    if (!restriction.IsEmpty())
      m_pValues->GetFirstText(m_Code, GetCase(), restriction, out);
    else
      m_pValues->GetUserText(m_Code, GetCase(), CString(), 0, out, unused);
  }
  out.Trim(" ");
  return out;
}

int CComplementSlot::AnyNominal(void* context) const {
  // A missing list answers as an empty one does: nominal yes, clausal no.
  return m_pValues ? m_pValues->AnyNominal(context) : 1;
}
int CComplementSlot::AnyNominalOrPrepositional(void* context) const {
  return m_pValues ? m_pValues->AnyNominalOrPrepositional(context) : 1;
}
int CComplementSlot::AnyClausal(void* context) const {
  return m_pValues ? m_pValues->AnyClausal(context) : 0;
}

/*
 * Gives every word class its neutral defaults and does the language-independent work on the word
 * behind m_pWord: lemma text, subject areas, export and lists for controls. A new lemma text is
 * stored in the word first and then handed to ApplyHeadwordText, which does nothing here and in a
 * class such as CEditVerb rebuilds segments and complements from it. Subject areas are replaced by
 * fresh copies, so two words never share records through these methods. Methods that read the word
 * accept a missing one and answer with 0, null, empty or unchanged text.
 */
#include "editing/editword.h"

#include <cstring>
#include <vector>

#include "editing/filetext.h"
#include "editing/subjectareanames.h"
#include "editing/subjectareas.h"
#include "editing/xmltext.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/verb.h"
#include "lexicon/words/word.h"
#include "platform/classlib/controls.h"

namespace {

constexpr int kFrench = 4;
// GetLanguage also gives 0 when there is no word, so that result alone does not prove German; the
// methods below test m_pWord first.
constexpr int kGerman = 0;

// The empty test has to come first, since the last index of an empty text would be -1.
int EndsWithDot(const CString& text) {
  return !text.IsEmpty() && text[text.GetLength() - 1] == '.' ? 1 : 0;
}

// Copies of the subject-area records of a list, in order (name and key keep at most 63
// characters). Missing entries are always skipped, entries without name and key when asked.
std::vector<CWordSubjectArea*> CopyAreas(const CCollection& areas, bool skipEmpty) {
  // The vector does not own the copies: whoever receives it must put them in a list or delete
  // them.
  std::vector<CWordSubjectArea*> copies;
  for (int i = 0; i < areas.GetSize(); ++i) {
    const auto* area = static_cast<const CWordSubjectArea*>(areas[i]);
    if (area == nullptr || (skipEmpty && area->m_Name[0] == '\0' && area->m_Key[0] == '\0'))
      continue;
    copies.push_back(new CWordSubjectArea(area->m_Name, area->m_Key));
  }
  return copies;
}

// Copies are made before the old records go, so a list may be replaced by itself.
void ReplaceAreas(CWord* word, const CCollection& areas, bool skipEmpty) {
  const std::vector<CWordSubjectArea*> copies = CopyAreas(areas, skipEmpty);
  word->DeleteAllSubjectAreas();
  // From here on the word's list holds the copies, and the vector may go.
  for (CWordSubjectArea* area : copies) word->m_SubjectAreas.Add(area);
}

// open + escaped value + close + new line.
void PutElement(FILE* file, const char* name, CString value) {
  // The value is the function's own copy, so escaping it in place leaves the caller's text alone.
  // The name is written unescaped.
  Char2Xml(value);
  WriteFileText(file, CString("<") + name + ">" + value + "</" + name + ">\n");
}

}  // namespace

// Base behaviour of the virtual operations.
void CEditWord::Render(int, CEntryTextView*, int, int, int, int) {}
int CEditWord::EditField(CWnd*, int, int, int, int) { return kEditNotMine; }
// Any result that is not positive means no field; CEditTStruct turns it into kFieldNone.
int CEditWord::GetFieldKind(int) { return -1; }
int CEditWord::CopyField(CEditWord*, int) { return 0; }
void CEditWord::ApplyHeadwordText(int, int) {}
CString& CEditWord::GetSyntaxText(CString& out) { return out = ""; }
CString& CEditWord::GetTransferSyntaxText(CWord*, CString& out) { return out = ""; }
// Leaves out as it came in, unlike GetSyntaxText, which empties it.
CString& CEditWord::MakeLemmaText(CString, int, CString& out) { return out; }
int CEditWord::DefaultTargetComplement(int, int, CString&) { return -1; }
void CEditWord::AddPlaceholderComplement(CString, CString, int) {}
int CEditWord::GetRoleOfCode(int) { return 0; }
CString& CEditWord::AddReflexiveBefore(CString& lemma) { return lemma; }
CString& CEditWord::AddReflexiveAfter(CString& lemma) { return lemma; }
CString& CEditWord::AddLemmaSuffix(CString& lemma) { return lemma; }
int CEditWord::UseWholeLemmaText(int) { return 0; }
int CEditWord::ReadsPlaceholders() { return 1; }

// --- Word queries and texts.

int CEditWord::LemmaEndsWithDot() { return m_pWord != nullptr ? EndsWithDot(m_pWord->m_Lemma) : 0; }

// Tests the stored lemma, so the answer can differ from LemmaEndsWithDot once m_Lemma has been
// changed.
int CEditWord::IndexLemmaEndsWithDot() {
  return m_pWord != nullptr ? EndsWithDot(m_pWord->m_StoredLemma) : 0;
}

// One segment still counts as a single word: 0 or 1 segments give 0, 2 give 1.
int CEditWord::IsMultiPart() {
  return m_pWord != nullptr && m_pWord->m_Segments.GetSize() > 1 ? 1 : 0;
}

int CEditWord::GetPos() { return m_pWord != nullptr ? m_pWord->get_pos() : 0; }

void CEditWord::GetPosTag(CString& out) {
  out = "";
  if (m_pWord != nullptr) m_pWord->GetPosTag(out);
}

int CEditWord::GetLanguage() { return m_pWord != nullptr ? m_pWord->m_Language : 0; }

void CEditWord::SetLemmaText(CString text, int isTarget) {
  if (m_pWord == nullptr) return;
  m_pWord->m_Lemma = text;
  // Must follow the assignment, as the override reads the new text from m_Lemma. The 1 asks it to
  // keep attributes: a verb then keeps its region, and resets its defaults only if its words
  // changed.
  ApplyHeadwordText(isTarget, 1);
}

CString CEditWord::PreferLemmaText(CString text) {
  if (m_pWord == nullptr) return text;
  const CString& lemma = m_pWord->m_Lemma;
  if (lemma.IsEmpty()) return text;
  if (text.IsEmpty()) return lemma;
  // A German variant spelling is meant as written; otherwise a shortened or annotated
  // text gives way to the lemma text.
  const bool variant = m_pWord->m_Language == kGerman && m_pWord->m_UsageOption != 0;
  // For the lemma "go up", both "go" (2 characters against 5) and "go (up)" (has a bracket) give
  // way to the lemma; "going up" is kept.
  if (!variant && (text.FindOneOf("[(:|") >= 0 || text.GetLength() < lemma.GetLength()))
    return lemma;
  return text;
}

// Turns a French "haricot" into "'haricot" unless the word's usage option is 1.
CString CEditWord::MarkAspiratedH(CString text) {
  if (m_pWord == nullptr || m_pWord->m_Language != kFrench || m_pWord->m_UsageOption == 1)
    return text;
  if (!text.IsEmpty() && (text[0] == 'h' || text[0] == 'H')) return "'" + text;
  return text;
}

// The target side writes a complete element. The source side leaves hom and sense open, so targets
// can follow inside them and the caller has to close both.
void CEditWord::ExportTM(FILE* file, int isTarget) {
  if (file == nullptr || m_pWord == nullptr) return;
  CString tag;
  GetPosTag(tag);
  const CString& description = m_pWord->m_Description;
  if (isTarget) {
    WriteFileText(file, "<target>\n");
    int shown = 0;
    const CString names = RefreshedSubjectAreaNames(*m_pWord, &shown);
    // Goes by the number of areas shown, not stored: a word whose keys are all no longer listed
    // gets no tsubjcode element.
    if (shown > 0) PutElement(file, "tsubjcode", names);
    CString lemma;
    CreateLemma("", 1, 0, lemma);
    PutElement(file, "trans", lemma);
    PutElement(file, "tpos", tag);
    if (!description.IsEmpty()) PutElement(file, "tdef", description);
    WriteFileText(file, "</target>\n");
  } else {
    WriteFileText(file, "<hom>\n");
    PutElement(file, "epos", tag);
    WriteFileText(file, "<sense>\n");
    if (!description.IsEmpty()) PutElement(file, "edef", description);
  }
}

// --- Subject areas and broader terms.

void CEditWord::AddSubjectAreaKey(CString key) {
  if (m_pWord != nullptr) subjectareas::AddKey(*m_pWord, key);
}

// A null list clears the word's areas, and so does one holding only records without name and key.
void CEditWord::SetSubjectAreas(CCollection* areas) {
  if (m_pWord == nullptr) return;
  if (areas == nullptr) {
    m_pWord->DeleteAllSubjectAreas();
    return;
  }
  ReplaceAreas(m_pWord, *areas, true);
}

// Here a null source changes nothing, and records without name and key are copied too.
void CEditWord::CopySubjectAreasFrom(CWord* other) {
  if (m_pWord == nullptr || other == nullptr) return;
  ReplaceAreas(m_pWord, other->m_SubjectAreas, false);
}

void CEditWord::GetFirstBroaderTerm(CString& out) {
  out = "";
  if (m_pWord == nullptr || m_pWord->m_SemTypes.GetSize() == 0) return;
  if (const auto* term = static_cast<const CStringElement*>(m_pWord->m_SemTypes[0])) out = *term;
}

void CEditWord::FillSemTypeCombo(CComboBox* combo, int withEmpty) {
  if (combo == nullptr || m_pWord == nullptr) return;
  if (withEmpty) combo->AddString("");
  // The label search takes the opposite of withEmpty.
  const int mixed = withEmpty ? 0 : 1;
  CString label;
  // Starts before the first label at -1; each call fills label and returns the index to continue
  // from, and a negative index ends the loop.
  for (int index = m_pWord->GetNextSemTypeLabel(-1, mixed, label); index >= 0;
       index = m_pWord->GetNextSemTypeLabel(index, mixed, label))
    combo->AddString(label);
}

// --- Closed-class and adjective objects of the word's language.

CAdjective* CEditWord::CreateAdjectiveWord() {
  // Null without a word, so callers must test the result; this holds for the three methods below
  // as well.
  return m_pWord != nullptr ? m_pWord->CreateAdjective() : nullptr;
}
CArticle* CEditWord::CreateArticleWord() {
  return m_pWord != nullptr ? m_pWord->CreateArticle() : nullptr;
}
CPreposition* CEditWord::CreatePrepositionWord() {
  return m_pWord != nullptr ? m_pWord->CreatePreposition() : nullptr;
}
CPronoun* CEditWord::CreatePronounWord() {
  return m_pWord != nullptr ? m_pWord->CreatePronoun() : nullptr;
}

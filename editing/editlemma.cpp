/*
 * Holds one dictionary entry together with a list of views, one for each sense it was loaded with,
 * and passes edits, searches and counts on to them. Searches walk the views in order and stop at
 * the first match. m_pCurrentSense links the calls: loading sets it to the first view, a clicked
 * number or a found field moves it, and the translation queries, CopyFieldFrom and NewTranslation
 * work on it. An edit can reorder the entry's senses but not the views, so an index into one list
 * must not be used in the other.
 */
#include "editing/editlemma.h"

#include <cstring>

#include "editing/dialogopeners.h"
#include "editing/editlemma_views.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/headworddisplay.h"
#include "lexicon/entries/lemma.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/winmsg.h"
#include "resources/wordforge_module.h"

using editlemma::IsDeletedState;
using editlemma::IsLive;
using editlemma::PosOf;
using editlemma::ViewAt;

namespace {

// Both template numbers are bases to which the caller's uiOffset is added.
constexpr int kHeadwordDialogTemplate = 489;
constexpr int kNewSenseDialogTemplate = 431;

// The frame that shows a part of speech in front of the headword, by source language.
struct PosFrame {
  int language;
  const char* prefixes[5];  // parts of speech 1 to 5
};

// Rows are found by their language number, not by position, and a source language without a row
// gets no frame. The blank at the end of a prefix matters, since the headword is appended
// directly. In the German row the escape \xDF ends before the t, which is not a hexadecimal digit.
constexpr PosFrame kPosFrames[] = {
    {0, {"der/die/das ", "es hei\xDFt ", "man kann ", "etwas ist ", "man macht etwas "}},
    {1, {"the ", "its name is ", "they ", "something is ", "they do something "}},
    {4,
     {"le/la/l' ", "il/elle s'appelle ", "on peut ", "quelque chose est ",
      "on fait quelque chose "}},
    // The proper-noun prefix ends with two blanks and the adverb prefix with none, as the
    // users of this frame have always seen it.
    {2, {"el/la ", "se llama  ", "se puede ", "alguna cosa es ", "alguna cosa se hace"}},
};

// After an edit the sense keeps its place unless the order no longer allows it there (its
// part of speech or its frame changed): then it takes its sorted place. Re-inserting it
// always would put it after the senses equal to it, so an edited sense moved to the end.
// The views keep their order.
void KeepSortedPlace(CSenseCol& senses, CSense* sense) {
  const int at = senses.GetItemIndex(sense);
  if (at < 0) return;
  senses.RemoveAt(at);
  // After the removal, `at` is the index of the former next sense. For place 1 of 3, the
  // neighbours are now at 0 and 1. A missing neighbour at either end counts as fitting, and so
  // does an equal one.
  const bool afterPrevious = at == 0 || senses.Compare(senses.GetAt(at - 1), sense) <= 0;
  const bool beforeNext = at == senses.GetSize() || senses.Compare(sense, senses.GetAt(at)) <= 0;
  if (afterPrevious && beforeNext)
    senses.InsertAt(at, sense);
  else
    senses.SortedInsert(sense);
}

}  // namespace

// Loads the entry and hands the load's answer to `result` if the caller wants it. Views are built
// for whatever senses the entry holds afterwards, even when the answer is not 0.
CEditLemma::CEditLemma(int languagePair, int loadMode, char* headword, int* result, int onlyPart,
                       int onlyTransfer) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  m_pLemma = new CLemma(languagePair);
  m_pLemma->SetLemma(headword);
  const int loaded = m_pLemma->Load(loadMode, onlyPart, onlyTransfer);
  if (result != nullptr) *result = loaded;
  // The loaded headword is noted only after a successful load, which is an answer of 0.
  if (loaded == 0) m_LoadedHeadword = m_pLemma->m_Headword;
  // The views follow the senses in the order the load left them.
  for (int i = 0; i < m_pLemma->m_Senses.GetSize(); ++i)
    m_Senses.Add(new CEditSense(m_pLemma->GetSense(i), m_pLemma->m_Headword, kStateLoaded));
  m_pCurrentSense = m_Senses.GetSize() > 0 ? ViewAt(m_Senses, 0) : nullptr;
  m_HeadwordFieldId = 0;
}

// Sets up an entry with just its headword; nothing is loaded and no views are made.
CEditLemma::CEditLemma(int languagePair, const char* headword) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  m_pLemma = new CLemma(languagePair);
  m_pLemma->SetLemma(headword);
}

// The views are freed before the entry, because they point to its senses.
CEditLemma::~CEditLemma() {
  m_Senses.FreeAll();
  delete m_pLemma;
}

// The headword is tried first, then the views in turn until one takes the id. Any end of the
// headword dialog other than IDOK is answered with kEditNotMine.
int CEditLemma::EditField(CWnd* parent, int ignored, int fieldId, int uiOffset, int extended) {
  AFX_MANAGE_STATE(WordforgeModuleState());  // the dialogs are the library's
  // The test for a positive id keeps 0 from matching a headword that has no field.
  if (fieldId > 0 && fieldId == m_HeadwordFieldId) {
    const int end = RunHeadwordDialog(parent, this, kHeadwordDialogTemplate + uiOffset);
    return end == IDOK ? kEditChanged : kEditNotMine;
  }
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    const int answer = view->EditField(parent, ignored, fieldId, uiOffset, extended);
    if (answer == kEditNotMine) continue;
    if (answer == kEditNumber) m_pCurrentSense = view;
    // A lone sense has no order to keep. The view's own pointer names the sense, because its index
    // in the entry's list may differ from `i`.
    if (answer == kEditChanged && m_pLemma->m_Senses.GetSize() > 1)
      KeepSortedPlace(m_pLemma->m_Senses, view->m_pSense);
    return answer;
  }
  return kEditNotMine;
}

// Finds what an id names and, as a side effect, makes the sense that holds it the current one. If
// nothing matches, both outputs are null and the current sense stays as it was.
int CEditLemma::FindField(int fieldId, CEditSense*& sense, CEditTStruct*& translation) {
  sense = nullptr;
  translation = nullptr;
  if (fieldId <= 0) return kFieldNone;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    CEditTStruct* found = nullptr;
    const int kind = view->FindField(fieldId, found);
    if (kind == kFieldNone) continue;
    sense = view;
    translation = found;
    m_pCurrentSense = view;
    return kind;
  }
  return kFieldNone;
}

// Number marks are added to the headword first; then the current sense's edit word, if there is
// one, marks an aspirated h in that result.
CString& CEditLemma::GetHeadwordDisplayText(CString& out) {
  out = HeadwordWithNumberMarks(m_pLemma->m_Headword);
  if (m_pCurrentSense != nullptr && m_pCurrentSense->m_pSourceEditWord != nullptr)
    out = m_pCurrentSense->m_pSourceEditWord->MarkAspiratedH(out);
  return out;
}

// Puts the headword behind the phrase for a part of speech: source language 1, pos 3 and the
// headword "run" give "they run". A pos outside 1 to 5 or a language without a row leaves the text
// empty.
CString& CEditLemma::createPosText(int pos, CString& out) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  out = "";
  if (pos < 1 || pos > 5) return out;
  int source = 0;
  int target = 0;
  m_pLemma->GetLanguages(source, target);
  for (const PosFrame& frame : kPosFrames) {
    if (frame.language != source) continue;
    // The prefixes are counted from 0 and the parts of speech from 1.
    out = frame.prefixes[pos - 1];
    out += m_pLemma->m_Headword;
    break;
  }
  return out;
}

// Zero means that there is no current sense.
int CEditLemma::GetCurrentPos() { return m_pCurrentSense != nullptr ? PosOf(m_pCurrentSense) : 0; }

CEditTStruct* CEditLemma::GetCurrentTransfer() {
  return m_pCurrentSense != nullptr ? m_pCurrentSense->GetCurrentTransfer() : nullptr;
}

// Counts for the current sense alone, not for the whole entry.
int CEditLemma::GetTranslationCount() {
  return m_pCurrentSense != nullptr ? m_pCurrentSense->GetTransferCount() : 0;
}

int CEditLemma::GetLanguagePair() const { return m_pLemma->m_LanguagePair; }

// Writes one number for each live sense in view order, then a closing 0. Repeats stay: two senses
// of part 1 and one of part 3 give 1, 1, 3, 0. The caller's array therefore needs room for the
// live senses plus one.
void CEditLemma::getAllPos(int* out) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  if (out == nullptr) return;
  int n = 0;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    const CEditSense* view = ViewAt(m_Senses, i);
    if (IsLive(view)) out[n++] = PosOf(view);
  }
  out[n] = 0;
}

// Counts distinct parts of speech among the senses that are not deleted, so 1, 1, 3 gives 2.
int CEditLemma::CountPartsOfSpeech() {
  // Six places let the parts 1 to 5 serve as indexes directly; place 0 stays unused.
  bool seen[6] = {};
  int count = 0;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    const CEditSense* view = ViewAt(m_Senses, i);
    if (IsDeletedState(view->m_EditState)) continue;
    const int pos = PosOf(view);
    // The range test must come before the look-up, or a number outside 1 to 5 could read beyond
    // the array.
    if (pos < 1 || pos > 5 || seen[pos]) continue;
    seen[pos] = true;
    ++count;
  }
  return count;
}

int CEditLemma::GetSenseCount() {
  int count = 0;
  for (int i = 0; i < m_Senses.GetSize(); ++i)
    if (IsLive(ViewAt(m_Senses, i))) ++count;
  return count;
}

int CEditLemma::GetSenseCountOfDict(int dictionary) {
  int count = 0;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    const CEditSense* view = ViewAt(m_Senses, i);
    if (IsLive(view) && editlemma::DictionaryOf(view) == dictionary) ++count;
  }
  return count;
}

// Goes by the part of speech alone, without looking at the view's edit state itself.
CEditSense* CEditLemma::FindSenseByPos(int pos) {
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (PosOf(view) == pos) return view;
  }
  return nullptr;
}

// An empty description accepts the first sense with this part of speech. Otherwise the description
// must be equal, and a sense without a word cannot match.
CEditSense* CEditLemma::FindSense(int pos, CString description) {
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (PosOf(view) != pos) continue;
    const CWord* word = view->m_pSense->m_pWord;
    if (description.IsEmpty() || (word != nullptr && word->m_Description == description))
      return view;
  }
  return nullptr;
}

// Goes on to later senses with the same part of speech when an earlier one lacks the translation.
int CEditLemma::HasTranslation(int pos, CString text) {
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (PosOf(view) == pos && view->FindTransfer(text) != nullptr) return 1;
  }
  return 0;
}

CEditSense* CEditLemma::FindVerbDef(int reflexive) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    // Without an edit word the verb cannot tell whether it is reflexive.
    if (PosOf(view) != 3 || view->m_pSourceEditWord == nullptr) continue;
    const bool isReflexive = view->m_pSourceEditWord->GetReflexive() != 0;
    // Both sides are reduced to true or false first, so any nonzero argument asks for a reflexive
    // verb.
    if (isReflexive == (reflexive != 0)) return view;
  }
  return nullptr;
}

int CEditLemma::HasAmbiguousTranslations() {
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    // Views in other states, such as those unchanged since loading, are passed over.
    if (view->m_EditState != kStateChanged && view->m_EditState != kStateNew) continue;
    if (view->HasAmbiguousTranslations() == 1) return 1;
  }
  return 0;
}

// Answers -1 if no sense is left undeleted, -2 as soon as a kept sense has no translations, and 0
// otherwise. An entry whose senses are all deleted therefore gives -1, even if they had no
// translations.
int CEditLemma::CheckSenses() {
  bool anyKept = false;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    CEditSense* view = ViewAt(m_Senses, i);
    if (IsDeletedState(view->m_EditState)) continue;
    anyKept = true;
    if (view->GetTransferCount() == 0) return -2;
  }
  return anyKept ? 0 : -1;
}

// Works between the current senses of the two entries and answers 0 if either is missing.
int CEditLemma::CopyFieldFrom(CEditLemma* other, int fieldId) {
  if (m_pCurrentSense == nullptr || other == nullptr || other->m_pCurrentSense == nullptr) return 0;
  return m_pCurrentSense->CopyField(other->m_pCurrentSense, fieldId);
}

// Every view gets the text as it was passed in, not the lemma composed by the view before it. If
// several views compose a lemma, the last nonempty one becomes the headword.
void CEditLemma::SetHeadword(CString text) {
  m_pLemma->m_Headword = text;
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    const CString lemma = ViewAt(m_Senses, i)->SetHeadword(text);
    // A sense that cannot compose a lemma text (no edit word) leaves the headword as given.
    if (!lemma.IsEmpty()) m_pLemma->m_Headword = lemma;
  }
}

// uiOffset serves twice: it selects the template here and is handed on for use by the dialog.
void CEditLemma::NewSense(CWnd* parent, CString text, int uiOffset, int extended, int reflexive) {
  RunNewSenseDialog(parent, this, kNewSenseDialogTemplate + uiOffset, text, uiOffset, extended,
                    reflexive);
}

// Without a current sense there is nothing to add a translation to, so the call does nothing.
void CEditLemma::NewTranslation(CWnd* parent, int uiOffset) {
  if (m_pCurrentSense != nullptr) m_pCurrentSense->OpenTransferDialog(parent, uiOffset);
}

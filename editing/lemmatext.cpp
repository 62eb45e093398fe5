// The lemma text of an edit word: the stored text, the text composed from the segments
// or the class's own text, with the class's reflexive and suffix decorations.

#include <vector>

#include "editing/editword.h"
#include "editing/plainword.h"
#include "editing/segmentsupport.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"

namespace {

constexpr int kLanguageSpanish = 2;
// Bits of the lemma flags that CreateLemma reads itself.
constexpr int kLemmaNoReflexive = 2;     // no reflexive in front
constexpr int kLemmaUndecorated = 0x10;  // neither reflexive nor suffix

// Segments marked to stand behind the last segment (flag 4) that come after the head run
// and before the last unmarked segment go to the end, in their order.
void MoveMarkedBehindLast(CCollection& list, int runLast) {
  const int count = segments::Count(list);
  int lastUnmarked = -1;
  for (int i = 0; i < count; ++i) {
    if ((segments::FlagsAt(list, i) & kSegBehindLast) == 0) lastUnmarked = i;
  }
  std::vector<CObject*> moved;
  for (int i = runLast + 1; i < lastUnmarked; ++i) {
    if ((segments::FlagsAt(list, i) & kSegBehindLast) != 0) moved.push_back(list.GetAt(i));
  }
  if (moved.empty()) return;
  for (int i = lastUnmarked - 1; i > runLast; --i) {
    if ((segments::FlagsAt(list, i) & kSegBehindLast) != 0) list.RemoveAt(i);
  }
  for (CObject* segment : moved) list.Add(segment);
}

}  // namespace

CString& CEditWord::CreateLemma(CString text, int compose, int flags, CString& out) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  out.Empty();
  if (m_pWord == nullptr) return out;
  if (compose == 0 && !m_pWord->m_Lemma.IsEmpty() && flags == 0) {
    out = m_pWord->m_Lemma;
  } else if (segments::Count(m_pWord->m_Segments) > 0 && UseWholeLemmaText(flags) == 0) {
    ComposeLemmaText(text, compose, flags, out);
  } else {
    BuildLemmaText(flags, out);
  }
  if (m_pWord->m_Language != kLanguageSpanish && (flags & kLemmaUndecorated) == 0) {
    if ((flags & kLemmaNoReflexive) == 0) AddReflexiveBefore(out);
    AddLemmaSuffix(out);
  }
  return out;
}

CString& CEditWord::ComposeLemmaText(CString, int compose, int flags, CString& out) {
  out.Empty();
  CCollection& list = m_pWord->m_Segments;
  int first = -1;
  int last = -1;
  const bool withHead = GetHeadRange(first, last) == 0;
  if (withHead) MoveMarkedBehindLast(list, last);

  const int count = segments::Count(list);
  const auto textAt = [&](int i) { return segments::At(list, i)->m_Text; };
  // One blank after a segment that is not glued, unless the next one is a trailing,
  // possessive or separator piece.
  const auto blankAfter = [&](int i) {
    if (i < count - 1 && (segments::FlagsAt(list, i) & kSegGlued) == 0 &&
        (segments::FlagsAt(list, i + 1) & (kSegTrailing | kSegPossessive | kSegSeparator)) == 0)
      out += " ";
  };

  if (!withHead) {
    int previous = 0;
    for (int i = 0; i < count; ++i) {
      previous = GetSegmentLemmaText(i, textAt(i), compose, flags, previous, out);
      blankAfter(i);
    }
    return out;
  }

  for (int i = 0; i < first; ++i) {
    GetSegmentLemmaText(i, textAt(i), compose, flags, 0, out);
    blankAfter(i);
  }
  CString runText;
  GetHeadGroupText(runText);
  GetSegmentLemmaText(m_HeadIndex, runText, compose, flags, 0, out);
  if (m_pWord->m_Language == kLanguageSpanish) AddReflexiveBefore(out);
  blankAfter(last);  // the run's last segment is never glued to what follows
  for (int i = last + 1; i < count; ++i) {
    GetSegmentLemmaText(i, textAt(i), compose, flags, 1, out);
    blankAfter(i);
  }
  return out;
}

CString& CEditWord::BuildLemmaText(int flags, CString& out) {
  return MakeLemmaText(plainword::Text(*m_pWord), flags, out);
}

int CEditWord::GetSegmentLemmaText(int, CString, int, int, int tail, CString&) { return tail; }

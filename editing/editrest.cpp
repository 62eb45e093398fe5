// The edit word of articles, pronouns, prepositions, conjunctions and every other
// closed-class word: a part-of-speech label, the determiner forms of its lemma text and no
// editable field of its own.

#include "editing/editrest.h"

#include "editing/wordparts.h"

#include "editing/entrytextview.h"
#include "editing/segmentsupport.h"
#include "lexicon/words/word.h"

namespace {

constexpr int kLanguageGerman = 0;
constexpr int kLanguageFrench = 4;
// A COLORREF keeps blue in its high byte, so this is a blue of 200 and not a red.
constexpr COLORREF kPosLabelColour = 0xC80000;

bool EndsWith(const CString& text, const char* suffix) {
  return CLexTools::EndsWith(text, suffix) != 0;
}

// The German determiner forms a stem stands for, after the previous segment's text.
CString GermanDeterminers(const CString& stem, const CString& previous) {
  // The order of the tests matters: exact stems come before the endings, and the first match wins.
  if (stem == "d") return "der/die/das";
  if (stem == "all") return "alle";
  if (stem == "jen") return "jener/jene/jenes";
  if (stem == "jed") return "jeder/jede/jedes";
  // Only without a previous segment; after "d" the stem "ein" runs on to the later test and gives
  // "eine".
  if (stem == "ein" && previous.IsEmpty()) return "einer/eine/eines";
  if (stem == "welch") return "welcher/welche/welches";
  // Compounds take just the plural-like form: "irgendwelch" becomes "irgendwelche".
  if (EndsWith(stem, "welch")) return stem + "e";
  if (stem == "einig") return "einige";
  if (stem == "mehrer") return "mehrere";
  if (stem == "beid") return "beide";
  // A closing 1 or 2 is dropped and nothing is added, even after "d" or "ein": "ein2" gives "ein".
  if (EndsWith(stem, "1") || EndsWith(stem, "2")) return stem.Left(stem.GetLength() - 1);
  // The previous text is compared as a stem too: "selb" after "d" gives "selbe", and below,
  // "ander" after "etwas" gives "anderes".
  if (!EndsWith(stem, "e") && previous == "d") return stem + "e";
  if (!EndsWith(stem, "es") && (previous == "ein" || previous == "etwas" || previous == "dies"))
    return stem + "es";
  return stem;
}

}  // namespace

CEditRest::CEditRest(CWord* word, CEditWord* sourceEditWord) {
  m_pWord = word;
  m_pSourceEditWord = sourceEditWord;
  FindHeadSegment();
}

void CEditRest::Render(int, CEntryTextView* sink, int flags, int sourceMask, int targetMask,
                       int uiOffset) {
  m_HeadwordFieldId = 0;
  if (sink == nullptr) return;
  const int editable = (flags & kRenderEditable) != 0 ? 1 : 0;
  if ((flags & kRenderTarget) != 0) {
    if ((targetMask & kShowHeadword) != 0) {
      sink->Bold(1);
      if (editable != 0) {
        // The field holds the stored text, so that the user edits the stem itself; the plain
        // rendering shows the composed lemma instead.
        m_HeadwordFieldId = sink->FieldText(m_pWord->m_Lemma);
      } else {
        CString lemma;
        sink->Text(CreateLemma("", 1, 0, lemma));
      }
      sink->Bold(0);
    }
    if ((targetMask & kShowVariantLabel) != 0) RenderVariantLabel(sink, 0, uiOffset);
    if ((targetMask & kShowRegion) != 0) RenderRegion(sink, editable, uiOffset);
  } else {
    if ((sourceMask & kShowRegion) != 0) RenderRegion(sink, editable, uiOffset);
    if ((sourceMask & kShowPos) != 0) {
      const int id = CEditRest::PosLabelString(GetPos());
      CString label;
      // An unknown code has no string id, so the label stays empty and nothing is drawn.
      if (id != 0) label.LoadString(static_cast<UINT>(id + uiOffset));
      if (!label.IsEmpty()) sink->ColouredText(label, kPosLabelColour);
    }
  }
  RenderAttributes(sink, flags, sourceMask, targetMask, uiOffset);
}

int CEditRest::GetFieldKind(int) { return kFieldNone; }

void CEditRest::ApplyHeadwordText(int, int keepAttributes) {
  // A changed headword leaves parts, region and conditions alone; only a new one is reset, and its
  // segments are not rebuilt here.
  if (keepAttributes != 0) return;
  m_pWord->DeleteAllMultiwordParts();
  m_HeadIndex = -1;
  m_pWord->m_Region = 0;
  m_pWord->m_HasConditions = 0;
}

CString& CEditRest::MakeLemmaText(CString text, int, CString& out) {
  // No previous text is passed, so "ein" always counts as standing first and gives
  // "einer/eine/eines" in German.
  return GetDeterminerList(text, "", out);
}

int CEditRest::GetSegmentLemmaText(int index, CString, int, int, int, CString& out) {
  const CCollection& list = m_pWord->m_Segments;
  const CMultiwordPart* segment = segments::At(list, index);
  if (segment == nullptr) return 0;
  const int isHead = (segment->m_Flags & kSegHead) != 0 ? 1 : 0;
  CString text = segment->m_Text;
  CollapseWhiteSpace(text);

  if (IsNumberPlaceholder(text) != 0) {
    out += "<" + text + ">";
  } else if (isHead != 0) {
    CString previous;
    // The first segment has none before it and previous stays empty, which is what tells a leading
    // "ein" from one after "d".
    if (const CMultiwordPart* before = segments::At(list, index - 1)) {
      previous = before->m_Text;
      CollapseWhiteSpace(previous);
    }
    // GetDeterminerList overwrites its output, so it gets a string of its own; passing out would
    // wipe the pieces already appended.
    CString forms;
    out += GetDeterminerList(text, previous, forms);
  } else if (text == "d") {
    // "d" stands for the definite article.
    if (GetLanguage() == kLanguageGerman)
      out += "der/die/das";
    else if (GetLanguage() == kLanguageFrench)
      out += "le/la/l' ";
  } else {
    out += text;
  }
  return isHead;
}

CString& CEditRest::GetDeterminerList(CString stem, CString previous, CString& out) {
  if (GetLanguage() == kLanguageGerman)
    out = GermanDeterminers(stem, previous);
  else if (GetLanguage() == kLanguageFrench && stem == "d")
    out = "le/la/l'";
  else
    out = stem;
  // Applied to the result of every language, including a stem passed through unchanged.
  wordparts::CutDoubleDash(out);
  return out;
}

namespace {

// The part-of-speech label of each closed-class code.
struct RestLabel {
  int code;
  int label;
};
// Five codes share label 374. Each code occurs once, so the order of rows has no effect on the
// lookup.
constexpr RestLabel kRestLabels[] = {{6, 371},  {7, 372},  {8, 373},  {10, 377},
                                     {11, 374}, {12, 374}, {13, 374}, {14, 374},
                                     {22, 374}, {18, 376}, {23, 375}};

}  // namespace

// Code 10 answers 377, to which Render adds the interface offset; code 9 has no row and answers 0,
// which Render takes as no label.
int CEditRest::PosLabelString(int code) {
  for (const RestLabel& row : kRestLabels) {
    if (row.code == code) return row.label;
  }
  return 0;
}

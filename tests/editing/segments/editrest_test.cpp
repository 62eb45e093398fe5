// The edit word of closed-class words: determiner forms, the lemma pieces of its segments,
// the part-of-speech label, no fields of its own and the headword reset.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "editing/editrest.h"
#include "editing/entrytextview.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"
#include "segmenttest.h"
#include "tests/wordclasses/german/support.h"

namespace {

using segtest::kEnglish;
using segtest::kFrench;
using segtest::kGerman;

// Writes every sink call into a log: B1/B0 bold, T[text], F[text] for a field (ids 1, 2,
// ...), C[text,colour] coloured text, N a new line, I/U italic and underline.
class RecordingSink : public CEntryTextView {
 public:
  void Text(const char* text) override { log += "T[" + std::string(text) + "]"; }
  int FieldText(const char* text) override {
    log += "F[" + std::string(text) + "]";
    // Ids start at 1 in each sink, which keeps them apart from 0, the value an edit word holds
    // when it has no field.
    return ++fields;
  }
  void Bold(int on) override { log += on != 0 ? "B1" : "B0"; }
  void Italic(int on) override { log += on != 0 ? "I1" : "I0"; }
  void Underline(int on) override { log += on != 0 ? "U1" : "U0"; }
  void NewLine() override { log += "N"; }
  LRESULT ColouredText(const char* text, COLORREF colour) override {
    // The COLORREF in plain hex without padding: red sits in the lowest byte, so the blue label
    // colour reads c80000.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(colour));
    log += "C[" + std::string(text) + "," + hex + "]";
    return 0;
  }

  std::string log;
  int fields = 0;
};

class EditRest : public ::testing::Test {
 protected:
  // Label texts are read from the application's resources, so the module has to be set before
  // anything is rendered; TearDown takes it away again so that no other test inherits it.
  void SetUp() override { AfxSetResourceHandle(RegisterResourceModule(WordforgeResources())); }
  void TearDown() override { AfxSetResourceHandle(nullptr); }

  // A closed-class word of the language and code with its text split as a source word.
  struct Word {
    Word(int code, int language, const char* text)
        : word(segtest::MakeWord(code, language, text)), edit(word.get(), nullptr) {
      // The segments have to exist before a head can be picked from them. No index is named for
      // the head; for "d jed" it ends up as segment 1.
      edit.BuildSegments(0);
      edit.SetHeadSegment(-1, 0);
    }
    std::string Lemma() {
      CString out;
      return U(edit.CreateLemma("", 1, 0, out));
    }
    // Declared ahead of edit, which stores its bare pointer: members are built in this order and
    // destroyed in reverse, so the word outlives the edit word.
    std::unique_ptr<CWord> word;
    CEditRest edit;
  };
};

TEST_F(EditRest, GermanDeterminerForms) {
  Word w(7, kGerman, "");
  struct Case {
    const char* stem;
    const char* previous;
    const char* expected;
  };
  // The word before the stem decides the form: "ein" at the start gives the full list, after "d"
  // it gives "eine", after "so" it stays. A trailing digit is cut ("manch1"), a double hyphen
  // loses one character, and a stem that already has its ending gets no second one ("viele" after
  // "d").
  const Case cases[] = {
      {"d", "so", "der/die/das"},
      {"all", "", "alle"},
      {"jen", "", "jener/jene/jenes"},
      {"jed", "ein", "jeder/jede/jedes"},
      {"ein", "", "einer/eine/eines"},
      {"ein", "so", "ein"},  // not at the start: falls through to the later rules
      {"ein", "d", "eine"},
      {"welch", "", "welcher/welche/welches"},
      {"irgendwelch", "", "irgendwelche"},
      {"einig", "", "einige"},
      {"mehrer", "", "mehrere"},
      {"beid", "d", "beide"},
      {"manch1", "", "manch"},
      {"solch2", "d", "solch"},
      {"viel", "d", "viele"},
      {"viele", "d", "viele"},
      {"kein", "ein", "keines"},
      {"ander", "etwas", "anderes"},
      {"anderes", "etwas", "anderes"},
      {"viel", "dies", "vieles"},
      {"viel", "", "viel"},
      {"ab--", "", "ab-"},
      {"--", "", "-"},
      {"-", "", "-"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so a form appended to the old content instead of replacing it would fail
    // the check.
    CString out = "alt";
    EXPECT_EQ(w.edit.GetDeterminerList(c.stem, c.previous, out).str(), c.expected)
        << c.stem << " after " << c.previous;
  }
}

TEST_F(EditRest, OtherLanguagesKeepTheStem) {
  Word french(6, kFrench, "");
  Word english(6, kEnglish, "");
  CString out;
  EXPECT_EQ(french.edit.GetDeterminerList("d", "", out).str(), "le/la/l'");
  EXPECT_EQ(french.edit.GetDeterminerList("jed", "", out).str(), "jed");
  EXPECT_EQ(french.edit.GetDeterminerList("x--", "", out).str(), "x-");
  EXPECT_EQ(english.edit.GetDeterminerList("d", "", out).str(), "d");
  EXPECT_EQ(english.edit.GetDeterminerList("ein", "", out).str(), "ein");
}

TEST_F(EditRest, LemmaTextOfHeadwords) {
  struct Case {
    int language;
    const char* text;
    const char* lemma;
  };
  // Each segment is formed with the one before it in mind: in "d ein" the second sees "d" and
  // becomes "eine", in "so ein" it stays "ein". Pieces are joined with one blank, so the double
  // blank in "mehr  als" is lost, while the English "d" leaves its blank behind.
  const Case cases[] = {
      {kGerman, "jed", "jeder/jede/jedes"},  // one word: the whole text
      {kGerman, "ein jed", "ein jeder/jede/jedes"},
      {kGerman, "so ein", "so ein"},
      {kGerman, "d ein", "der/die/das eine"},
      {kGerman, "ein kein", "ein keines"},
      {kGerman, "etwas anderes", "etwas anderes"},
      {kGerman, "num ander", "<num> ander"},
      {kGerman, "all d", "all der/die/das"},
      {kGerman, "mehr  als", "mehr als"},
      {kFrench, "de d", "de le/la/l'"},
      {kEnglish, "d of", " of"},  // a non-head "d" writes nothing in other languages
  };
  for (const Case& c : cases) {
    Word w(7, c.language, c.text);
    EXPECT_EQ(w.Lemma(), c.lemma) << c.text;
  }
}

TEST_F(EditRest, SegmentPiecesUseTheSegmentsOwnText) {
  Word german(7, kGerman, "d jed");
  Word french(7, kFrench, "d jed");
  CString out;
  // The text handed over is not used; the head answers 1, other segments 0.
  EXPECT_EQ(german.edit.GetSegmentLemmaText(1, "anders", 1, 0, 0, out), 1);
  EXPECT_EQ(out.str(), "jeder/jede/jedes");
  out.Empty();
  EXPECT_EQ(german.edit.GetSegmentLemmaText(0, "anders", 1, 0, 1, out), 0);
  EXPECT_EQ(out.str(), "der/die/das");
  // A French "d" that is not the head is written with a blank behind it.
  out.Empty();
  EXPECT_EQ(french.edit.GetSegmentLemmaText(0, "", 1, 0, 0, out), 0);
  EXPECT_EQ(out.str(), "le/la/l' ");
  // The string is not emptied before this call: the old text must still be there afterwards, which
  // shows that an index without a segment leaves it untouched.
  EXPECT_EQ(french.edit.GetSegmentLemmaText(7, "", 1, 0, 0, out), 0);  // no such segment
  EXPECT_EQ(out.str(), "le/la/l' ");
}

TEST_F(EditRest, PartOfSpeechLabelOnTheSourceSide) {
  struct Case {
    int code;
    int uiOffset;
    int sourceMask;
    const char* log;
  };
  // Codes 12 and 22 share one label. The target mask is 0xFFFF in each call and adds nothing, so
  // on the source side the label hangs on the source mask; with just kShowHeadword in it the word
  // writes nothing, not even "und".
  const Case cases[] = {
      {12, 0, kShowPos, "C[Konjunktion,c80000]"},
      {12, 10000, kShowPos, "C[conjunction,c80000]"},
      {22, 0, kShowPos, "C[Konjunktion,c80000]"},
      {6, 0, kShowPos, "C[Artikel,c80000]"},
      {7, 10000, kShowPos, "C[pronoun,c80000]"},
      {8, 0, kShowPos, "C[Präposition,c80000]"},
      {10, 0, kShowPos, "C[Qualifikator,c80000]"},
      {18, 10000, kShowPos, "C[numeral,c80000]"},
      {23, 0, kShowPos, "C[Partikel,c80000]"},
      {9, 0, kShowPos, ""},  // no label for this code
      {12, 0, kShowHeadword, ""},
  };
  for (const Case& c : cases) {
    Word w(c.code, kGerman, "und");
    RecordingSink sink;
    w.edit.Render(0, &sink, 0, c.sourceMask, 0xFFFF, c.uiOffset);
    EXPECT_EQ(U(sink.log.c_str()), c.log) << c.code << " " << c.uiOffset;
  }
}

TEST_F(EditRest, TargetSideShowsTheHeadwordAndNoLabel) {
  Word w(12, kGerman, "d");
  RecordingSink sink;
  // A made-up id, so that the 0 checked below shows the non-editable rendering clearing it and not
  // merely a field that was never set.
  w.edit.m_HeadwordFieldId = 99;
  w.edit.Render(12, &sink, kRenderTarget, 0xFFFF, kShowPos | kShowHeadword, 0);
  // Searching backwards from position 0 tests for a prefix, so output behind the headword is left
  // open here.
  EXPECT_EQ(sink.log.rfind("B1T[der/die/das]B0", 0), 0u) << sink.log;
  EXPECT_EQ(sink.log.find("C["), std::string::npos) << sink.log;
  EXPECT_EQ(w.edit.m_HeadwordFieldId, 0);

  // Editable: the stored text becomes the headword field.
  RecordingSink editable;
  w.edit.Render(12, &editable, kRenderTarget | kRenderEditable, 0, kShowHeadword, 0);
  EXPECT_EQ(editable.log.rfind("B1F[d]B0", 0), 0u) << editable.log;
  EXPECT_EQ(w.edit.m_HeadwordFieldId, 1);
}

TEST_F(EditRest, NoFieldsOfItsOwn) {
  Word w(12, kGerman, "und");
  Word other(12, kGerman, "oder");
  for (int id : {0, 1, 5, 99}) {
    EXPECT_EQ(w.edit.GetFieldKind(id), kFieldNone) << id;
    EXPECT_EQ(w.edit.EditField(nullptr, 0, id, 0, 0), kEditNotMine) << id;
    EXPECT_EQ(w.edit.CopyField(&other.edit, id), 0) << id;
  }
}

TEST_F(EditRest, HeadwordResetUnlessAttributesAreKept) {
  Word w(7, kGerman, "so ein");
  w.word->m_Region = 4;
  w.word->m_HasConditions = 1;
  // The second argument decides: with 1 the two segments, the head, the region and the conditions
  // are there afterwards; with 0 all of these are cleared and just the lemma text is kept.
  w.edit.ApplyHeadwordText(0, 1);
  EXPECT_EQ(segments::Count(w.word->m_Segments), 2);
  EXPECT_EQ(w.edit.m_HeadIndex, 1);
  EXPECT_EQ(w.word->m_Region, 4);

  w.edit.ApplyHeadwordText(0, 0);
  EXPECT_EQ(segments::Count(w.word->m_Segments), 0);
  EXPECT_EQ(w.edit.m_HeadIndex, -1);
  EXPECT_EQ(w.word->m_Region, 0);
  EXPECT_EQ(w.word->m_HasConditions, 0);
  EXPECT_EQ(w.word->m_Lemma.str(), "so ein");
}

TEST_F(EditRest, ConstructionFindsTheHeadSegment) {
  auto word = segtest::MakeWord(7, kGerman, "so ein");
  segments::Append(word->m_Segments, "so", 2);
  segments::Append(word->m_Segments, "ein", 1);
  // Unlike in the Word helper, nothing is called after construction: the constructor itself has to
  // find the head among the segments already there, here the second, appended with 1.
  CEditRest edit(word.get(), nullptr);
  EXPECT_EQ(edit.m_HeadIndex, 1);
  EXPECT_EQ(edit.m_pWord, word.get());
  EXPECT_EQ(edit.m_pSourceEditWord, nullptr);
}

}  // namespace

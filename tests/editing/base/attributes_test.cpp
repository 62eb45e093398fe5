// The attribute block (subject areas, broader terms, description, conditions), the region
// and variant labels and the description dialog opener of the edit-word base.

#include <gtest/gtest.h>

#include "lexicon/conditions/describer.h"
#include "platform/classlib/uidriver.h"
#include "support.h"

namespace edbase {
namespace {

using Calls = std::vector<std::string>;

// These tests check what an edit word writes for its attribute block and its region and variant
// labels, and what a cancelled description dialog leaves behind. Each test builds a real word,
// wraps it in a TestEditWord and compares the calls recorded by a RecordingSink, in order. Field
// ids count from 1 in each sink, so the edit word's stored ids must agree with the F1 and F2
// entries, and 0 means that no field was written. The shared sink is new for each test; tests that
// loop over cases use a local one, because ids and calls would otherwise carry over.
class Attributes : public EditWordTest {
 protected:
  // The list takes the raw pointer and nothing is deleted here. The rendered line shows the first
  // argument, so the key does not turn up in the expected calls.
  void AddArea(CWord& word, const char* name, const char* key) {
    word.m_SubjectAreas.Add(new CWordSubjectArea(name, key));
  }
  RecordingSink sink;
};

// With no value to show, the underlined label itself becomes the field, so there is still
// something to pick when editing. No mask bit is set: the editable flag alone brings both lines
// out on the target side.
TEST_F(Attributes, EditableTargetWithoutAreasOffersTheLabelsAsFields) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  // Starting from 99 proves that rendering overwrites all three ids, and that the broader terms'
  // id goes back to 0 although no such line is written.
  edit.m_SubjectAreaFieldId = edit.m_DescriptionFieldId = edit.m_BroaderTermsFieldId = 99;
  edit.RenderAttributes(&sink, kRenderEditable | kRenderTarget, 0, 0, 0);
  EXPECT_EQ(sink.calls, (Calls{"T:,", "NL", "U1", "F1:Sachgebiet(e)", "U0", "NL", "U1",
                               "F2:Beschreibung", "U0"}));
  EXPECT_EQ(edit.m_SubjectAreaFieldId, 1);
  EXPECT_EQ(edit.m_DescriptionFieldId, 2);
  EXPECT_EQ(edit.m_BroaderTermsFieldId, 0);
}

// Both mask bits are set for the target side, yet an empty word that cannot be edited writes
// nothing, not even the leading comma.
TEST_F(Attributes, ReadOnlyTargetWithoutAreasShowsNoSubjectAreaLine) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  edit.RenderAttributes(&sink, kRenderTarget, 0, kShowSubjectAreas | kShowDescription, 0);
  EXPECT_TRUE(sink.calls.empty());
  EXPECT_EQ(edit.m_SubjectAreaFieldId, 0);
}

// Once there are values, the label is plain text and the value is the field. Both areas share one
// field, joined as "Medicine, Law". The last argument, 10000, selects the English labels where 0
// gives the German ones.
TEST_F(Attributes, EditableTargetAreasBecomeOneFieldInTheInterfaceLanguage) {
  auto word = MakeWord(1, 1);
  AddArea(*word, "Medicine", "med");
  AddArea(*word, "Law", "jur");
  word->m_Description = "a remark";
  TestEditWord edit(word.get());
  edit.RenderAttributes(&sink, kRenderEditable | kRenderTarget, 0, 0, 10000);
  EXPECT_EQ(sink.calls,
            (Calls{"T:,", "NL", "U1", "T:Subject area(s)", "U0", "T:: ", "I1", "F1:Medicine, Law",
                   "I0", "NL", "U1", "T:Description", "U0", "T:: ", "F2:a remark"}));
  EXPECT_EQ(edit.m_SubjectAreaFieldId, 1);
  EXPECT_EQ(edit.m_DescriptionFieldId, 2);
}

// Without the target flag the source mask decides, which is the third argument. A read-only
// description goes through ColouredText, recorded in hex: 800080 as a COLORREF is red 80 and blue
// 80, a purple. No field is written, so both ids stay 0.
TEST_F(Attributes, SourceSideWritesPlainTextAndAColouredDescription) {
  auto word = MakeWord(1, 0);
  AddArea(*word, "Medizin", "med");
  word->m_Description = "nur fachsprachlich";
  TestEditWord edit(word.get());
  edit.RenderAttributes(&sink, 0, kShowSubjectAreas | kShowDescription, 0, 0);
  EXPECT_EQ(sink.calls,
            (Calls{"T:,", "NL", "U1", "T:Sachgebiet(e)", "U0", "T:: ", "I1", "T:Medizin", "I0",
                   "NL", "U1", "T:Beschreibung", "U0", "T:: ", "C800080:nur fachsprachlich"}));
  EXPECT_EQ(edit.m_SubjectAreaFieldId, 0);
  EXPECT_EQ(edit.m_DescriptionFieldId, 0);
}

// The subject area bit is passed in the target mask, which must not count on the source side. With
// the areas left out the block has no leading comma either.
TEST_F(Attributes, SourceSideAreasNeedTheMaskAndEditingOffersTheDescriptionField) {
  auto word = MakeWord(1, 0);
  AddArea(*word, "Medizin", "med");
  word->m_Description = "selten";
  TestEditWord edit(word.get());
  // Editable does not force the source's subject areas; it does force the description.
  edit.RenderAttributes(&sink, kRenderEditable, 0, kShowSubjectAreas, 0);
  EXPECT_EQ(sink.calls, (Calls{"NL", "U1", "T:Beschreibung", "U0", "T:: ", "F1:selten"}));
  EXPECT_EQ(edit.m_DescriptionFieldId, 1);
}

// Terms become a field when the editable, extended and broader-terms flags are all set and the
// target flag is not. The rows take away one condition at a time.
TEST_F(Attributes, BroaderTermsAreAFieldOnlyOnTheEditableExtendedSourceSide) {
  const int editing = kRenderEditable | kRenderExtended | kRenderBroaderTerms;
  struct Case {
    const char* name;
    bool terms;
    int flags;
    int sourceMask;
    int targetMask;
    Calls expected;
    bool isField;
  };
  // The word also holds an empty term between these two. It must be skipped, or the text would
  // read "Tier, , Lebewesen".
  const Calls termsPlain{
      "T:,", "NL", "U1", "T:Oberbegriff(e)", "U0", "T:: ", "I1", "T:Tier, Lebewesen", "I0"};
  const Calls descriptionField{"NL", "U1", "F1:Beschreibung", "U0"};
  const Case cases[] = {
      {"read-only terms", true, 0, kShowBroaderTerms, 0, termsPlain, false},
      {"editing terms",
       true,
       editing,
       kShowBroaderTerms,
       0,
       {"T:,", "NL", "U1", "T:Oberbegriff(e)", "U0", "T:: ", "I1", "F1:Tier, Lebewesen", "I0", "NL",
        "U1", "F2:Beschreibung", "U0"},
       true},
      {"editing without terms",
       false,
       editing,
       kShowBroaderTerms,
       0,
       {"T:,", "NL", "U1", "F1:Oberbegriff(e)", "U0", "NL", "U1", "F2:Beschreibung", "U0"},
       true},
      {"no broader-terms flag", false, kRenderEditable | kRenderExtended, kShowBroaderTerms, 0,
       descriptionField, false},
      {"not in the mask", true, 0, 0, 0, {}, false},
      {"target side never edits them",
       false,
       editing | kRenderTarget,
       0,
       kShowBroaderTerms,
       {"T:,", "NL", "U1", "F1:Sachgebiet(e)", "U0", "NL", "U1", "F2:Beschreibung", "U0"},
       false},
  };
  for (const Case& c : cases) {
    auto word = MakeWord(1, 0);
    if (c.terms) {
      word->m_SemTypes.Add(new CStringElement("Tier"));
      word->m_SemTypes.Add(new CStringElement(""));
      word->m_SemTypes.Add(new CStringElement("Lebewesen"));
    }
    TestEditWord edit(word.get());
    // A new sink for each case restarts the field ids at 1, which the F1 and F2 entries of the
    // table rely on.
    RecordingSink out;
    edit.RenderAttributes(&out, c.flags, c.sourceMask, c.targetMask, 0);
    EXPECT_EQ(out.calls, c.expected) << c.name;
    EXPECT_EQ(edit.m_BroaderTermsFieldId != 0, c.isField) << c.name;
  }
}

// Region codes are single bits. A combination such as 3, which is 1 and 2 together, has no label,
// and neither has 0 or the unlisted bit 32.
TEST_F(Attributes, RegionLabelsForSingleCodesOnly) {
  struct Case {
    int region;
    const char* label;  // "" for none
  };
  const Case cases[] = {{1, "Britisches Englisch"},
                        {2, "Amerikanisches Englisch"},
                        {4, "Österreich"},
                        {8, "Schweiz"},
                        {16, "Amerikanisches Spanisch"},
                        {3, ""},
                        {0, ""},
                        {32, ""}};
  for (const Case& c : cases) {
    auto word = MakeWord(1, 0);
    word->m_Region = c.region;
    TestEditWord edit(word.get());
    for (const int asField : {0, 1}) {
      RecordingSink out;
      // The stale 7 shows that the id is reset on each call: it becomes 1 when a label is written
      // as a field and 0 for plain text or no label.
      edit.m_RegionFieldId = 7;
      edit.RenderRegion(&out, asField, 0);
      const std::string label = c.label;
      // The parentheses are separate text calls, so only the label itself lies inside the field.
      // Without a label they are left out too.
      const Calls expected =
          label.empty() ? Calls{} : Calls{"T: (", (asField ? "F1:" : "T:") + label, "T:)"};
      EXPECT_EQ(out.calls, expected) << c.region << " " << asField;
      EXPECT_EQ(edit.m_RegionFieldId, asField && !label.empty() ? 1 : 0) << c.region;
    }
  }
}

// TestEditWord's GetLabel answers code 3 with "variant" plus the offset and other codes with an
// empty text. Reading "variant10000" therefore proves that both the usage option and the offset
// reach it. The return value tells whether something was written.
TEST_F(Attributes, VariantLabelComesFromTheLabelOperation) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  word->m_UsageOption = 3;
  EXPECT_EQ(edit.RenderVariantLabel(&sink, 0, 10000), 1);
  EXPECT_EQ(sink.calls, (Calls{"T: (variant10000)"}));
  word->m_UsageOption = 1;  // no label for it: nothing written
  sink.calls.clear();
  EXPECT_EQ(edit.RenderVariantLabel(&sink, 0, 0), 0);
  EXPECT_TRUE(sink.calls.empty());
}

TEST_F(Attributes, ACancelledDescriptionDialogChangesNothing) {
  auto word = MakeWord(1, 0);
  TestEditWord edit(word.get());
  // The script has to be registered before EditDescription runs, because the dialog is played
  // inside that call. It types a text before Escape, so an unchanged description shows that the
  // input was really dropped.
  UiDriver::Current().ExpectDialog(471, [](DialogPlayer& p) { p.Type(1398, "neu").PressEscape(); });
  EXPECT_EQ(edit.EditDescription(nullptr, 0, 0), kEditUnchanged);
  EXPECT_EQ(word->m_Description, "");
  UiDriver::Current().VerifyDone();
}

}  // namespace
}  // namespace edbase

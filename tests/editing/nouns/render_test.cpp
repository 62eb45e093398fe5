// Rendering of nouns and proper nouns: which pieces each side shows, in which order and
// style, and which of them become fields.

#include <gtest/gtest.h>

#include "nountestsupport.h"

namespace {

using nountest::ExpectStartsWith;
using nountest::HookLog;
using nountest::RecordingSink;

// Renders a word through an edit object into a recording sink and compares the recorded calls and
// the field ids kept by the edit object. Tables drive most of it: a row sets the hook answers, the
// flags and one side's mask, then lists the calls that must open the recording. Whatever the
// edit-word base writes afterwards is left out of the comparison. Word, log and sink are shared by
// the rows of a table, so the loops reset what a row depends on before they render.
constexpr int kEditable = kRenderEditable;
constexpr int kExtended = kRenderEditable | kRenderExtended;
constexpr int kTarget = kRenderTarget;

// One row for both tables. The proper-noun loop reads neither properName, syntax nor syntaxId, so
// those columns have no effect there.
struct RenderCase {
  const char* name;
  // Part of speech of the sense's source word. It matters for a proper noun on the target side,
  // whose label appears in a sense of 1 and is left out in a sense of 2.
  int sourcePos;
  int flags;
  int mask;  // given as the mask of the side rendered; the other mask is 0
  int properName;
  const char* inflection;
  const char* syntax;
  int uiOffset;
  std::vector<std::string> calls;
  // Expected ids, where 0 means the piece was written as plain text or not at all. The sink
  // numbers fields in the order written, so headword, inflection and syntax get 1, 2 and 3 when
  // all are fields.
  int headwordId, inflectionId, syntaxId;
};

// GoogleTest builds a new fixture for each test, so word, log and sink start fresh there. Edit
// objects are made inside the tests and go away before the members they refer to.
class NounRender : public nountest::WithResources {
 protected:
  // The word's lemma text and base form agree, as after a headword change on the target
  // side, so the headword reads the same however the lemma is composed.
  void SetUp() override {
    // Must run first in the set-up chain, because the labels and the word "Syntax" are read from
    // the string resources during rendering.
    WithResources::SetUp();
    word = nountest::GermanWord(1);
    word->m_Lemma = word->m_BaseForm = "Tisch";
  }
  std::unique_ptr<CWord> word;
  HookLog log;
  RecordingSink sink;
};

TEST_F(NounRender, PiecesBySideMaskAndFlags) {
  // The separator ", " belongs to the piece that follows it, so a syntax line starts with it even
  // when nothing stands before. With empty syntax text the line shows the headword, here "Tisch".
  // kEditable makes fields of headword and inflection, while the syntax text becomes a field only
  // with kExtended; without kEditable, a word with no complements gets no syntax line even if the
  // hook returns "etw.".
  const RenderCase cases[] = {
      {"target headword as field",
       1,
       kTarget | kEditable,
       kShowHeadword,
       0,
       "",
       "",
       0,
       {"bold1", "field1:Tisch", "bold0"},
       1,
       0,
       0},
      {"target headword as text",
       1,
       kTarget,
       kShowHeadword,
       0,
       "",
       "",
       0,
       {"bold1", "text:Tisch", "bold0"},
       0,
       0,
       0},
      {"source side has no headword", 0, kEditable, kShowHeadword, 0, "", "", 0, {}, 0, 0, 0},
      {"no label on the target side",
       2,
       kTarget,
       kShowHeadword | kShowPos,
       0,
       "",
       "",
       0,
       {"bold1", "text:Tisch", "bold0"},
       0,
       0,
       0},
      {"source label", 0, 0, kShowPos, 0, "", "", 0, {"colour C80000:Substantiv"}, 0, 0, 0},
      {"proper-name label", 0, 0, kShowPos, 1, "", "", 0, {"colour C80000:Eigenname"}, 0, 0, 0},
      {"English label", 0, 0, kShowPos, 0, "", "", 10000, {"colour C80000:noun"}, 0, 0, 0},
      {"label before inflection",
       0,
       kEditable,
       kShowPos | kShowInflection,
       0,
       "-(e)s, -e",
       "",
       0,
       {"colour C80000:Substantiv", "text:, ", "italic1", "field1:-(e)s, -e", "italic0"},
       0,
       1,
       0},
      {"inflection as text",
       1,
       kTarget,
       kShowHeadword | kShowInflection,
       0,
       "m",
       "",
       0,
       {"bold1", "text:Tisch", "bold0", "text:, ", "italic1", "text:m", "italic0"},
       0,
       0,
       0},
      {"empty inflection writes nothing", 0, kEditable, kShowInflection, 0, "", "", 0, {}, 0, 0, 0},
      {"syntax line of an editable word",
       0,
       kEditable,
       kShowSyntax,
       0,
       "",
       "",
       0,
       {"text:, ", "newline", "underline1", "text:Syntax", "underline0", "text:: ", "italic1",
        "text:Tisch", "italic0"},
       0,
       0,
       0},
      {"syntax field in extended coding",
       0,
       kExtended,
       kShowSyntax,
       0,
       "",
       "etw. (acc)",
       0,
       {"text:, ", "newline", "underline1", "text:Syntax", "underline0", "text:: ", "italic1",
        "field1:etw. (acc)", "italic0"},
       0,
       0,
       1},
      {"no syntax line without complements when not editable",
       0,
       0,
       kShowSyntax,
       0,
       "",
       "etw.",
       0,
       {},
       0,
       0,
       0},
      {"everything on the target side",
       3,
       kTarget | kExtended,
       kShowHeadword | kShowPos | kShowInflection | kShowSyntax,
       0,
       "-es",
       "",
       0,
       {"bold1", "field1:Tisch", "bold0", "text:, ", "italic1", "field2:-es", "italic0", "text:, ",
        "newline", "underline1", "text:Syntax", "underline0", "text:: ", "italic1", "field3:Tisch",
        "italic0"},
       1,
       2,
       3},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Nonzero turns the label from "Substantiv" into "Eigenname". It is written for every row
    // because the word is shared and would otherwise carry the value over.
    static_cast<CNoun*>(word.get())->m_ProperStorage = c.properName;
    // The edit object keeps a reference to the log, so the answers have to be in place before
    // Render asks for them.
    log.inflection = c.inflection;
    log.syntax = c.syntax;
    nountest::TestNoun noun(word.get(), log);
    sink.calls.clear();
    // Ids are expected to count from 1 in every row, so the counter goes back along with the
    // recorded calls.
    sink.lastId = 0;
    const bool target = (c.flags & kTarget) != 0;
    // The row's mask goes to the side that is rendered and the other side gets 0, so a piece
    // cannot appear by way of the wrong mask.
    noun.Render(c.sourcePos, &sink, c.flags, target ? 0 : c.mask, target ? c.mask : 0, c.uiOffset);
    // A failed size check inside the helper leaves only the helper, so the field ids below are
    // still compared.
    ExpectStartsWith(sink.calls, c.calls);
    EXPECT_EQ(noun.m_HeadwordFieldId, c.headwordId);
    EXPECT_EQ(noun.m_InflectionFieldId, c.inflectionId);
    EXPECT_EQ(noun.m_SyntaxFieldId, c.syntaxId);
  }
}

TEST_F(NounRender, ARenderingForgetsTheFieldsOfTheLastOne) {
  log.inflection = "-es";
  nountest::TestNoun noun(word.get(), log);
  // The same edit object renders twice: first with fields, which get the ids 1 and 2, then as
  // plain text.
  noun.Render(1, &sink, kTarget | kEditable, 0, kShowHeadword | kShowInflection, 0);
  // Proves that ids were set at all; without this the zeros after the second rendering would say
  // nothing.
  ASSERT_NE(noun.m_HeadwordFieldId, 0);
  ASSERT_NE(noun.m_InflectionFieldId, 0);
  noun.Render(1, &sink, kTarget, 0, kShowHeadword | kShowInflection, 0);
  EXPECT_EQ(noun.m_HeadwordFieldId, 0);
  EXPECT_EQ(noun.m_InflectionFieldId, 0);
}

TEST_F(NounRender, ComplementsShowTheSyntaxLineWhenNotEditable) {
  // The slot is what makes the difference: the table's row without one gets no syntax line under a
  // mask that asks for it.
  ASSERT_NE(word->AddSlot(2, 0, "", "", "", "", -1), nullptr);
  log.syntax = "etw. (acc)";
  nountest::TestNoun noun(word.get(), log);
  // Extended but not editable, so the syntax text is written as text and its field id stays 0.
  noun.Render(0, &sink, kRenderExtended, kShowSyntax, 0, 0);
  ExpectStartsWith(sink.calls, {"text:, ", "newline", "underline1", "text:Syntax", "underline0",
                                "text:: ", "italic1", "text:etw. (acc)", "italic0"});
  EXPECT_EQ(noun.m_SyntaxFieldId, 0);
}

class ProperNounRender : public NounRender {
 protected:
  // Calls the resource set-up directly and passes over NounRender's, which would create a noun.
  // Log and sink are inherited unchanged.
  void SetUp() override {
    WithResources::SetUp();
    word = nountest::GermanWord(2);
    word->m_Lemma = word->m_BaseForm = "Berlin";
  }
};

TEST_F(ProperNounRender, PiecesBySideMaskAndFlags) {
  // Unlike a noun, a proper noun can show its label on the target side, after the headword and a
  // separator. Its inflection follows the same pattern as a noun's, with the separator written
  // even when it is the first piece.
  const RenderCase cases[] = {
      {"label after the headword of a noun sense",
       1,
       kTarget,
       kShowHeadword | kShowPos,
       0,
       "",
       "",
       0,
       {"bold1", "text:Berlin", "bold0", "text:, ", "colour C80000:Eigenname"},
       0,
       0,
       0},
      {"no label in a proper-noun sense",
       2,
       kTarget | kEditable,
       kShowHeadword | kShowPos,
       0,
       "",
       "",
       0,
       {"bold1", "field1:Berlin", "bold0"},
       1,
       0,
       0},
      {"source label", 0, 0, kShowPos, 0, "", "", 10000, {"colour C80000:proper name"}, 0, 0, 0},
      {"inflection field",
       0,
       kEditable,
       kShowInflection,
       0,
       "nur Sg.",
       "",
       0,
       {"text:, ", "italic1", "field1:nur Sg.", "italic0"},
       0,
       1,
       0},
      {"never a syntax line", 0, kExtended, kShowSyntax, 0, "", "", 0, {}, 0, 0, 0},
  };
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    log.inflection = c.inflection;
    // A new edit object for each row, so no field id is left from the row before.
    nountest::TestProperNoun properNoun(word.get(), log);
    sink.calls.clear();
    sink.lastId = 0;
    const bool target = (c.flags & kTarget) != 0;
    properNoun.Render(c.sourcePos, &sink, c.flags, target ? 0 : c.mask, target ? c.mask : 0,
                      c.uiOffset);
    ExpectStartsWith(sink.calls, c.calls);
    EXPECT_EQ(properNoun.m_HeadwordFieldId, c.headwordId);
    EXPECT_EQ(properNoun.m_InflectionFieldId, c.inflectionId);
  }
}

// The attribute block gets the broader-terms bit, so an extended editable source noun
// offers its empty broader-terms list as a field (written by the edit-word base).
TEST_F(NounRender, DISABLED_ExtendedSourceNounOffersBroaderTermsField) {
  // Uses the plain class, whose generic inflection hook returns an empty text.
  CEditNoun noun(word.get(), nullptr, 0);
  // The source mask 0xffdf has all of its low 16 bits set except 0x20.
  noun.Render(0, &sink, kExtended, 0xffdf, 0xffff, 0);
  EXPECT_NE(noun.m_BroaderTermsFieldId, 0);
  // The colon closes the number, so a search for field 1 does not match "field12:".
  const std::string field = "field" + std::to_string(noun.m_BroaderTermsFieldId) + ":";
  bool found = false;
  // rfind with position 0 can match only at the start of the call, which makes it a prefix test.
  for (const std::string& call : sink.calls) found = found || call.rfind(field, 0) == 0;
  EXPECT_TRUE(found) << ::testing::PrintToString(sink.calls);
}

}  // namespace

/*
 * Renders verbs, adjectives and adverbs into a RecordingSink and compares its transcript, where
 * {1:text} is an editable field with id 1 and | a line break. The scripted edit words supply the
 * syntax and inflection texts a test puts in them, so the cases pin down order, separators and the
 * conditions for writing a piece. Plain renderings are compared whole; editable ones are compared
 * by their start, and the field ids kept in the edit word must match those in the transcript.
 */
#include <gtest/gtest.h>

#include <string>

#include "recordingsink.h"
#include "scriptedwords.h"

namespace verbstest {
namespace {

constexpr int kTarget = kRenderTarget;
constexpr int kEdit = kRenderEditable;
constexpr int kExt = kRenderExtended;

// Renders with the mask on the side the flags name (the other side's mask is 0).
std::string RenderVerb(ScriptedVerb& verb, int sourcePos, int flags, int mask, int uiOffset = 0) {
  RecordingSink sink;
  const int target = flags & kTarget;
  verb.Render(sourcePos, &sink, flags, target ? 0 : mask, target ? mask : 0, uiOffset);
  return sink.transcript;
}

struct VerbCase {
  const char* name;
  // When this equals baseForm, the source side leaves the headword out; when it is empty, the
  // headword is built from baseForm and shown there too.
  const char* lemma;
  const char* baseForm;
  int inflectionClass;
  // 0x3 is written as tr and 0x11 as itr; with 0 there are no items, and a plain rendering leaves
  // the syntax out even if a text is given.
  int roles;  // complement items set up first
  // The length decides about the line break: "jdn" stays on the line, while "jdn etw" with the
  // same roles gets a | before the label.
  const char* syntax;
  const char* main;
  const char* before;
  // Written first, even when main is empty; before follows only together with main. Thus ";", " ("
  // and "ging, gegangen" give "; (<i>ging, gegangen</i>". Inflection class 1 suppresses all three.
  const char* lead;
  // Part of speech of the sense: on the target side 3, the verb's own, drops the label, while 1
  // keeps it.
  int sourcePos;
  int flags;
  int mask;
  const char* expected;
};

// Plain renderings (not editable): the whole transcript is fixed, since the attribute block
// writes nothing without subject areas, descriptions and the masks that ask for them.
const VerbCase kPlainVerbCases[] = {
    {"SourceLemmaAsStoredShowsNoHeadword", "gehen", "gehen", 3, 0, "", "", "", "", 0, 0,
     kShowHeadword | kShowPos, "[Verb]"},
    {"SourceLemmaBuiltFromBaseFormIsShown", "", "gehen", 3, 0, "", "", "", "", 0, 0,
     kShowHeadword | kShowPos, "<b>gehen</b>, [Verb]"},
    {"TargetAlwaysShowsHeadword", "gehen", "gehen", 3, 0, "", "", "", "", 1, kTarget,
     kShowHeadword | kShowPos, "<b>gehen</b>, [Verb]"},
    {"NoLabelUnderAVerbSense", "gehen", "gehen", 3, 0, "", "", "", "", 3, kTarget,
     kShowHeadword | kShowPos, "<b>gehen</b>"},
    {"LabelWithoutMaskBitIsLeftOut", "gehen", "gehen", 3, 0, "", "", "", "", 1, kTarget,
     kShowHeadword, "<b>gehen</b>"},
    {"InflectionAfterLeadAndBefore", "gehen", "gehen", 2, 0, "", "ging, gegangen", " (", ";", 0, 0,
     kShowInflection, "; (<i>ging, gegangen</i>"},
    {"InflectionLeadWrittenWhenMainIsEmpty", "gehen", "gehen", 2, 0, "", "", " (", "; ", 0, 0,
     kShowInflection, "; "},
    {"InflectionClassOneWritesNothing", "gehen", "gehen", 1, 0, "", "ging", " (", "; ", 0, 0,
     kShowInflection, ""},
    {"TransitiveShortSyntaxStaysOnTheLine", "sehen", "sehen", 3, 0x3, "jdn", "", "", "", 0, 0,
     kShowSyntax, ", <u>Syntax</u>: tr <i>jdn</i>"},
    {"IntransitiveLongSyntaxStartsANewLine", "gehen", "gehen", 3, 0x11, "nach etw.", "", "", "", 0,
     0, kShowSyntax, ", |<u>Syntax</u>: itr <i>nach etw.</i>"},
    {"NoSyntaxWithoutItemsUnlessEditable", "gehen", "gehen", 3, 0, "x", "", "", "", 0, 0,
     kShowSyntax, ""},
    {"AllPiecesInOrder", "", "sehen", 3, 0x3, "jdn etw", "sah", " ", ",", 1, kTarget,
     kShowHeadword | kShowPos | kShowInflection | kShowSyntax,
     "<b>sehen</b>, [Verb], <i>sah</i>, |<u>Syntax</u>: tr <i>jdn etw</i>"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// VerbCase; without it a failure would print the bytes of the struct.
void PrintTo(const VerbCase& c, std::ostream* os) { *os << c.name; }

class VerbRender : public ::testing::TestWithParam<VerbCase> {
 protected:
  ResourceScope resources_;
};

TEST_P(VerbRender, WritesThePiecesOfTheMask) {
  const VerbCase& c = GetParam();
  const auto word = MakeWord(3, 0);
  word->m_Lemma = c.lemma;
  word->m_BaseForm = c.baseForm;
  dynamic_cast<CVerb&>(*word).m_InflectionClass = c.inflectionClass;
  ScriptedVerb verb(word.get());
  verb.SetComplementRoles(c.roles);
  verb.syntax = c.syntax;
  verb.main = c.main;
  verb.before = c.before;
  verb.lead = c.lead;
  EXPECT_EQ(RenderVerb(verb, c.sourcePos, c.flags, c.mask), c.expected);
  // No rendering here has the editable flag, so no piece may register a field.
  EXPECT_EQ(verb.m_HeadwordFieldId, 0);
  EXPECT_EQ(verb.m_InflectionFieldId, 0);
  EXPECT_EQ(verb.m_SyntaxFieldId, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, VerbRender, ::testing::ValuesIn(kPlainVerbCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EditableRender : public ::testing::Test {
 protected:
  ResourceScope resources_;
};

// Needs the lemma composition of the edit-word base: a stored lemma comes back with the
// class's decorations, so a verb whose class adds a reflexive shows its headword.
TEST_F(EditableRender, DISABLED_SourceLemmaWithDecorationsIsShown) {
  const auto word = MakeWord(3, 0);
  word->m_Lemma = "freuen";
  word->m_BaseForm = "freuen";
  ScriptedVerb verb(word.get());
  verb.reflexive = "sich ";
  EXPECT_EQ(RenderVerb(verb, 3, 0, kShowHeadword), "<b>sich freuen</b>");
  verb.reflexive = "";
  EXPECT_EQ(RenderVerb(verb, 3, 0, kShowHeadword), "");
}

TEST_F(EditableRender, VerbFieldsGetTheSinkIds) {
  const auto word = MakeWord(3, 0);
  word->m_Lemma = "sehen";
  word->m_BaseForm = "sehen";
  ScriptedVerb verb(word.get());
  verb.SetComplementRoles(0x3);
  verb.syntax = "jdn";
  verb.main = "sah";
  RecordingSink sink;
  // The extended flag is needed for the third field, as the target side otherwise writes the
  // syntax as plain text. Ids follow the order of writing: headword 1, inflection 2, syntax 3.
  verb.Render(1, &sink, kTarget | kEdit | kExt, 0, kShowHeadword | kShowInflection | kShowSyntax,
              0);
  // A search backwards from position 0 can match only at the start, so whatever the editable
  // rendering writes after these pieces is left open.
  EXPECT_EQ(
      sink.transcript.rfind("<b>{1:sehen}</b><i>{2:sah}</i>, <u>Syntax</u>: <i>{3:tr jdn}</i>", 0),
      0u)
      << sink.transcript;
  EXPECT_EQ(verb.m_HeadwordFieldId, 1);
  EXPECT_EQ(verb.m_InflectionFieldId, 2);
  EXPECT_EQ(verb.m_SyntaxFieldId, 3);

  // A second rendering that writes no fields leaves no stale id to click.
  RecordingSink plain;
  verb.Render(1, &plain, kTarget, 0, kShowHeadword | kShowInflection | kShowSyntax, 0);
  EXPECT_EQ(verb.m_HeadwordFieldId, 0);
  EXPECT_EQ(verb.m_InflectionFieldId, 0);
  EXPECT_EQ(verb.m_SyntaxFieldId, 0);
}

TEST_F(EditableRender, VerbSyntaxIsAFieldOnTheSourceSideOrWhenExtended) {
  struct Case {
    int flags;
    const char* expected;
    int isField;
  };
  // As a field the "itr " belongs to the editable text, {1:itr }; as plain text it stands before
  // the italics, which are then empty.
  const Case cases[] = {
      {kEdit, ", <u>Syntax</u>: <i>{1:itr }</i>", 1},
      {kEdit | kTarget, ", <u>Syntax</u>: itr <i></i>", 0},
      {kEdit | kTarget | kExt, ", <u>Syntax</u>: <i>{1:itr }</i>", 1},
  };
  for (const Case& c : cases) {
    const auto word = MakeWord(3, 0);  // no complement items: shown because editable
    ScriptedVerb verb(word.get());
    RecordingSink sink;
    const int target = c.flags & kTarget;
    verb.Render(0, &sink, c.flags, target ? 0 : kShowSyntax, target ? kShowSyntax : 0, 0);
    EXPECT_EQ(sink.transcript.rfind(c.expected, 0), 0u) << sink.transcript;
    // The mask asks for the syntax alone, so its field is the first one in the new sink and gets
    // id 1.
    EXPECT_EQ(verb.m_SyntaxFieldId, c.isField ? 1 : 0) << c.flags;
  }
}

TEST_F(EditableRender, LabelsFollowTheInterfaceOffset) {
  const auto word = MakeWord(3, 1);
  word->m_Lemma = "go";
  ScriptedVerb verb(word.get());
  RecordingSink sink;
  // With offset 0 the verb cases above get "[Verb]"; 10000 gives "[verb]".
  verb.Render(0, &sink, 0, kShowPos, 0, 10000);
  EXPECT_EQ(sink.transcript, "[verb]");
  EXPECT_EQ(sink.lastColour, 0xC80000u);
}

// --- Adjective and adverb.

struct AdjectiveCase {
  const char* name;
  int roles;
  const char* syntax;
  // Joined to syntax with a comma: "auf etw." and "präd" give "auf etw., präd". Without items
  // syntax is ignored and this text stands alone; with items but both texts empty, the lemma takes
  // their place. Even the short "präd" goes on a new line, unlike a short verb syntax.
  const char* extra;
  const char* inflection;
  int sourcePos;
  int flags;
  int mask;
  const char* expected;
};

const AdjectiveCase kPlainAdjectiveCases[] = {
    {"NoHeadwordOnTheSourceSide", 0, "", "", "", 0, 0, kShowHeadword | kShowPos, "[Adjektiv]"},
    {"HeadwordAndLabelOnTheTargetSide", 0, "", "", "", 1, kTarget, kShowHeadword | kShowPos,
     "<b>stolz</b>, [Adjektiv]"},
    {"NoLabelUnderAnAdjectiveSense", 0, "", "", "", 4, kTarget, kShowHeadword | kShowPos,
     "<b>stolz</b>"},
    {"InflectionInItalicsWithoutSeparator", 0, "", "", "stolzer", 0, 0, kShowInflection,
     "<i>stolzer</i>"},
    {"ExtraAloneWithoutItems", 0, "jdn. betr.", "präd", "", 0, 0, kShowSyntax,
     ", |<u>Syntax</u>: <i>präd</i>"},
    {"SyntaxAndExtraJoined", 0x10, "auf etw.", "präd", "", 0, 0, kShowSyntax,
     ", |<u>Syntax</u>: <i>auf etw., präd</i>"},
    {"ExtraWhenSyntaxIsEmpty", 0x10, "", "präd", "", 0, 0, kShowSyntax,
     ", |<u>Syntax</u>: <i>präd</i>"},
    {"LemmaWhenBothAreEmpty", 0x10, "", "", "", 0, 0, kShowSyntax,
     ", |<u>Syntax</u>: <i>stolz</i>"},
    {"NothingWithoutItemsOrExtra", 0, "auf etw.", "", "", 0, 0, kShowSyntax, ""},
};

void PrintTo(const AdjectiveCase& c, std::ostream* os) { *os << c.name; }

class AdjectiveRender : public ::testing::TestWithParam<AdjectiveCase> {
 protected:
  ResourceScope resources_;
};

TEST_P(AdjectiveRender, WritesThePiecesOfTheMask) {
  const AdjectiveCase& c = GetParam();
  const auto word = MakeWord(4, 0);
  word->m_Lemma = "stolz";
  word->m_BaseForm = "stolz";
  ScriptedAdjective adjective(word.get());
  adjective.SetComplementRoles(c.roles);
  adjective.syntax = c.syntax;
  adjective.extra = c.extra;
  adjective.inflection = c.inflection;
  RecordingSink sink;
  const int target = c.flags & kTarget;
  adjective.Render(c.sourcePos, &sink, c.flags, target ? 0 : c.mask, target ? c.mask : 0, 0);
  EXPECT_EQ(sink.transcript, c.expected);
  EXPECT_EQ(adjective.m_SyntaxFieldId, 0);
  EXPECT_EQ(adjective.m_InflectionFieldId, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdjectiveRender, ::testing::ValuesIn(kPlainAdjectiveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditableRender, AdjectiveSyntaxIsAFieldWithExtraOrWhenExtended) {
  struct Case {
    int flags;
    const char* extra;
    const char* expected;
    int isField;
  };
  // There are no complement items, so a plain rendering without extra would write nothing. The
  // editable flag forces the syntax out, and the lemma fills in where both texts are empty.
  const Case cases[] = {
      {kEdit, "", ", |<u>Syntax</u>: <i>stolz</i>", 0},
      {kEdit, "präd", ", |<u>Syntax</u>: <i>{1:präd}</i>", 1},
      {kEdit | kExt, "", ", |<u>Syntax</u>: <i>{1:stolz}</i>", 1},
  };
  for (const Case& c : cases) {
    const auto word = MakeWord(4, 0);
    word->m_Lemma = "stolz";
    ScriptedAdjective adjective(word.get());
    adjective.extra = c.extra;
    RecordingSink sink;
    adjective.Render(0, &sink, c.flags, kShowSyntax | kShowInflection, 0, 0);
    EXPECT_EQ(sink.transcript.rfind(c.expected, 0), 0u) << sink.transcript;
    EXPECT_EQ(adjective.m_SyntaxFieldId, c.isField ? 1 : 0) << c.extra;
    EXPECT_EQ(adjective.m_InflectionFieldId, 0);
  }
}

TEST_F(EditableRender, AdverbShowsHeadwordLabelAndInflection) {
  const auto word = MakeWord(5, 0);
  word->m_Lemma = "gern";
  ScriptedAdverb adverb(word.get());
  adverb.inflection = "lieber";
  // The syntax bit is set as well, yet the two plain transcripts below contain no syntax.
  const int mask = kShowHeadword | kShowPos | kShowInflection | kShowSyntax;
  RecordingSink source;
  adverb.Render(0, &source, 0, mask, 0, 0);
  EXPECT_EQ(source.transcript, "[Adverb]<i>lieber</i>");
  RecordingSink target;
  // Of the pieces checked here only the headword becomes a field; the inflection stays plain text
  // although the rendering is editable.
  adverb.Render(1, &target, kTarget | kEdit, 0, mask, 0);
  EXPECT_EQ(target.transcript.rfind("<b>{1:gern}</b>, [Adverb]<i>lieber</i>", 0), 0u)
      << target.transcript;
  EXPECT_EQ(adverb.m_HeadwordFieldId, 1);
  RecordingSink own;
  // 5 is the adverb's own part of speech, so the label disappears, as it does for a verb under 3
  // and an adjective under 4.
  adverb.Render(5, &own, kTarget, 0, mask, 0);
  EXPECT_EQ(own.transcript, "<b>gern</b><i>lieber</i>");
}

}  // namespace
}  // namespace verbstest

// Translations compiled into cases and goals, with the messages on standard output.

#include "lexicon/conditions/transfercompiler.h"

#include <gtest/gtest.h>

#include <string>

#include "lexicon/conditions/goals.h"
#include "lexicon/conditions/slotcases.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/records/partrecords.h"

namespace {

// Fills a transpart record, runs CompileTransferConditions on it and compares the cases, goals and
// target text it leaves behind, along with what it prints. A Translation holds the input, with
// defaults for kind 1 from language 0 to 1, and the Compile helper turns it into a Result.
// Well-formed rows must print nothing; malformed or oversized ones run twice under different part
// numbers, so that leftovers from a first run would show. The remaining tests check particular
// targets, the limits of the fields and the slot case functions that supply default and
// alternative cases.
struct Translation {
  int kind = 1;
  const char* frame = "";
  const char* conditions = "";
  const char* syntax = "";
  const char* features = "";
  const char* target = "";
  int source = 0;
  int target_language = 1;
};

// Holds copies of the record's texts, so they outlive the record, which is local to Compile.
struct Result {
  std::string goals;
  std::string cases;
  std::string target;
  std::string output;
};

Result Compile(const Translation& t, int sourcePart = 7) {
  transpart record{};
  // Gives the record its starting state, so the fields of the translation are copied in after it.
  InitTransferPart(record);
  CopyField(record.conditions, t.conditions);
  CopyField(record.syntaxParts, t.syntax);
  CopyField(record.features, t.features);
  CopyField(record.targetText, t.target);
  record.sourcePartNumber = sourcePart;
  // Messages are part of the result. GoogleTest allows one capture of standard output at a time,
  // so it is closed right after the call, before another Compile can open the next.
  testing::internal::CaptureStdout();
  // The frame is not stored in the record here; it is passed along with its slot count, and the
  // two must agree.
  CompileTransferConditions(&record, t.kind, CountFrameSlots(t.frame), t.frame, t.source,
                            t.target_language);
  const std::string output = testing::internal::GetCapturedStdout();
  return {record.goals, record.cases, record.targetText, output};
}

// cases stands before goals, the reverse of the order in Result. Both are plain texts, so swapped
// columns in a row would still compile.
struct CompileCase {
  const char* name;
  Translation in;
  const char* cases;
  const char* goals;
};

class TransferTable : public testing::TestWithParam<CompileCase> {};

TEST_P(TransferTable, CompilesCasesAndGoals) {
  const Result r = Compile(GetParam().in);
  EXPECT_EQ(r.cases, GetParam().cases) << GetParam().name;
  EXPECT_EQ(r.goals, GetParam().goals) << GetParam().name;
  EXPECT_EQ(r.output, "") << GetParam().name;
}

// Despite its name it serves all kinds: it leaves kind 1 and target language 1, and Kind or a
// later assignment changes them. The pointers are stored as they are, so the texts must outlive
// the Translation.
Translation Verb(const char* frame, const char* conditions, const char* syntax, int source = 0) {
  Translation t;
  t.frame = frame;
  t.conditions = conditions;
  t.syntax = syntax;
  t.source = source;
  return t;
}

Translation Kind(Translation t, int kind) {
  t.kind = kind;
  return t;
}

// The case list opens with the head pattern, followed by one pattern per slot. For
// [subj(n),obj(n)] the head node is A1, the subject gets node A2 and case variable A3, the object
// A4 and A5; a ppcase goal names slot node, head node, condition, case and case variable in that
// order. A condition list one longer than the frame starts with the head's condition, and a
// shorter one is aligned to the end, so a lone human lands on the object. Slots with alternatives
// use orcasecond, which pairs source alternatives with target cases.
INSTANTIATE_TEST_SUITE_P(
    Translations, TransferTable,
    testing::Values(
        CompileCase{"noun without frame", Kind(Verb("", "", ""), 3), "[_]", "true"},
        CompileCase{"one condition without frame", Kind(Verb("", "sg", ""), 3), "[_:A2:_]",
                    "(netf(A2,A3),tnounnum(A3,sg))"},
        CompileCase{"plain verb", Verb("[subj(n),obj(n)]", "[true,true,true]", "[x,x]"),
                    "[_:A1:_,A3:A2:_,A5:A4:_]",
                    "(ppcase(A2,A1,true,nom,A3),ppcase(A4,A1,true,acc,A5))"},
        CompileCase{"conditions belong to the last slots", Verb("[subj(n),obj(n)]", "[human]", ""),
                    "[_:A1:_,A3:A2:_,A5:A4:_]",
                    "(semtype(A4,human),ppcase(A2,A1,true,nom,A3),"
                    "ppcase(A4,A1,human,acc,A5))"},
        CompileCase{"operators spaced", Verb("[subj(n)]", "[true,(sg&human)]", "[x]"),
                    "[_:A1:_,A3:A2:_]",
                    "(netf(A2,A4),tnounnum(A4,sg),semtype(A2,human),"
                    "ppcase(A2,A1,(sg & human),nom,A3))"},
        CompileCase{"adjective qualifies a noun", Kind(Verb("", "", ""), 4), "[_:A1:_,A3:A2:_]",
                    "ppcase(A2,A1,true,_,A3)"},
        CompileCase{"deleted slot", Verb("[subj(n),obj(n)]", "", "[x,del]"),
                    "[_:A1:_,A3:A2:_,_:A4:_]",
                    "(ppcase(A2,A1,true,nom,A3),(\\+ var(A4)->addaxnet(deletenode(A4));true))"},
        CompileCase{"case of the target", Verb("[subj(n),obj(n)]", "", "[x,case(dat)]"),
                    "[_:A1:_,A3:A2:_,A5:A4:_]",
                    "(ppcase(A2,A1,true,nom,A3),ppcase(A4,A1,true,dat,A5))"},
        CompileCase{"case variable of a qualified noun", Kind(Verb("", "", "[case(X)]"), 4),
                    "[_:A1:_,A3:_]", "(pcase(A3,_,X);pcase(A3,X))"},
        CompileCase{"preposition of the target", Verb("[obj(n)]", "", "[pc(of)]"),
                    "[_:A1:_,A3:A2:_]", "ppcase(A2,A1,true,pc(of),A3)"},
        CompileCase{"predicative German", Verb("[subj(n),pred(n '|' a)]", "", ""),
                    "[_:A1:_,A3:A2:_,A5:A4:_]", "(ppcase(A2,A1,true,nom,A3),predpcase0(A4,A1,A5))"},
        CompileCase{"predicative English", Verb("[subj(n),pred]", "", "", 1),
                    "[_:A1:_,A3:A2:_,A5:A4:_]", "(ppcase(A2,A1,true,nom,A3),predpcase0(A4,A1,A5))"},
        CompileCase{"prepositional complement", Verb("[comp(p)]", "", ""), "[_:A1:_,A3:A2:_]",
                    "comppcase0(A2,A1,A3)"},
        CompileCase{"prepositional complement with a preposition",
                    Verb("[comp(p(an))]", "[true,p(an)]", ""), "[_:A1:_,A3:A2:_]",
                    "((socond(A2,A1,p(an));compptprep(A2,p(an))),comppcase0(A2,A1,A3))"},
        CompileCase{"slot without default case", Verb("[gobj(n)]", "", ""), "[_:A1:_,A3:A2:_]",
                    "ppcase(A2,A1,true,acc,A3)"},
        CompileCase{"restriction cut from the slot", Verb("[iobj(n) : human]", "", ""),
                    "[_:A1:_,A3:A2:_]", "ppcase(A2,A1,true,dat,A3)"},
        CompileCase{"bound pattern of a condition", Verb("[obj(n)]", "[true,mk(K:N:_)]", ""),
                    "[_:A1:_,K:N:_]", "ppcase(N,A1,mk(K:N:_),acc,K)"},
        CompileCase{"bound variable", Verb("[obj(n)]", "[true,X]", "[X]"), "[_:A4:_,A6:A5:_]",
                    "ppcase(A5,A4,A1:A2:A3,A1:A2:A3,A6)"},
        CompileCase{"source alternatives", Verb("[obj(n '|' fin)]", "", ""), "[_:A1:_,A3:A2:_]",
                    "orcasecond((obj(n) '|' obj(fin)),(acc '|' acc),A2,A1,_,A3)"},
        CompileCase{"source and target alternatives", Verb("[obj(n '|' fin)]", "", "[(x '|' inf)]"),
                    "[_:A1:_,A3:A2:_]",
                    "orcasecond((obj(n) '|' obj(fin)),(acc '|' inf),A2,A1,_,A3)"},
        CompileCase{"target alternatives without parentheses",
                    Verb("[obj(n '|' fin)]", "", "[x '|' inf]"), "[_:A1:_,A3:A2:_]",
                    "orcasecond((obj(n) '|' obj(fin)),(acc '|' inf),A2,A1,_,A3)"},
        CompileCase{"target alternatives for a slot without them",
                    Verb("[obj(n)]", "", "x '|' inf"), "[_:A1:_,A3:A2:_]",
                    "ppcase(A2,A1,true,x '|' inf,A3)"},
        CompileCase{"prepositions of the target",
                    Verb("[obj(n '|' p(an))]", "", "[pc(an '|' auf)]"), "[_:A1:_,A3:A2:_]",
                    "orcasecond((obj(n) '|' obj(p(an))),(pc(an) '|' pc(auf)),A2,A1,_,A3)"},
        CompileCase{"prepositions of the source", Verb("[comp(n '|' p(an '|' auf))]", "", ""),
                    "[_:A1:_,A3:A2:_]",
                    "orcasecond((comp(n) '|' comp(p(an) '|' p(auf))),(acc '|' x '|' x),A2,A1,_,"
                    "A3)"},
        CompileCase{"features of a verb",
                    [] {
                      // Verb has no parameter for features, so a lambda called on the spot adds
                      // them. The expected goals contain no addxf goal for this verb.
                      Translation t = Verb("[subj(n)]", "", "");
                      t.features = "xf([a,b])";
                      return t;
                    }(),
                    "[_:A1:_,A3:A2:_]", "ppcase(A2,A1,true,nom,A3)"}),
    [](const testing::TestParamInfo<CompileCase>& info) {
      // GoogleTest accepts letters, digits and underscores in a parameter name, so other
      // characters become underscores. Names must still differ after that, or registration fails.
      // The cast matters because isalnum is undefined for negative char values.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

// A reflexive target refers to the first slot by its whole pattern, so the open third part needs a
// variable. A1 to A5 are taken by the head and the two slots, which makes it A6, and the same A6
// must appear in the case list: A3:A2:_ becomes A3:A2:A6. se and sich are handled alike.
TEST(TransferCompiler, ReflexiveTargetNamesTheFirstSlot) {
  Translation t = Verb("[subj(n),obj(n)]", "[true,true,true]", "[x,x]");
  t.target = "se :: laver";
  const Result r = Compile(t);
  EXPECT_EQ(r.target, "refl(A3:A2:A6) :: laver");
  EXPECT_EQ(r.cases, "[_:A1:_,A3:A2:A6,A5:A4:_]");
  t.target = "sich :: waschen";
  EXPECT_EQ(Compile(t).target, "refl(A3:A2:A6) :: waschen");
}

// For source language 1 the target text is replaced by a fresh variable, A6, and a pv goal that
// shares it goes in front of the case goals. The parts change places on the way: hin(gehen)
// becomes pv(gehen,hin,...). With tptcl the verb stays in the target and the variable is put
// before it.
TEST(TransferCompiler, EnglishParticleVerbs) {
  Translation t = Verb("[subj(n),obj(n)]", "", "", 1);
  t.target = "hin(gehen) : laufen";
  Result r = Compile(t);
  EXPECT_EQ(r.target, "A6");
  EXPECT_EQ(r.goals,
            "(pv(gehen,hin,laufen,A6),ppcase(A2,A1,true,nom,A3),ppcase(A4,A1,true,acc,A5))");
  t.target = "her(kommen) : rennen";
  // The first 25 characters cover the opening parenthesis and the complete pv goal; the case goals
  // after it are checked above.
  EXPECT_EQ(Compile(t).goals.substr(0, 25), "(pv(kommen,her,rennen,A6)");
  t.target = "tptcl(auf) : machen";
  r = Compile(t);
  EXPECT_EQ(r.target, "A6: machen");
  EXPECT_EQ(r.goals.substr(0, 15), "(tptcl(auf,A6),");
  // Back to source language 0, where the same notation is left as written.
  t.source = 0;
  t.target = "hin(gehen) : laufen";
  EXPECT_EQ(Compile(t).target, "hin(gehen) : laufen");
}

// Normally f just asks that the slot node A2 be bound. For this noun object two alternatives also
// satisfy it, both reached from the head A1: a node under ndet with det(V1,poss), or a node under
// nposs below the ndet node. All three are joined into one disjunction in front of the ppcase
// goal.
TEST(TransferCompiler, EnglishNounObjectMayBePossessive) {
  Translation t = Kind(Verb("[nobj(n)]", "[true,f]", "", 1), 3);
  // Verb leaves target language 1; from language 1 into 0 the default case of nobj(n) is gen.
  t.target_language = 0;
  EXPECT_EQ(Compile(t).goals,
            "((\\+ var(A2);(\\+ var(A1),realmo(A4,ndet,A1),netf(A4,det(V1,poss)));"
            "(\\+ var(A1),realmo(A6,ndet,A1),realmo(A5,nposs,A6))),ppcase(A2,A1,f,gen,A3))");
}

// Features alone are enough to name a node, giving [_:A1:_] where the table's noun without frame
// keeps [_]. Once the condition sg is present, cases and goals are the same as without features.
TEST(TransferCompiler, FeaturesWithoutSlotsNameTheHeadNode) {
  Translation t = Kind(Verb("", "", ""), 3);
  t.features = "xf(postpose)";
  EXPECT_EQ(Compile(t).cases, "[_:A1:_]");
  t.conditions = "sg";
  const Result r = Compile(t);
  EXPECT_EQ(r.cases, "[_:A2:_]");
  EXPECT_EQ(r.goals, "(netf(A2,A3),tnounnum(A3,sg))");
}

// Guards against state surviving between calls: a variable counter that ran on would already
// change the second text.
TEST(TransferCompiler, SameInputSameOutput) {
  const Translation t = Verb("[subj(n),obj(n)]", "[true,sg,pl]", "[x,x]");
  EXPECT_EQ(Compile(t).goals, Compile(t).goals);
  EXPECT_EQ(Compile(t).cases, Compile(t).cases);
}

// There is nothing to compare; the test passes if the call returns without touching the record.
TEST(TransferCompiler, NullRecordIsIgnored) { CompileTransferConditions(nullptr, 1, 0, "", 0, 1); }

struct MessageCase {
  const char* name;
  Translation in;
  const char* output;
  const char* cases;
  const char* goals;
};

class MessageTable : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageTable, ReportsOnStandardOutput) {
  const Result r = Compile(GetParam().in, 4711);
  EXPECT_EQ(r.output, GetParam().output) << GetParam().name;
  EXPECT_EQ(r.cases, GetParam().cases) << GetParam().name;
  // A null goals means the row does not pin the goal text. The check is also needed because
  // comparing a std::string with a null pointer is undefined.
  if (GetParam().goals != nullptr) {
    EXPECT_EQ(r.goals, GetParam().goals) << GetParam().name;
  }
  // The same input again, in a record of another source part: the same result, reported
  // under that part's number.
  const Result again = Compile(GetParam().in, 815);
  std::string output = GetParam().output;
  // Searches from the start again because a text may name the part twice, as in the row "both".
  // The loop ends because 815 does not bring 4711 back.
  for (std::size_t at = output.find("4711"); at != std::string::npos; at = output.find("4711"))
    output.replace(at, 4, "815");
  EXPECT_EQ(again.output, output) << GetParam().name;
  EXPECT_EQ(again.cases, r.cases) << GetParam().name;
  EXPECT_EQ(again.goals, r.goals) << GetParam().name;
  EXPECT_EQ(again.target, r.target) << GetParam().name;
}

std::string Repeat(const char* text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// 130 steps make 261 characters, which the conditions field can hold, but each step compiles to a
// realmo goal of its own and together they exceed the goals field. The rows keep pointers into
// this string and the next, so both live at namespace scope.
const std::string kLongPath = Repeat("u-", 130) + "f";
// Forty slots, 39 with a comma and one without; one pattern per slot is more than the cases field
// takes.
const std::string kManySlots = "[" + Repeat("x,", 39) + "x]";

// A stray syntax list is reported, yet the condition is still compiled, whereas a condition list
// without slots leaves the goals empty. With both faults the messages come in a fixed order, bad
// entry first. Goals that do not fit are dropped whole, not cut off, and cases that do not fit
// fall back to [_].
INSTANTIATE_TEST_SUITE_P(
    Malformed, MessageTable,
    testing::Values(MessageCase{"syntax parts without slots", Kind(Verb("", "sg", "[x]"), 3),
                                "SemError in 4711: Bad transfer entry !\n", "[_:A2:_]",
                                "(netf(A2,A3),tnounnum(A3,sg))"},
                    MessageCase{"condition list without slots", Kind(Verb("", "[sg]", ""), 3),
                                "SemError in 4711: Condition list too long !\n", "[_]", ""},
                    MessageCase{"both", Kind(Verb("", "[sg]", "[x]"), 3),
                                "SemError in 4711: Bad transfer entry !\n"
                                "SemError in 4711: Condition list too long !\n",
                                "[_]", ""},
                    MessageCase{"goals beyond their field",
                                Kind(Verb("", kLongPath.c_str(), ""), 3),
                                "SemError in 4711: Goals too long !\n", "[_:A1:_]", ""},
                    MessageCase{"cases beyond their field", Verb(kManySlots.c_str(), "", ""),
                                "SemError in 4711: Cases too long !\n", "[_]", nullptr}));

TEST(TransferCompiler, GoalsBeyondTheFieldLeaveTheRestOfTheRecordIntact) {
  transpart record{};
  InitTransferPart(record);
  CopyField(record.conditions, kLongPath.c_str());
  CopyField(record.syntaxParts, "");
  record.sourcePartNumber = 1;
  // Samples eight bytes elsewhere in the record, to be compared after the overflow. The offset
  // 2624 is tied to the layout of transpart and has to move with it.
  std::string before(reinterpret_cast<const char*>(&record) + 2624, 8);
  // Captured here just to keep the message out of the test log; its wording is checked in the
  // table above.
  testing::internal::CaptureStdout();
  EXPECT_EQ(CompileTransferConditions(&record, 3, 0, "", 0, 1), -1);  // not to be stored
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&record) + 2624, 8), before);
  EXPECT_EQ(std::string(record.conditions), kLongPath);
}

// The 98 characters fit as given, but replacing sich by refl(A3:A2:A4) would add ten more. The
// text must then stay complete and unrewritten, and a message is printed.
TEST(TransferCompiler, TargetTextBeyondItsFieldStaysAsItWas) {
  Translation t = Verb("[subj(n)]", "", "");
  const std::string target = "sich :: " + std::string(90, 'w');
  t.target = target.c_str();
  const Result r = Compile(t, 3);
  EXPECT_EQ(r.target, target);
  EXPECT_EQ(r.output, "SemError in 3: Target text too long !\n");
}

// The case depends on kind, slot name and the realization in parentheses, and for some slots on
// the languages: nobj(n) gives pc(of) into 1, pc(di) into 3, pc(de) into 4 and gen from 1 into 0.
// A number after the name, as in obj1, does not matter. An empty text means there is no default;
// for comp(p) the compiled goals accordingly use comppcase0 instead of ppcase.
TEST(SlotCases, DefaultCases) {
  struct Row {
    int kind;
    const char* slot;
    int source;
    int target;
    const char* expected;
  };
  const Row rows[] = {
      {1, "subj(inf)", 0, 1, "inf"},   {1, "subj(n)", 0, 1, "nom"},
      {1, "pred", 0, 1, "nom"},        {1, "obj(inf(zu))", 0, 1, "inf"},
      {1, "obj1(n)", 0, 1, "acc"},     {1, "comp(n)", 0, 1, "acc"},
      {1, "comp(io)", 0, 1, "dat"},    {1, "comp(bi)", 1, 0, "binf"},
      {1, "comp(bi)", 0, 1, "inf"},    {1, "comp(p)", 0, 1, ""},
      {3, "nobj", 0, 1, "pc(of)"},     {3, "nobj(n)", 0, 3, "pc(di)"},
      {3, "nobj1(n)", 0, 4, "pc(de)"}, {3, "nobj(n)", 1, 0, "gen"},
      {3, "nobj(inf)", 1, 0, "inf"},   {3, "nobj(inf)", 0, 1, ""},
      {3, "nobj(fin)", 1, 0, "fin"},   {3, "nobj(finv)", 1, 0, ""},
      {3, "ncomp(inf)", 0, 1, "inf"},  {3, "nid", 0, 1, "nom"},
      {4, "aobj(inf)", 0, 1, "inf"},   {4, "obj(n)", 0, 1, ""},
  };
  for (const Row& r : rows)
    EXPECT_EQ(DefaultSlotCase(r.kind, r.slot, r.source, r.target), r.expected) << r.slot;
}

// The parenthesized form goes to the second argument alone, so a caller can go on using the text
// as written. A bar inside pc(...) counts as well, but needs no added parentheses.
TEST(SlotCases, AlternativeRealisationLeavesItsArgumentAlone) {
  std::string rewritten;
  const std::string r = "x '|' inf";
  EXPECT_TRUE(IsAlternativeRealisation(r, rewritten));
  EXPECT_EQ(rewritten, "(x '|' inf)");
  EXPECT_EQ(r, "x '|' inf");
  EXPECT_TRUE(IsAlternativeRealisation("pc(a '|' b)", rewritten));
  EXPECT_EQ(rewritten, "pc(a '|' b)");
  EXPECT_FALSE(IsAlternativeRealisation("pc(a)", rewritten));
  EXPECT_FALSE(IsAlternativeRealisation("x", rewritten));
}

// Appending a group merges its members into the existing one, so the result never nests. Expanding
// copies the functor onto each member: pc(a '|' b) becomes pc(a) '|' pc(b).
TEST(SlotCases, AlternativesExpandAndMerge) {
  std::string text;
  AppendAlternative(text, "a");
  EXPECT_EQ(text, "a");
  AppendAlternative(text, "b");
  EXPECT_EQ(text, "(a '|' b)");
  AppendAlternative(text, "(c '|' d)");
  EXPECT_EQ(text, "(a '|' b '|' c '|' d)");
  EXPECT_EQ(ExpandAlternatives("(x '|' pc(a '|' b))"), "x '|' pc(a) '|' pc(b)");
  // Merging goes position by position: x keeps the default case, anything else replaces it. The
  // first argument sets the length, so a third target case is added and a surplus default is
  // dropped.
  EXPECT_EQ(MergeAlternativeCases("x '|' pc(an)", "(acc '|' x)"), "(acc '|' pc(an))");
  EXPECT_EQ(MergeAlternativeCases("x '|' a '|' b", "(nom '|' x)"), "(nom '|' a '|' b)");
  EXPECT_EQ(MergeAlternativeCases("x", "(nom '|' dat)"), "(nom)");
  std::string alternatives;
  std::string cases;
  // Refuses a subj slot, an iobj slot with to and a slot without alternatives; the caller then
  // treats the slot as a single realization.
  EXPECT_FALSE(SplitSourceAlternatives(1, "subj(n '|' fin)", 0, 1, alternatives, cases));
  EXPECT_FALSE(SplitSourceAlternatives(1, "iobj(n '|' to)", 0, 1, alternatives, cases));
  EXPECT_FALSE(SplitSourceAlternatives(1, "obj(n)", 0, 1, alternatives, cases));
  // An ASSERT, because the two texts below mean something only after success. The functor comp is
  // copied onto each alternative, and the default is x for p but ptc(x) for the pt forms.
  ASSERT_TRUE(
      SplitSourceAlternatives(1, "comp(p '|' pt(up) '|' pt(on))", 0, 1, alternatives, cases));
  EXPECT_EQ(alternatives, "(comp(p) '|' comp(pt(up)) '|' comp(pt(on)))");
  EXPECT_EQ(cases, "(x '|' ptc(x) '|' ptc(x))");
}

}  // namespace

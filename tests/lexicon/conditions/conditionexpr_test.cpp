// Condition expressions compiled into engine goals, one row per keyword and level.

#include "lexicon/conditions/conditionexpr.h"

#include <gtest/gtest.h>

#include <string>

#include "lexicon/conditions/goals.h"

namespace {

// Runs condition expressions through ConditionCompiler and compares the goal text, and in some
// tests the rewritten head and slot patterns, with literal strings. Compile is the usual path: it
// sets up a new counter and compiler, hands over its own copies of both patterns and returns them
// together with the goals. Three tables feed one parameterized test, so adding a case there means
// adding an expression and its goals. Because numbering restarts with each Compile call, rows
// depend neither on each other nor on their order. The closing tests call the helpers for slot
// names, path hyphens and blanks directly.
struct Compiled {
  std::string goals;
  std::string head;
  std::string slot;
};

// Compiles expr against the head pattern _:H:_ and the slot pattern K:N:_ unless given.
Compiled Compile(const std::string& expr, const std::string& slotNotation = "",
                 int sourceLanguage = 0, std::string head = "_:H:_", std::string slot = "K:N:_") {
  // The expected texts spell out A1, A2 and so on, so a counter shared between calls would make a
  // row depend on the rows run before it.
  VariableCounter variables;
  ConditionCompiler compiler(variables, sourceLanguage);
  std::string goals;
  // The call may rewrite head and slot, which are copies owned by this function, so the result has
  // to be built after it. goals starts empty and stays empty for an expression such as \x that
  // yields no goal.
  compiler.CompileCondition(expr, slotNotation, head, slot, goals);
  return {goals, head, slot};
}

// The compiled goals are a std::string, so comparing them with the const char* member compares
// contents, not addresses.
struct AtomCase {
  const char* expr;
  const char* goals;
};

// Carries no state of its own; it lets the Keywords, Paths and Levels tables share the one test
// body.
class AtomTable : public testing::TestWithParam<AtomCase> {};

// Rows run with the bound patterns _:H:_ and K:N:_, an empty slot notation and source language 0.
// That is why expected goals speak of H and N and why the first fresh variable is A1.
TEST_P(AtomTable, CompilesToItsGoals) {
  EXPECT_EQ(Compile(GetParam().expr).goals, GetParam().goals) << GetParam().expr;
}

// Conditions on the slot node N. An empty string means that no goal arises, as for \x and ct(sg),
// while x and true yield the goal true. In ct(u(obj)-sg) the path starts at N: A1 is the node
// reached and A2 takes its netf value. A word that is no keyword becomes a semtype goal, and so
// does the unparenthesized sg & self, whose operator stays inside the argument. Blanks around '|'
// inside so(...) are carried into the goals.
INSTANTIATE_TEST_SUITE_P(
    Keywords, AtomTable,
    testing::Values(
        AtomCase{"\"auf die Nerven\"", "networds(N,\"auf die Nerven\")"},
        AtomCase{"?lt(N,3)", "lt(N,3)"}, AtomCase{"A3:A2:_", "true"},
        AtomCase{"\\+sg", "\\+ (netf(N,A1),tnounnum(A1,sg))"}, AtomCase{"\\x", ""},
        AtomCase{"^sg", "\\+ (netf(N,A1),tnounnum(A1,sg))"},
        AtomCase{"^(sg '|' pl)", "\\+ ((netf(N,A1),tnounnum(A1,sg));(netf(N,A2),tnounnum(A2,pl)))"},
        AtomCase{"cat(noun)", "(\\+ var(N),netf(N,A1),functor(A1,noun))"},
        AtomCase{"ct(u(obj)-sg)", "(\\+ var(N),realmo(N,obj,A1),netf(A1,A2),tnounnum(A2,sg))"},
        AtomCase{"ct(sg)", ""}, AtomCase{"del", "addaxnet(deletenode(N))"},
        AtomCase{"del('es')", "(networds(N,'es'),addaxnet(deletenode(N)))"},
        AtomCase{"e", "var(N)"}, AtomCase{"f", "\\+ var(N)"}, AtomCase{"fail", "fail"},
        AtomCase{"flg(nodet)", "nodet"}, AtomCase{"f(adj)", "(\\+ var(N),netf(N,adj))"},
        AtomCase{"gen_f", "(\\+ var(N),netf(N,noun(cn,[_,f|_],_)))"},
        AtomCase{"inf", "(\\+ var(N),netf(N,verb(inf(full))))"},
        AtomCase{"ing", "(\\+ var(N),netf(N,verb(prespart)))"}, AtomCase{"mk(X:Y:_)", "true"},
        AtomCase{"pl", "(netf(N,A1),tnounnum(A1,pl))"},
        AtomCase{"p(an)", "(socond(N,H,p(an));compptprep(N,p(an)))"},
        AtomCase{"pw(an)", "pword(N,_,an)"},
        AtomCase{"pt(up)", "(\\+ var(N),isptcl(N,up,A1),addaxnet(deletenode(A1)))"},
        AtomCase{"prep(in)", "(\\+ var(N),netmother(N,_,A1),netsense(A1,s(in,_)))"},
        AtomCase{"self", "(\\+ var(N),netf(N,noun(pron(reflprn),_,_)))"},
        AtomCase{"sg", "(netf(N,A1),tnounnum(A1,sg))"}, AtomCase{"so(dass)", "socond(N,H,dass)"},
        AtomCase{"so(infa)", "socond(N,H,inf('\x85'))"},
        AtomCase{"so(infde)", "socond(N,H,inf(de))"},
        AtomCase{"so(infpour)", "socond(N,H,inf(pour))"},
        AtomCase{"so(dass'|'infde'|'ob)", "(socond(N,H,dass);socond(N,H,inf(de));socond(N,H,ob))"},
        AtomCase{"so(dass '|' ob)", "(socond(N,H,dass );socond(N,H, ob))"},
        AtomCase{"sense(s(x,1))", "(\\+ var(N),netsense(N,s(x,1)))"},
        AtomCase{"st(human)", "semtype(N,human)"},
        AtomCase{"st(anim&^human)", "semtype(N,anim& ^human)"},
        AtomCase{"syn(n)", "(\\+ var(N),netf(N,n))"}, AtomCase{"true", "true"},
        AtomCase{"x", "true"}, AtomCase{"ven", "(\\+ var(N),netf(N,verb(pastpart)))"},
        AtomCase{"xf([a,b,c])", "addxf(H,a & (b,c))"}, AtomCase{"xf([a])", "addxf(H,[a])"},
        AtomCase{"xf([a,b])", "addxf(H,a & b)"}, AtomCase{"xf(a)", "addxf(H,a)"},
        AtomCase{"human", "semtype(N,human)"}, AtomCase{"sg & self", "semtype(N,sg&self)"},
        AtomCase{"fin", "(\\+ var(H),realmo(A1,obj(fin),H))"},
        AtomCase{"ping(an)",
                 "((socond(N,H,p(an));compptprep(N,p(an))),\\+ var(N),netf(N,verb(prespart)))"}));

// Paths start at the head H, guarded by \+ var(H), and the part after the last separating hyphen
// is compiled against the node reached. Variables are numbered from the far end: d-d(lconj)-x
// first goes from H to A2 and then to A1. A d step puts the new node first in realmo, a u step
// puts it last; the suffixes l and r add numb goals and lt or gt. A final f adds no goal of its
// own, and neither does an unclosed quote.
INSTANTIATE_TEST_SUITE_P(
    Paths, AtomTable,
    testing::Values(
        AtomCase{"d(ndet)-f(det(V1,poss))", "(\\+ var(H),realmo(A1,ndet,H),netf(A1,det(V1,poss)))"},
        AtomCase{"d-x", "(\\+ var(H),realmo(A1,_,H))"},
        AtomCase{"dl-f", "(\\+ var(H),realmo(A1,_,H),numb(A1),numb(H),lt(A1,H))"},
        AtomCase{"dr-f", "(\\+ var(H),realmo(A1,_,H),numb(A1),numb(H),gt(A1,H))"},
        AtomCase{"u-f", "(\\+ var(H),realmo(H,_,A1))"},
        AtomCase{"ul-f", "(\\+ var(H),realmo(H,_,A1),numb(A1),numb(H),lt(A1,H))"},
        AtomCase{"ur-f", "(\\+ var(H),realmo(H,_,A1),numb(A1),numb(H),gt(A1,H))"},
        AtomCase{"u(obj)-st(human)", "(\\+ var(H),realmo(H,obj,A1),semtype(A1,human))"},
        AtomCase{"i(nadj)-f", "(\\+ var(H),realmo(H,nadj,A1))"},
        AtomCase{"i(obj)-f", "(\\+ var(H),netslotmarker(A1,obj,H),numb(A1))"},
        AtomCase{"o(ndet)-f", "(\\+ var(H),realmo(A1,ndet,H))"},
        AtomCase{"o(subj)-f", "(\\+ var(H),netslotmarker(H,subj,A1),numb(A1))"},
        AtomCase{"vadv-f", "(\\+ var(H),realmo(A1,vadv,H))"},
        AtomCase{"(whadv)-f", "(\\+ var(H),realmo(A1,whadv,H))"},
        AtomCase{"comp-f", "(\\+ var(H),netslotmarker(H,comp,A1),numb(A1))"},
        AtomCase{"d-d(lconj)-x", "(\\+ var(H),realmo(A2,_,H),realmo(A1,lconj,A2))"},
        AtomCase{"d - d(lconj) - x", "(\\+ var(H),realmo(A2,_,H),realmo(A1,lconj,A2))"},
        AtomCase{"u-\"ab\"", "(\\+ var(H),realmo(H,_,A1),networds(A1,\"ab\"))"},
        AtomCase{"u-\"ab", "(\\+ var(H),realmo(H,_,A1))"},
        AtomCase{"u-^sg", "(\\+ var(H),realmo(H,_,A1),\\+ (netf(A1,A2),tnounnum(A2,sg)))"},
        AtomCase{"u-cat(v)", "(\\+ var(H),realmo(H,_,A1),netf(A1,A2),functor(A2,v))"},
        AtomCase{"u-del", "(\\+ var(H),realmo(H,_,A1),addaxnet(deletenode(A1)))"},
        AtomCase{"u-f(adj)", "(\\+ var(H),realmo(H,_,A1),netf(A1,adj))"},
        AtomCase{"u-pw(an)", "(\\+ var(H),realmo(H,_,A1),pword(A1,_,an))"},
        AtomCase{"u-ptcl(up)", "(\\+ var(H),realmo(H,_,A1),netf(A1,ptcl(up)))"},
        AtomCase{"u-p(an)", "(\\+ var(H),realmo(H,_,A1),netmother(A1,_,A2),netsense(A2,s(an,_)))"},
        AtomCase{"u-sense(s)", "(\\+ var(H),realmo(H,_,A1),netsense(A1,s))"},
        AtomCase{"u-?foo", "(\\+ var(H),realmo(H,_,A1),?foo)"},
        AtomCase{"u-\\foo", "(\\+ var(H),realmo(H,_,A1))"},
        AtomCase{"u-(sg & pl)",
                 "(\\+ var(H),realmo(H,_,A1),netf(A1,A2),tnounnum(A2,sg),netf(A1,A3),"
                 "tnounnum(A3,pl))"},
        AtomCase{"u-(a '|' b)", "(\\+ var(H),realmo(H,_,A1),(semtype(A1,a);semtype(A1,b)))"},
        AtomCase{"u-(a '|' b&c)", "(\\+ var(H),realmo(H,_,A1),(semtype(A1,a);semtype(A1,b&c)))"}));

// In a parenthesized group & binds tighter than '|': (f & a '|' e) gives ((f,a);e), while (f & (a
// '|' e)) keeps the choice inside the conjunction. A bar within an argument, as in p(a '|' b),
// does not split the group. Operands without a goal drop out, so (\x & e) is just var(N), and true
// is not repeated.
INSTANTIATE_TEST_SUITE_P(
    Levels, AtomTable,
    testing::Values(
        AtomCase{"(sg & self)",
                 "(netf(N,A1),tnounnum(A1,sg),\\+ var(N),netf(N,noun(pron(reflprn),_,_)))"},
        AtomCase{"(sg '|' pl)", "((netf(N,A1),tnounnum(A1,sg));(netf(N,A2),tnounnum(A2,pl)))"},
        AtomCase{"(e '|' f '|' del)", "(var(N);\\+ var(N);addaxnet(deletenode(N)))"},
        AtomCase{"(f & a '|' e)", "((\\+ var(N),semtype(N,a));var(N))"},
        AtomCase{"(f & (a '|' e))", "(\\+ var(N),(semtype(N,a);var(N)))"},
        AtomCase{"(f & p(a '|' b))",
                 "(\\+ var(N),(socond(N,H,p(a '|' b));compptprep(N,p(a '|' b))))"},
        AtomCase{"((sg))", "(netf(N,A1),tnounnum(A1,sg))"},
        // Malformed groups keep what they hold: a missing closing parenthesis, an empty
        // alternative.
        AtomCase{"((sg)", "(netf(N,A1),tnounnum(A1,sg))"},
        AtomCase{"(sg '|' )", "(netf(N,A1),tnounnum(A1,sg))"}, AtomCase{"(true & x)", "true"},
        AtomCase{"(\\x & e)", "var(N)"},
        AtomCase{"('a b' '|' \"c d\")", "(semtype(N,'a b');networds(N,\"c d\"))"}));

// With both patterns empty, A1 is spent on the head before the slot gets A2, which leaves A3 for
// the netf value. Yet the head text stays empty, because sg writes the slot pattern alone.
TEST(ConditionAtom, FreshVariablesHeadFirstAndEnsuredSlotPattern) {
  const Compiled c = Compile("sg", "", 0, "", "");
  EXPECT_EQ(c.goals, "(netf(A2,A3),tnounnum(A3,sg))");
  EXPECT_EQ(c.slot, "[_:A2:_]");
  EXPECT_EQ(c.head, "");
}

// Shows which pattern an atom writes. true and fail need no node and leave [_], e names one, and
// mk replaces the given slot pattern with its own. p, xf and paths put the given head in brackets
// but keep H, since their goals refer to it.
TEST(ConditionAtom, PatternsWrittenByAtoms) {
  EXPECT_EQ(Compile("true", "", 0, "", "").slot, "[_]");
  EXPECT_EQ(Compile("fail", "", 0, "", "").slot, "[_]");
  EXPECT_EQ(Compile("e", "", 0, "", "").slot, "[_:A2:_]");
  EXPECT_EQ(Compile("mk(X:Y:_)").slot, "[X:Y:_]");
  EXPECT_EQ(Compile("p(an)").head, "[_:H:_]");
  EXPECT_EQ(Compile("xf(a)").head, "[_:H:_]");
  EXPECT_EQ(Compile("u-f").head, "[_:H:_]");
  EXPECT_EQ(Compile("sg").slot, "K:N:_");  // a given pattern stays
}

TEST(ConditionAtom, SharedPatternSeesWhatTheSlotWrote) {
  VariableCounter variables;
  ConditionCompiler compiler(variables, 0);
  std::string cases;
  std::string goals;
  // cases is bound to both the head and the slot parameter, so a pattern written through one is at
  // once visible through the other. Goal and pattern must therefore name the same node, A1.
  compiler.CompileCondition("xf(postpose)", "", cases, cases, goals);
  EXPECT_EQ(goals, "addxf(A1,postpose)");
  EXPECT_EQ(cases, "[_:A1:_]");
}

// A slot notation with pt(up) adds the deletion of N to f for source language 1 but not for 0, and
// pt(p(x)) does not trigger it. The atom x gets the deletion under language 0 too, whereas true
// does not, although both compile to the goal true when no notation is given.
TEST(ConditionAtom, EnglishParticleSlotsDeleteTheParticleNode) {
  EXPECT_EQ(Compile("f", "comp(pt(up))", 1).goals, "(\\+ var(N),addaxnet(deletenode(N)))");
  EXPECT_EQ(Compile("f", "comp1(pt(up))", 1).goals, "(\\+ var(N),addaxnet(deletenode(N)))");
  EXPECT_EQ(Compile("f", "comp(pt(up))", 0).goals, "\\+ var(N)");
  EXPECT_EQ(Compile("f", "comp(pt(p(x)))", 1).goals, "\\+ var(N)");
  EXPECT_EQ(Compile("x", "comp1(pt(up))").goals, "(\\+ var(N),addaxnet(deletenode(N)))");
  EXPECT_EQ(Compile("true", "comp(pt(up))").goals, "true");
}

// Neither [_] nor K:_ has three parts, so there is no node to reuse. The fresh one is A1 here, not
// A2, because the head is already bound and takes no number.
TEST(ConditionAtom, PatternsWithoutNodePartGetFreshNodes) {
  EXPECT_EQ(Compile("e", "", 0, "_:H:_", "[_]").goals, "var(A1)");
  EXPECT_EQ(Compile("e", "", 0, "_:H:_", "K:_").goals, "var(A1)");
}

TEST(ModifierSlots, BinarySearchFindsEveryNameAndNoOther) {
  for (const char* name : {"acompar", "adet", "es", "ndet", "vadv", "whadv", "vvoc"})
    EXPECT_TRUE(IsModifierSlotName(name)) << name;
  // The rejected names probe the edges of the lookup: an empty text, the one-letter prefix a, nadj
  // with a letter added, and zz at the end of the alphabet.
  for (const char* name : {"", "obj", "subj", "nadjx", "zz", "a"})
    EXPECT_FALSE(IsModifierSlotName(name)) << name;
}

// The result is a zero-based index. In d(a-b)-f the hyphen at 3 lies inside parentheses, so the
// one at 6 separates; npos tells the caller that the text is no path.
TEST(PathSeparator, LastHyphenOutsideQuotesAndParentheses) {
  EXPECT_EQ(FindPathSeparator("d(a-b)-f"), 6u);
  EXPECT_EQ(FindPathSeparator("u-'a-b'"), 1u);
  EXPECT_EQ(FindPathSeparator("\"a-b\""), std::string::npos);
}

// Blanks at the ends and around & go, while those inside either kind of quotes stay, as do the
// ones on both sides of the quoted bar.
TEST(Blanks, RemovedOutsideQuotesButQuotedBarKept) {
  EXPECT_EQ(RemoveBlanks(" a & 'b c' '|' \"d e\" "), "a&'b c' '|' \"d e\"");
}

}  // namespace

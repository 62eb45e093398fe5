// Syntax parts and complement slots: codes and value texts of syntax parts, the slot
// notation read and written back, the setters, cases, ordering and the texts for the user.

#include <gtest/gtest.h>

#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "testlanguage.h"

namespace {

using testlang::Part;
using testlang::Slot;

// Returns the text by value, so two results can be compared in one expression without sharing a
// buffer.
CString Notation(CComplementSlot& slot) {
  CString out;
  return slot.GetNotation(out);
}

TEST(SyntaxParts, CodeFromText) {
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"nom", 100},
      {"acc", 101},
      {"dat", 102},
      {"gen", 103},
      {"x", 105},
      {"del", 104},
      {"e", 555},
      {"pc(of)", 126},
      {"pc(an,dat)", 124},
      {"p('an')", 124},
      {"p('an' '|' 'auf')", 999},
      {"p('an''|'auf')", 999},
      {"iobj(p('an'))", 102},
      {"iobj(n'|'x)", 999},
      {"comp(p('zu'))", 124},
      {"obj(n'|'x)", 102},
      {"item(3)", 134},
      {"nomx", 999},
      {"", 999},
  };
  // A keyword must match as a whole: "nomx" is not read as "nom" but gives 999, the same as empty
  // text. One preposition, p('an'), gives 124, while two alternatives inside one p(...) give 999.
  // A role wrapper can settle the code by itself: iobj(p('an')) is 102, whereas comp(p('zu'))
  // takes 124 from its content.
  for (const auto& c : cases) {
    CSyntaxPart part;
    EXPECT_EQ(part.CodeFromText(c.text), c.code) << c.text;
    // The code is both returned and stored, and later calls read the stored one, so the two must
    // agree.
    EXPECT_EQ(part.m_Code, c.code);
  }
}

TEST(SyntaxParts, ValuesTextJoinsPrepositionGroups) {
  const struct {
    const char* text;
    const char* values;
  } cases[] = {
      {"acc", "acc"},
      {"(dat)", "dat"},
      {"acc'|'dat", "acc '|' dat"},
      {"acc '|' p('an' '|' 'auf') '|' dat", "acc '|' pc('an') '|' pc('auf') '|' dat"},
      {"p('an' '|' x '|' 'auf')", "pc('an') '|' x '|' pc('auf')"},
      {"p('an' '|' 'auf')", "pc('an') '|' pc('auf')"},
      // The wrapper's closing parenthesis goes with its opening one.
      {"iobj(p('mit',dat))", "pc('mit')"},
      {"comp(p('zu'))", "pc('zu')"},
      {"iobj(p('an')'|'dat)", "pc('an') '|' dat"},
  };
  for (const auto& c : cases) {
    Part part;
    part.InitFromText(c.text);
    // Stops this test if no list was created, because the next calls work on that list.
    ASSERT_NE(part.m_pValues, nullptr);
    CString out;
    // Cases drop out of this text. For iobj(p('mit',dat)) the value becomes row 3 of the test
    // table, and TypeValue::GetNotation writes the word of that row alone, giving pc('mit'). A
    // word without a row, such as 'zu', is kept as literal text under code 124 and comes out the
    // same way.
    EXPECT_EQ(part.GetValuesText(out), c.values) << c.text;
  }
  CSyntaxPart generic;  // no list class: nothing to fill, nothing breaks
  generic.InitFromText("acc");
  EXPECT_EQ(generic.m_Code, 101);
  EXPECT_EQ(generic.m_pValues, nullptr);
  EXPECT_EQ(generic.GetValue(0), nullptr);
}

TEST(SyntaxParts, CopyAndLinkedValuesText) {
  Part part;
  part.InitFromText("acc'|'dat");
  Part copy;
  copy.InitFromText("gen");
  // The copy already holds "gen", so a size of two afterwards shows that the old values are
  // replaced and not appended to.
  copy.CopyFrom(&part);
  EXPECT_EQ(copy.m_Code, part.m_Code);
  ASSERT_EQ(copy.m_pValues->GetSize(), 2);
  // Different pointers mean each part has its own value objects, so a change to one list does not
  // reach the other.
  EXPECT_NE(copy.GetValue(0), part.GetValue(0));

  // Code 105 linked to a slot: the slot's values, "p(" written as "pc(".
  Slot slot("comp(p('mit',dat)) : human");
  Part linked;
  linked.InitFromText("x");
  // The link is a plain pointer to a local slot, so that slot has to stay alive for as long as the
  // part is asked for its text.
  linked.m_pLink = &slot;
  CString out;
  // Here the case survives, unlike in a part's own values, because the text between the slot's
  // parentheses is taken over: p('mit',dat) becomes pc('mit',dat).
  EXPECT_EQ(linked.GetValuesText(out), "pc('mit',dat)");
  Slot bare("subj");
  // With its values freed the slot writes no parentheses, so there is nothing to take over and the
  // part falls back to its own value.
  bare.m_pValues->FreeAll();
  linked.m_pLink = &bare;  // no parentheses: its own values
  EXPECT_EQ(linked.GetValuesText(out), "x");
}

TEST(SlotNotation, ReadsAndWritesBack) {
  const struct {
    const char* notation;
    int role;
    int one;
    const char* restriction;
    int values;
    const char* written;
  } cases[] = {
      {"obj1(n) : human", 2, 1, "Mensch", 1, "obj1(n) : human"},
      {"obj : human", 2, 0, "Mensch", 1, "obj(n) : human"},
      {"subj(n)", 1, 0, "", 1, "subj(n)"},
      {"iobj(p('an',dat) '|' n)", 4, 0, "", 2, "iobj(p('an',dat) '|' n)"},
      {"comp(p('an' '|' 'auf'))", 16, 0, "", 2, "comp(p('an') '|' p('auf'))"},
      {"comp(p('mit',dat) '|' p('zu',dat))", 16, 0, "", 2, "comp(p('mit',dat) '|' p('zu',dat))"},
      {"obj : ^human", 2, 0, "", 1, "obj(n)"},
      {"obj : human&inst", 2, 0, "", 1, "obj(n)"},
      {"obj : 'human'", 2, 0, "Mensch", 1, "obj(n) : human"},
      {"obj : st(human)", 2, 0, "Mensch", 1, "obj(n) : human"},
      {"obj : st(zzz)", 2, 0, "", 1, "obj(n)"},
      {"obj : zzz", 2, 0, "zzz", 1, "obj(n) : zzz"},
      {"obj : [zzz]", 2, 0, "", 1, "obj(n)"},
      {"rflx : refl", 1024, 0, "refl", 0, "rflx : refl"},
      {"obj : refl", 1024, 0, "refl", 0, "rflx : refl"},
      {"pred(a) : lang", 4096, 0, "lang", 1, "pred(a) : lang"},
      {"pred(a) : human", 4096, 0, "Mensch", 1, "pred(a) : human"},
      {"comp(vp(a))", 16, 0, "", 1, "comp(inf)"},
      {"comp(p(Vx))", 16, 0, "", 1, "comp(p)"},
      {"wrong(n)", -1, 0, "", 1, "(n)"},
  };
  for (const auto& c : cases) {
    // Reading brings different spellings to one form. A bare "obj" gets the value n, p('an' '|'
    // 'auf') is split into two values, and 'human' or st(human) means the same as human. Negated,
    // combined or bracketed restrictions are dropped, while the value next to them stays. "refl"
    // changes the role to 1024 and leaves no values.
    Slot slot(c.notation);
    EXPECT_EQ(slot.m_Code, c.role) << c.notation;
    EXPECT_EQ(slot.GetOneFlag(), c.one) << c.notation;
    CString sem;
    // The slot stores the German label, not the code: "human" is read as "Mensch", and
    // GetSemTypeCode turns it back into "human" for writing. "zzz" has no label, so it is stored
    // and written unchanged, but inside st(...) it is dropped.
    EXPECT_EQ(slot.GetSemType(sem), c.restriction) << c.notation;
    EXPECT_EQ(slot.m_pValues->GetSize(), c.values) << c.notation;
    const CString written = Notation(slot);
    EXPECT_EQ(written, c.written) << c.notation;
    // Written notation reads back to the same slot and writes the same text again.
    Slot again(written);
    EXPECT_EQ(Notation(again), written) << c.notation;
    // This holds for an unknown role too: wrong(n) has code -1, is written as "(n)" without a
    // keyword, and that text reads back as -1 again.
    EXPECT_EQ(again.m_Code, slot.m_Code) << c.notation;
    EXPECT_EQ(again.m_SemType, slot.m_SemType) << c.notation;
  }
}

TEST(SlotNotation, LiteralsFlagsAndFrenchReflexive) {
  Slot empty("#<e>");
  EXPECT_EQ(empty.m_Text, "<e>");
  EXPECT_EQ(empty.m_Code, -1);
  EXPECT_EQ(empty.m_pValues->GetSize(), 0);
  CString out = "x";
  // The literal "<e>" is kept in m_Text yet shown as nothing. Starting with "x" in the buffer
  // proves that the call clears it.
  EXPECT_EQ(empty.GetDisplayText(out), "");

  // Everything after '#' is the literal text, a restriction included.
  Slot literal("comp(n)#etwas : human");
  EXPECT_EQ(literal.m_Text, "etwas : human");
  EXPECT_EQ(literal.m_SemType, "");
  EXPECT_EQ(literal.GetDisplayText(out), "(etwas : human)");
  Slot tail("comp(n)#davon");
  EXPECT_EQ(tail.m_Text, "davon");
  EXPECT_EQ(Notation(tail), "comp(n)");  // the literal is not written

  // Language 4 gives the reflexive role one value with code 105. In language 0, the constructor's
  // default, the same role has no values, as "rflx : refl" shows in the table above.
  Slot french("rflx", 4);
  ASSERT_EQ(french.m_pValues->GetSize(), 1);
  EXPECT_EQ(french.m_pValues->GetValue(0)->m_Code, 105);

  Slot none;
  // Null notation leaves the slot without a value list at all, which differs from an empty list.
  // Code that reaches for m_pValues has to allow for null, as writing the notation does here.
  none.Parse(nullptr, 0);
  EXPECT_EQ(none.m_Code, 0);
  EXPECT_EQ(none.m_pValues, nullptr);
  EXPECT_EQ(Notation(none), "");
}

TEST(SlotNotation, InitLinksAPlaceholderSlot) {
  Slot source("obj(n)");
  CConditionDescriber describer;
  Part origin;
  Slot target;
  // Init keeps the three addresses as they are and then reads the notation. The source, the
  // describer and the part must therefore outlive the slot, which is why they are declared before
  // it.
  target.Init(&source, &describer, &origin, "#<e>", 0);
  EXPECT_EQ(target.m_pLink, &source);
  EXPECT_EQ(target.m_pDescriber, &describer);
  EXPECT_EQ(target.m_pOriginPart, &origin);
  EXPECT_EQ(target.m_Text, "<e>");
}

TEST(ComplementSlots, SetAndSetFiller) {
  Slot slot;
  // The arguments are role code, one flag, restriction label, value notation, preposition and
  // case.
  slot.Set(16, 0, "Mensch", "", "mit", "dat");
  EXPECT_EQ(Notation(slot), "comp(p('mit',dat)) : human");
  // Each call sets the slot anew: "Mensch" and "dat" from the call before are gone, and the flag
  // now shows as the 1 in comp1.
  slot.Set(16, 1, "", "", "versus", "");
  EXPECT_EQ(Notation(slot), "comp1(p('versus'))");
  slot.Set(2, 0, "", "a", "", "");
  EXPECT_EQ(Notation(slot), "obj(a)");
  slot.Set(16384, 0, "", "", "", "");
  EXPECT_EQ(Notation(slot), "nid(n)");
  // With nothing given, the roles differ in what they fall back to: 16384 gets the value n, 1024
  // stays without values.
  slot.Set(1024, 0, "", "", "", "");
  EXPECT_EQ(Notation(slot), "rflx");

  // A quote inside the preposition reads back to the same word.
  slot.Set(16, 0, "", "", "jusqu'\xE0", "dat");
  CString p, c;
  // The word has no table row, so ParseInto stores it under code 124 as word, '@' and case.
  // FindPreposition splits that text again, and a quote that cut the word short on the way would
  // show up here.
  slot.m_pValues->FindPreposition(p, c);
  EXPECT_EQ(p, "jusqu'\xE0");
  EXPECT_EQ(c, "dat");

  // Prepositions that hold quotes themselves read back to the same word and case.
  for (const char* word : {"jusqu'\xE0", "d''apr\xE8s",
                           "[0|'gegen\xFC"
                           "ber']"}) {
    Slot quoted("comp(n)");
    quoted.SetFiller("", "", word, "dat");
    quoted.m_pValues->FindPreposition(p, c);
    EXPECT_EQ(p, word);
    EXPECT_EQ(c, "dat");
    // Set without a case stores the word with no '@', so the case must come back empty and not
    // keep "dat" from the lookup before.
    quoted.Set(16, 0, "", "", word, "");
    quoted.m_pValues->FindPreposition(p, c);
    EXPECT_EQ(p, word);
    EXPECT_EQ(c, "");
  }

  Slot filler("comp(n)");
  // SetFiller takes no role and no flag: the slot stays a comp, and just the restriction and the
  // values change.
  filler.SetFiller("Mensch", "", "an", "acc");
  EXPECT_EQ(Notation(filler), "comp(p('an',acc)) : human");
  // Empty arguments clear the restriction and put the default n in place of the preposition. The
  // nid slot below keeps its value instead.
  filler.SetFiller("", "", "", "");
  EXPECT_EQ(Notation(filler), "comp(n)");
  Slot nid("nid(a)");
  nid.SetFiller("", "", "", "");
  EXPECT_EQ(Notation(nid), "nid(a)");  // kept as it was
}

TEST(ComplementSlots, FillerSettingsAndCases) {
  Slot slot("comp1(p('mit',dat)) : human");
  int one = 0;
  CString sem, p = "x", c = "y";
  // The empty third text is a gate: flag and restriction are still filled in, but preposition and
  // case are not looked up and the result is 0. The preposition is emptied here, while the list's
  // own GetFirstPreposition leaves it untouched in that situation.
  EXPECT_EQ(slot.GetFillerSettings(one, sem, "", p, c), 0);
  EXPECT_EQ(one, 1);
  EXPECT_EQ(sem, "Mensch");
  EXPECT_EQ(p, "");
  EXPECT_EQ(slot.GetFillerSettings(one, sem, "gate", p, c), 1);
  EXPECT_EQ(p, "mit");
  EXPECT_EQ(c, "dat");

  CString keyword;
  EXPECT_EQ(slot.GetRoleKeyword(keyword), "comp");
  EXPECT_EQ(slot.RoleFromKeyword("iobj"), 4);
  // Role keywords are compared with regard to case, and -1 means not found. The generic slot below
  // has no role table, so it answers -1 for a valid keyword too.
  EXPECT_EQ(slot.RoleFromKeyword("IOBJ"), -1);
  CComplementSlot generic;
  EXPECT_EQ(generic.RoleFromKeyword("obj"), -1);
  EXPECT_EQ(generic.GetRoleKeyword(keyword), "");

  const struct {
    const char* notation;
    int caseCode;
  } cases[] = {
      {"comp(en)", 102},
      {"comp(a '|' en)", 101},
      {"comp(p('an',acc))", 101},
      {"comp(p('mit',dat))", 102},
      {"comp(n)", 101},
      {"comp(p('versus'))", 101},
      {"iobj(a)", 102},  // a default case wins over the values
      {"subj(p('mit',dat))", 100},
  };
  for (const auto& k : cases) {
    Slot s(k.notation);
    // The role table is asked first: subj has 100 there, so the dative in p('mit',dat) does not
    // count. comp has -1, which leaves the choice to the values. A preposition brings its own
    // case, en alone gives 102, and 101 is the result for n, for a mixed list and for a
    // preposition without a case.
    EXPECT_EQ(s.GetCase(), k.caseCode) << k.notation;
  }
}

TEST(ComplementSlots, CompareOrdersSenses) {
  const struct {
    const char* a;
    const char* b;
    int result;
  } cases[] = {
      {"obj1(n)", "obj(n)", 1},
      {"obj(n)", "obj1(n)", -1},
      {"obj(n)#x", "obj(n)", 1},
      {"obj(n)", "obj(n)#x", -1},
      {"obj(n)", "obj(n) : human", 1},
      {"obj(n) : human", "obj(n)", -1},
      {"obj(n) : human", "obj(n) : human", 0},
      {"obj(n) : human", "obj(n) : zzz", 1},
      {"obj(n) : zzz", "obj(n) : human", 0},
      {"subj1(n)", "obj(n)", 0},
  };
  for (const auto& c : cases) {
    Slot a(c.a), b(c.b);
    // The flag, a literal and a missing restriction each rank a slot higher. A 0 does not mean
    // equal: different roles give 0 even when one has the flag. Swapping the slots need not swap
    // the sign either, since human against zzz gives 1 but zzz against human gives 0.
    EXPECT_EQ(a.Compare(&b), c.result) << c.a << " vs " << c.b;
  }
}

TEST(ComplementSlots, TextsForTheUser) {
  CString out;
  Slot subject("subj(n)");
  // Role 1 makes the test value answer "They", and the subject is shown without parentheses. Other
  // slots get them unless their one flag is set, as obj1 shows below.
  EXPECT_EQ(subject.GetDisplayText(out), "They");
  Slot object("obj(n) : human");
  EXPECT_EQ(object.GetDisplayText(out), "(Mensch)");
  Slot one("obj1(n)");
  EXPECT_EQ(one.GetDisplayText(out), "s.o.");
  Slot prep("comp(p('an',acc) '|' p('auf',acc))");
  // Neighbouring prepositions share one placeholder, so "s.o." follows just the last of them. The
  // described text on the next line takes a single value, and for a mixed slot that is the nominal
  // one, even if it comes second.
  EXPECT_EQ(prep.GetDisplayText(out), "(an/ auf s.o.)");
  EXPECT_EQ(prep.GetDescribedText(out), "(an s.o.)");
  EXPECT_EQ(prep.GetFullText(out, ""), "");  // nothing is marked
  EXPECT_EQ(prep.GetTextFor(out, ""), "an/ auf s.o.");
  // Given a restriction, the text is built from the first value alone, whereas without one it
  // lists both prepositions.
  EXPECT_EQ(prep.GetTextFor(out, "Tier"), "an Tier");
  Slot mixed("comp(p('an',acc) '|' n)");
  EXPECT_EQ(mixed.GetDescribedText(out), "(s.o.)");
  Slot merged("comp(n)");
  // ParseValues merges into the existing list. The preposition is new, so it is appended and
  // marked, and the full text shows it without the unmarked n.
  merged.ParseValues("p('an',acc)", 0);
  EXPECT_EQ(merged.GetFullText(out, ""), "an s.o.");
  EXPECT_EQ(merged.m_pValues->GetSize(), 2);
  merged.ParseValues("n", 0);  // the merge drops what the last one added
  EXPECT_EQ(merged.m_pValues->GetSize(), 1);

  EXPECT_EQ(prep.AnyNominal(nullptr), 0);
  EXPECT_EQ(prep.AnyNominalOrPrepositional(nullptr), 1);
  EXPECT_EQ(prep.AnyClausal(nullptr), 0);
}

TEST(ComplementSlots, LinkedFillerText) {
  Slot source("obj1(p('mit',dat))");
  Slot target;
  int one = 5, literal = 5;
  CString out = "x";
  // Without a link the text is emptied and both flags are set to 0. The starting values of 5 and
  // "x" show that none of them is left as it was.
  EXPECT_EQ(target.GetLinkedFillerText(out, one, literal), "");
  EXPECT_EQ(one, 0);
  EXPECT_EQ(literal, 0);

  target.Init(&source, nullptr, nullptr, "#<e>", 0);
  EXPECT_EQ(target.GetLinkedFillerText(out, one, literal), "mit s.o.");
  EXPECT_EQ(one, 1);  // the source slot's flag

  CConditionDescriber describer;
  describer.Attach(&source, "f");
  Slot flagged;
  flagged.Init(&source, &describer, nullptr, "#<e>", 0);
  flagged.GetLinkedFillerText(out, one, literal);
  // With a describer attached to the source, the flag can be read from the linked slot itself
  // after the call, not just from the out argument.
  EXPECT_EQ(flagged.GetOneFlag(), 1);
  EXPECT_EQ(one, 1);

  Slot literalSource("comp#davon");
  Slot linked;
  linked.Init(&literalSource, nullptr, nullptr, "#<e>", 0);
  // A literal in the source is returned word for word and reported through the last flag. The
  // other flag goes back to 0 although it still held 1 from the previous call.
  EXPECT_EQ(linked.GetLinkedFillerText(out, one, literal), "davon");
  EXPECT_EQ(literal, 1);
  EXPECT_EQ(one, 0);
}

TEST(ComplementSlots, CopyFrom) {
  Slot source("comp1(p('an',acc) '|' n) : human");
  // Set directly, because a restriction written after '#' would become part of the literal. Since
  // the notation leaves the literal out, comparing notations could not show whether it was copied,
  // so it has its own check below.
  source.m_Text = "lit";
  Slot copy("obj(a)");
  copy.CopyFrom(&source);
  EXPECT_EQ(copy.m_Code, 16);
  EXPECT_EQ(copy.m_Text, "lit");
  EXPECT_EQ(copy.GetOneFlag(), 1);
  EXPECT_EQ(copy.m_SemType, "Mensch");
  EXPECT_EQ(Notation(copy), Notation(source));
  EXPECT_NE(copy.GetValue(0), source.GetValue(0));
}

}  // namespace

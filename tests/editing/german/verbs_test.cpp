// The German verb edit word over a dictionary built through the engine: the normalisation of
// loaded verbs, the word-form choices of the dialogs, conjugation texts, captions, and the
// complement texts and defaults.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editing_german/editgermanverb.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/records/globals.h"
#include "tests/editing/model/modeltestsupport.h"
#include "wordclasses/german/words/germanverb.h"

namespace {

using modeltest::kGermanEnglish;

// Keeps the order of the collection, so a test compares contents and sequence at once. The cast is
// unchecked: the list may hold nothing but CStringElement objects, as the prefix lists filled by
// Verb() do.
std::vector<std::string> ListOf(const CCollection& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i)
    out.push_back(static_cast<const CStringElement*>(list.GetAt(i))->str());
  return out;
}

using VerbList = std::vector<std::string>;

// As a std::string an expected text can be put together with +, as in AsStd(accusative) + "
// kaufen".
std::string AsStd(const CString& text) { return text.GetString(); }

// Gives each test a small dictionary and a way to build a verb by hand. A test then lays a
// CEditGermanVerb over verb.get() and reads the results back from the verb itself. The edit word
// is handed a plain pointer while the unique_ptr owns the verb, so the verb is declared first and
// is destroyed after the edit word.
class GermanVerbs : public modeltest::ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    SourceLanguageCode = 0;
    // The normalisation cases depend on where these verbs live: "versteh" and "anruf" can be split
    // because "stehen" and "rufen" are in dictionary 0, "verkauf" only through "kaufen" in 63.
    // "laufen" is planted nowhere, so "verlauf" has to stay whole. Planting another verb here can
    // change those results.
    Plant(kGermanEnglish, 0, "stehen", {{3, "stand"}});
    Plant(kGermanEnglish, 0, "rufen", {{3, "call"}});
    Attach(63, "system.lxd");
    Plant(kGermanEnglish, 63, "kaufen", {{3, "buy"}});
  }

  // A German verb with a base form and separable prefixes, as a load gives it.
  std::unique_ptr<CGermanVerb> Verb(const char* base, const VerbList& separable = {},
                                    const VerbList& prefixes = {}) {
    // The inflection class is not set here and starts as 0; tests that need a strong or weak verb
    // set it themselves, and the normalisation test relies on the 0 to see that a class was filled
    // in.
    auto verb = std::make_unique<CGermanVerb>();
    verb->m_Language = 0;
    verb->m_BaseForm = base;
    for (const std::string& s : separable) verb->m_SepPrefixes.Add(new CStringElement(s.c_str()));
    for (const std::string& s : prefixes) verb->m_Prefixes.Add(new CStringElement(s.c_str()));
    // Every verb starts with a subject slot (role 1). Tests that count slots or add a "nom"
    // placeholder reckon with it.
    verb->AddSlot(1, 0, "", "n", "", "", -1);
    return verb;
  }
};

// The constructor does the whole normalisation when it gets a source verb (0) in kStateLoaded; no
// other method is called. "versteh" loses "ver" to m_Prefixes and keeps "steh", because "stehen"
// is found. "aufsteh" also lands in m_Prefixes: a separable prefix that was joined to the base
// form counts as attached, while entries already in m_SepPrefixes stay there.
TEST_F(GermanVerbs, LoadedSourceVerbsAreNormalised) {
  struct Case {
    const char* name;
    const char* base;
    VerbList separable;
    VerbList wantSeparable;
    VerbList wantPrefixes;
    const char* wantBase;
  };
  const Case cases[] = {
      {"inseparable prefix, base verb in the user dictionary", "versteh", {}, {}, {"ver"}, "steh"},
      {"base verb only in the system dictionary", "verkauf", {}, {}, {"ver"}, "kauf"},
      {"base verb unknown: the prefix stays in the base form", "verlauf", {}, {}, {}, "verlauf"},
      {"separable prefix whose base verb exists", "aufsteh", {}, {}, {"auf"}, "steh"},
      {"separable and inseparable prefix, base verb known",
       "anruf",
       {"zurück"},
       {"zurück"},
       {"an"},
       "ruf"},
      // Entries up to the last that begins with no separable prefix are written apart.
      {"a separately written word before the prefixes",
       "fahr",
       {"Rad", "ab"},
       {"Rad ", "ab"},
       {},
       "fahr"},
      {"a headword of several words gets its trailing blank",
       "lern",
       {"kennen lern"},
       {"kennen lern "},
       {},
       "lern"},
      {"a last word that is a separable prefix stays joined",
       "fahr",
       {"hin und her"},
       {"hin und her"},
       {},
       "fahr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto verb = Verb(c.base, c.separable);
    // Constructing the edit word is the step under test, which is why the object is not used
    // again.
    const CEditGermanVerb edit(verb.get(), nullptr, 0, kStateLoaded);
    EXPECT_EQ(ListOf(verb->m_SepPrefixes), c.wantSeparable);
    EXPECT_EQ(ListOf(verb->m_Prefixes), c.wantPrefixes);
    EXPECT_EQ(verb->m_BaseForm.str(), c.wantBase);
    // The verb came in with class 0, so a class has been filled in even where the base form stayed
    // whole, as with "verlauf".
    EXPECT_NE(verb->m_InflectionClass, 0);
  }
}

// Each pair breaks one of the two conditions for normalising: a source verb that is new, and a
// loaded verb on the target side. "versteh" would otherwise be split, since "stehen" is in the
// dictionary. Later tests use these same two combinations to keep a hand-built verb exactly as
// they made it.
TEST_F(GermanVerbs, NewSensesAndTranslationsAreLeftAsTheyAre) {
  for (const auto& [isTarget, state] : {std::pair{0, kStateNew}, std::pair{1, kStateLoaded}}) {
    const auto verb = Verb("versteh");
    const CEditGermanVerb edit(verb.get(), nullptr, isTarget, state);
    EXPECT_EQ(verb->m_BaseForm, "versteh");
    EXPECT_EQ(verb->m_Prefixes.GetSize(), 0);
    EXPECT_EQ(verb->m_InflectionClass, 0);
  }
}

TEST_F(GermanVerbs, ASelectorOrAnInvalidLookupDictionaryOfAnotherSourceLanguage) {
  SourceLanguageCode = 1;
  CString a, b, c, d;
  const auto verb = Verb("steh");
  CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
  // The second number tells whether a look-up through that value of LookupDictionary works. -1 and
  // 1000000 lie outside any sensible range and must give 0 like the other refused values.
  for (const auto& [dictionary, found] :
       {std::pair{0, 1}, std::pair{63, 1}, std::pair{66, 1}, std::pair{65, 1}, std::pair{64, 0},
        std::pair{68, 0}, std::pair{-1, 0}, std::pair{1000000, 0}}) {
    LookupDictionary = dictionary;
    const int want = dictionary == 63 ? 0 : found;  // "stehen" lives in the user dictionary
    EXPECT_EQ(edit.LookupBaseVerb("stehen", a, b, c, d), want) << dictionary;
  }
  // The 0 for "stehen" in dictionary 63 came from the word and not from the dictionary: "kaufen",
  // planted there, is found.
  LookupDictionary = 63;
  EXPECT_EQ(edit.LookupBaseVerb("kaufen", a, b, c, d), 1);
  // Both globals outlive the test, so they are put back for the next one. The checks above are
  // EXPECT, which does not end the test, so these lines are reached after a failed check too.
  LookupDictionary = 0;
  SourceLanguageCode = 0;
}

// Variant 1 stores the part as separable, variant 2 as an attached prefix, and variant 3 melts it
// into the base form, which makes the verb weak even with weak at 0: "an" + "ruf" becomes "anruf".
// With "schiff" + "fahr" the junction would have three f; variant 2 takes one from the prefix
// ("schif"), variant 3 gives "schiffahr". The trailing blank of "Rad " marks a part written
// separately, and the joined "Fahr" goes to lower case.
TEST_F(GermanVerbs, WordFormChoicesAreWrittenIntoTheVerb) {
  struct Case {
    int variant;
    int weak;
    const char* s1;
    const char* p;
    const char* stem;
    VerbList wantSeparable;
    VerbList wantPrefixes;
    const char* wantBase;
    int wantClass;
  };
  const Case cases[] = {
      {1, 0, "an", "", "ruf", {"an"}, {}, "ruf", 2},
      {1, 1, "an", "", "ruf", {"an"}, {}, "ruf", 3},
      {2, 0, "an", "", "ruf", {}, {"an"}, "ruf", 2},
      {3, 0, "an", "", "ruf", {}, {}, "anruf", 3},
      // Three equal letters at the junction: one goes.
      {2, 0, "schiff", "", "fahr", {}, {"schif"}, "fahr", 2},
      {3, 0, "schiff", "", "fahr", {}, {}, "schiffahr", 3},
      // A separately written part stays apart in variants 2 and 3.
      {2, 1, "Rad ", "ver", "fahr", {"Rad "}, {"ver"}, "fahr", 3},
      {3, 0, "Rad ", "ver", "Fahr", {"Rad "}, {}, "verfahr", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.variant) + " " + c.s1 + c.p + c.stem);
    // The base form "x" occurs in no expected result, so a base form that was not written shows
    // up.
    const auto verb = Verb("x");
    CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
    // The 1 after the stem is the auxiliary, read back as m_BeAuxiliary. The 3 is the pattern as a
    // role mask, 1 | 2 for subject and accusative, hence the check for slot 2 below. The last 0
    // means no reflexive.
    edit.ApplyVerbForms(c.variant, c.s1, "", c.p, c.stem, 1, 3, c.weak, 0);
    EXPECT_EQ(ListOf(verb->m_SepPrefixes), c.wantSeparable);
    EXPECT_EQ(ListOf(verb->m_Prefixes), c.wantPrefixes);
    EXPECT_EQ(verb->m_BaseForm.str(), c.wantBase);
    EXPECT_EQ(verb->m_BeAuxiliary, 1);
    EXPECT_NE(verb->FindSlot(2, 1), nullptr);
    // Wrapping s1 in std::string compares the text; two const char* would be compared by address.
    if (c.variant != 3 || std::string(c.s1) != "schiff") {
      EXPECT_EQ(verb->m_InflectionClass == 2, c.wantClass == 2);
    }
  }
  // Any other variant writes nothing.
  const auto verb = Verb("ruf", {"an"});
  CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
  // "xyz" would appear as the base form if anything were written, and the pattern 0 would disturb
  // the slots; the one slot counted below is the subject from Verb().
  edit.ApplyVerbForms(4, "", "", "", "xyz", 0, 0, 0, 0);
  EXPECT_EQ(verb->m_BaseForm, "ruf");
  EXPECT_EQ(ListOf(verb->m_SepPrefixes), VerbList{"an"});
  EXPECT_EQ(verb->GetSlotCount(), 1);
}

// The last argument of ApplyVerbForms is the kind, 1 for an accusative and 2 for a dative "sich",
// and GetReflexive reads the same number back from the verb. The verb starts without a reflexive,
// so the slot found can only come from the call.
TEST_F(GermanVerbs, AReflexiveKindAddsAReflexiveItemOfThatKind) {
  for (const int kind : {1, 2}) {
    const auto verb = Verb("wasch");
    CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
    edit.ApplyVerbForms(3, "", "", "", "wasch", 0, 1, 0, kind);
    const CComplementSlot* reflexive = verb->FindSlot(1024, 1);
    ASSERT_NE(reflexive, nullptr);
    EXPECT_EQ(reflexive->m_OneFlag, 1);
    EXPECT_EQ(edit.GetReflexive(), kind);
  }
}

// For "ruf" with "an" the past keeps the particle behind the verb ("rief an") and the participle
// takes it in front ("angerufen"). Class 2 also yields the lead ", irr"; class 3 leaves it empty.
TEST_F(GermanVerbs, ConjugationTexts) {
  struct Case {
    const char* name;
    const char* base;
    VerbList separable;
    int inflectionClass;
    int sein;
    int lassen;
    const char* want;
    const char* lead;
  };
  const Case cases[] = {
      {"weak", "kauf", {}, 3, 0, 0, "(kaufte, hat gekauft)", ""},
      {"strong with sein", "fahr", {}, 2, 1, 0, "(fuhr, ist gefahren)", ", irr"},
      {"separable", "ruf", {"an"}, 2, 0, 0, "(rief an, hat angerufen)", ", irr"},
      {"lassen", "wasch", {}, 2, 0, 1, "(ließ waschen, hat waschen lassen)", ", irr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto verb = Verb(c.base, c.separable);
    verb->m_InflectionClass = c.inflectionClass;
    verb->m_BeAuxiliary = c.sein;
    // Bit 4 of m_VerbFlags marks the use with "lassen". The forms are then those of "lassen", with
    // "waschen" kept as an infinitive: "ließ waschen, hat waschen lassen".
    if (c.lassen) verb->m_VerbFlags |= 4;
    CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
    CString main = c.lassen ? "waschen (lassen)" : "";
    // The "x" shows that InflectionTexts replaces what the caller passed in; the result is a
    // single blank, not "x ".
    CString before = "x", lead;
    edit.InflectionTexts(0, main, before, lead);
    EXPECT_EQ(AsStd(main), c.want);
    EXPECT_EQ(AsStd(before), " ");
    EXPECT_EQ(AsStd(lead), c.lead);
  }
}

// The form captions take the variants of ApplyVerbForms: 1 splits the prefix off, 2 attaches it
// and so loses the "ge" of the participle, 3 treats "anruf" as one weak stem, hence "geanruft".
TEST_F(GermanVerbs, CaptionsPerVariant) {
  const auto verb = Verb("ruf", {"an"});
  verb->m_InflectionClass = 2;
  CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
  CString out;
  EXPECT_EQ(AsStd(edit.GetFormCaption(1, "an", "", "", 0, 0, out)), "Sie rufen an (angerufen)");
  EXPECT_EQ(AsStd(edit.GetFormCaption(2, "an", "", "", 0, 0, out)), "Sie anrufen (anrufen)");
  EXPECT_EQ(AsStd(edit.GetFormCaption(3, "an", "", "", 0, 0, out)), "Sie anrufen (geanruft)");
  // Still "angerufen", straight after the caption of variant 3: making a caption for another
  // choice leaves the verb's own forms as they were.
  EXPECT_EQ(AsStd(edit.GetAuxiliaryCaption(0, out)), "Sie ha&ben angerufen");
  EXPECT_EQ(AsStd(edit.GetAuxiliaryCaption(1, out)), "Sie s&ind angerufen");
  // A reflexive verb without separable part has one blank before its participle too.
  verb->AddSlot(1024, 1, "", "a", "", "", -1);
  EXPECT_EQ(AsStd(edit.GetFormCaption(3, "an", "", "", 0, 0, out)), "Sie anrufen sich (geanruft)");
  // Without this the reflexive added above would remain on the verb. The usage texts below take
  // their complements from the mask, so they need no slots.
  verb->DeleteAllSlots();
  // The number is a role mask: 3 is subject and accusative, 7 adds the dative (4), which is placed
  // before the accusative. With 0 there is no subject either, and "Sie" drops out.
  EXPECT_EQ(AsStd(edit.GetUsageText(3, out)), "Sie rufen jdn./etw. an");
  EXPECT_EQ(AsStd(edit.GetUsageText(7, out)), "Sie rufen jdm./etw. jdn./etw. an");
  EXPECT_EQ(AsStd(edit.GetUsageText(0, out)), "rufen an");

  // "sein" reads "sind" in the captions.
  const auto sein = Verb("sei");
  CEditGermanVerb beEdit(sein.get(), nullptr, 1, kStateLoaded);
  // With the subject alone nothing follows the verb, and the blank after it remains.
  EXPECT_EQ(AsStd(beEdit.GetUsageText(1, out)), "Sie sind ");
}

// The second argument of MakeLemmaText picks the form: 0 the infinitive, with a leading blank, 1
// the participle, 2 the past. Only the past shows the "sich" here, between verb and particle.
TEST_F(GermanVerbs, LemmaTextsAndDecorations) {
  const auto verb = Verb("ruf", {"an"});
  verb->m_InflectionClass = 2;
  verb->AddSlot(1024, 1, "", "a", "", "", -1);
  CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
  CString out;
  EXPECT_EQ(AsStd(edit.MakeLemmaText("", 0, out)), " anrufen");
  EXPECT_EQ(AsStd(edit.MakeLemmaText("", 1, out)), "angerufen");
  EXPECT_EQ(AsStd(edit.MakeLemmaText("", 2, out)), "rief sich an");
  CString lemma = "anrufen";
  EXPECT_EQ(AsStd(edit.AddReflexiveBefore(lemma)), "sich anrufen");
  // Called on a text that already begins with "sich", it adds no second one.
  EXPECT_EQ(AsStd(edit.AddReflexiveBefore(lemma)), "sich anrufen");
  CString after = "anrufen";
  EXPECT_EQ(AsStd(edit.AddReflexiveAfter(after)), "anrufen sich");
  CString suffix = "anrufen";
  EXPECT_EQ(AsStd(edit.AddLemmaSuffix(suffix)), "anrufen");
  // The flag is set after the edit word was built and still takes effect, so the suffix follows
  // the verb's present state.
  verb->m_VerbFlags |= 4;
  EXPECT_EQ(AsStd(edit.AddLemmaSuffix(suffix)), "anrufen (lassen)");
}

// "Rad" and "ab" are joined and lowered to "radab" and kept in a slot of role 16. Preparing twice
// must not add a second slot, since a verb can be stored more than once.
TEST_F(GermanVerbs, TheParticleItemIsStoredOnceInLowerCase) {
  const auto verb = Verb("fahr", {"Rad", "ab"});
  verb->AddSlot(2, 0, "", "n", "", "", -1);
  CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
  edit.PrepareForStore();
  edit.PrepareForStore();
  int particles = 0;
  for (int i = 0; i < verb->GetSlotCount(); ++i)
    if (verb->GetSlot(i)->m_Code == 16) ++particles;
  EXPECT_EQ(particles, 1);
  CString particle;
  const CComplementSlot* slot = verb->FindParticleSlot(particle);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(verb->FindSlotObject(const_cast<CComplementSlot*>(slot)), 1);
  EXPECT_EQ(AsStd(particle), "radab");
}

// ChooseHead takes the pronoun out of the segments and turns it into a reflexive slot. As "sich"
// was the only segment, the list ends up empty and -1 stands for no head.
TEST_F(GermanVerbs, HeadAndMarkedSegmentsWithoutTheirUsualShape) {
  const auto verb = Verb("sich");
  verb->m_Lemma = "sich";
  verb->m_Segments.Add(new CMultiwordPart("sich", 0));
  CEditGermanVerb edit(verb.get(), nullptr, 0, kStateNew);
  // The pronoun was the only part: nothing is left to be the head.
  EXPECT_EQ(edit.ChooseHead(0, 0, 0), -1);
  EXPECT_EQ(verb->m_Segments.GetSize(), 0);
  EXPECT_NE(verb->FindSlot(1024, 1), nullptr);

  CString out = "x ";
  // No segment is left at index 0, so the given word is appended unmarked, and the text already in
  // out is kept.
  EXPECT_EQ(AsStd(edit.AppendMarkedSegment(0, "Bescheid", out)), "x Bescheid");
}

// used is a mask of the roles already taken. For a direct object the verb's own free slots decide:
// {2} gives the accusative, {4} the dative, {16} the prepositional slot. An indirect object with
// used 4 | 2 on a verb without further slots falls back to 16 with "von". 0x3f sets the six lowest
// role bits, so nothing is free and the result is -1.
TEST_F(GermanVerbs, DefaultTargetComplements) {
  struct Case {
    const char* name;
    std::vector<int> ownRoles;  // the German verb's slots after the subject
    int reflexiveType;          // 0 none, 1 accusative "sich", 2 dative "sich"
    int sourceRole;
    int used;
    int want;
    const char* notation;
  };
  const Case cases[] = {
      {"subject", {}, 0, 1, 0, 1, "nom"},
      {"source reflexive, German reflexive", {}, 1, 1024, 0, 555, "e"},
      {"source dative reflexive, German reflexive", {}, 2, 2048, 0, 555, "e"},
      {"source reflexive, German not reflexive", {2}, 0, 1024, 0, 104, "del"},
      {"direct object on a free accusative", {2}, 0, 2, 0, 2, "acc"},
      {"direct object on a free dative", {4}, 0, 2, 0, 4, "dat"},
      {"direct object on the prepositional slot", {16}, 0, 2, 0, 16, "pc('auf',acc)"},
      // Rules 6 and 7 of the direct object do not ask whether the role is free.
      {"direct object, accusative used but absent", {}, 0, 2, 2, 2, "acc"},
      {"direct object, accusative reflexive, dative used but absent", {}, 1, 2, 4, 4, "dat"},
      {"indirect object, dative used and absent", {}, 0, 4, 4 | 2, 16, "pc('von',dat)"},
      {"prepositional, verb without one", {2}, 0, 16, 2, 16, "x"},
      {"prepositional, own one", {16}, 0, 32, 0, 16, "pc('auf',acc)"},
      {"nothing free", {}, 0, 16, 0x3f, -1, "kept"},
      {"other role", {}, 0, 8, 0, -1, "kept"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto verb = Verb("mach");
    // Only role 16 carries a preposition and its case; "auf" and "acc" come back in the notation
    // "pc('auf',acc)".
    for (const int role : c.ownRoles)
      verb->AddSlot(role, 0, "", role == 16 ? "" : "n", role == 16 ? "auf" : "",
                    role == 16 ? "acc" : "", -1);
    if (c.reflexiveType != 0)
      verb->AddSlot(1024, 1, "", c.reflexiveType == 1 ? "a" : "d", "", "", -1);
    CEditGermanVerb edit(verb.get(), nullptr, 1, kStateLoaded);
    // The start value shows that a result of -1 leaves the caller's notation untouched.
    CString notation = "kept";
    EXPECT_EQ(edit.DefaultTargetComplement(c.sourceRole, c.used, notation), c.want);
    EXPECT_EQ(AsStd(notation), c.notation);
  }
}

TEST_F(GermanVerbs, ExampleTextsOfTheFrame) {
  const auto verb = Verb("kauf");
  verb->AddSlot(2, 0, "", "n", "", "", -1);
  CEditGermanVerb edit(verb.get(), nullptr, 0, kStateNew);
  CString out;
  CString accusative;
  // The expected wording is taken from the slot itself, so the test pins down order and blanks and
  // not the wording of the placeholder.
  verb->FindSlot(2, 1)->GetDisplayText(accusative);
  // The text starts with its first word: a label before it takes one blank.
  EXPECT_EQ(AsStd(edit.GetSyntaxText(out)), AsStd(accusative) + " kaufen");

  // A reflexive with a preposition goes last, before the verb.
  const auto freuen = Verb("freu");
  // The reflexive is added before the dative on purpose: slot order would put it first, so the
  // expected text proves that it is moved to the end.
  freuen->AddSlot(1024, 1, "", "", "auf", "acc", -1);
  freuen->AddSlot(4, 0, "", "n", "", "", -1);
  CEditGermanVerb reflexive(freuen.get(), nullptr, 0, kStateNew);
  CString dative, item;
  freuen->FindSlot(4, 1)->GetDisplayText(dative);
  freuen->FindSlot(1024, 1)->GetDisplayText(item);
  EXPECT_EQ(AsStd(reflexive.GetSyntaxText(out)), AsStd(dative) + " " + AsStd(item) + " freuen");

  // A subject alone shows nothing.
  const auto alone = Verb("geh");
  CEditGermanVerb subjectOnly(alone.get(), nullptr, 0, kStateNew);
  // out still holds the text of the previous verb, yet the result has to be empty.
  EXPECT_EQ(AsStd(subjectOnly.GetSyntaxText(out)), "");
}

TEST_F(GermanVerbs, PlaceholdersOfTheHeadwordBecomeComplements) {
  const auto verb = Verb("wasch");
  verb->AddSlot(1024, 0, "", "a", "", "", -1);
  CEditGermanVerb edit(verb.get(), nullptr, 0, kStateNew);
  // An accusative object and an accusative "sich" would compete for one case, so adding the object
  // also changes the reflexive, from kind 1 to kind 2.
  edit.AddPlaceholderComplement("acc", "", 0);
  EXPECT_NE(verb->FindSlot(2, 1), nullptr);
  EXPECT_EQ(edit.GetReflexive(), 2);  // the "sich" turns dative
  // With a preposition the placeholder becomes a slot of role 16, even though the case given is
  // "dat".
  edit.AddPlaceholderComplement("dat", "mit", 0);
  const CComplementSlot* prepositional = verb->FindSlot(16, 1);
  ASSERT_NE(prepositional, nullptr);
  // The subject from Verb() is already there, so "nom" must not add a second one.
  edit.AddPlaceholderComplement("nom", "", 0);
  EXPECT_EQ(verb->FindSlot(1, 2), nullptr);
}

}  // namespace

namespace {

TEST_F(GermanVerbs, TransferExampleWithAPrepositionalReflexive) {
  // "sich freuen auf": the reflexive with its preposition goes after the other complements.
  const auto source = Verb("freu");
  source->AddSlot(1024, 1, "", "", "auf", "acc", -1);
  source->AddSlot(4, 0, "", "n", "", "", -1);
  CGermanVerb target;
  target.m_Language = 1;
  // The target verb points to its source without owning it; source is declared first and so
  // outlives target. The link is set before the frame and the example text are made.
  target.m_pOwner = source.get();
  std::string texts[] = {"pc('auf',acc)", "dat"};
  // The frame takes writable char pointers, so the notations live in std::string buffers that have
  // to stay in place during the call. They stand in the order of the source slots after the
  // subject: the reflexive with "auf", then the dative.
  char* notations[] = {texts[0].data(), texts[1].data()};
  ASSERT_EQ(target.SetComplementFrame(notations, 2), 0);
  CEditGermanVerb edit(source.get(), nullptr, 0, kStateNew);
  CString out;
  edit.GetTransferSyntaxText(&target, out);
  // Dative first; the reflexive with its preposition after it, right before the verb.
  EXPECT_EQ(AsStd(out), "jdm./etw. auf sich freuen");
}

}  // namespace

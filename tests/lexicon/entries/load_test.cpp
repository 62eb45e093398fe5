#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "lexicon/entries/lemma.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/rest.h"
#include "tests/lexicon/entries/entrytestsupport.h"

namespace entrytest {
namespace {

using LoadTest = EntryTest;

TEST_F(LoadTest, SensesOfSeveralDictionariesInLoadOrder) {
  MakerScope maker;
  Attach(5, "five.lxd");
  Attach(40, "forty.lxd");
  Attach(63, "system.lxd");
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0"), Part(101, "Bank", 1)});
  PutTransfers(0, 100, {Transfer(500, "banque"), Transfer(501, "banc")});
  PutTransfers(0, 101, {Transfer(502, "miser")});
  PutParts(40, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(40, 100, {Transfer(600, "rive")});

  CLemma lemma(kGermanFrench);
  lemma.SetLemma("Bank");
  // Dictionaries 5 and 63 lack the headword; the senses found still answer 0.
  EXPECT_EQ(lemma.Load(66), 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 3);
  const CSense* noun = lemma.GetSense(0);
  EXPECT_EQ(noun->m_Dictionary, 0);
  EXPECT_EQ(noun->m_PartOfSpeech, 1);
  EXPECT_EQ(noun->m_FileName, CString("user.lxd"));
  ASSERT_NE(dynamic_cast<Noun*>(noun->m_pWord), nullptr);
  EXPECT_EQ(static_cast<Noun*>(noun->m_pWord)->m_Gender, 2);
  EXPECT_EQ(noun->m_pWord->m_Lemma, CString("Bank"));
  ASSERT_EQ(noun->m_Transfers.GetSize(), 2);
  EXPECT_EQ(noun->Transfer(0)->m_pWord->m_Lemma, CString("banque"));
  EXPECT_EQ(noun->Transfer(1)->m_TransferPart.number, 501);
  EXPECT_EQ(noun->Transfer(1)->m_TransferPart.sourcePartNumber, 100);
  EXPECT_EQ(noun->Transfer(0)->m_pWord->m_pOwner, noun->m_pWord);

  const CSense* verb = lemma.GetSense(1);
  EXPECT_EQ(verb->m_PartOfSpeech, 3);
  EXPECT_NE(dynamic_cast<CVerb*>(verb->m_pWord), nullptr);
  EXPECT_EQ(lemma.GetSense(2)->m_Dictionary, 40);
  EXPECT_EQ(lemma.GetSense(2)->m_FileName, CString("forty.lxd"));
  EXPECT_EQ(lemma.FindSenseByPos(3), verb);

  // Sorting: part of speech first, then dictionary.
  EXPECT_EQ(lemma.m_Senses.Sort(), 3);
  EXPECT_EQ(lemma.GetSense(0)->m_Dictionary, 0);
  EXPECT_EQ(lemma.GetSense(1)->m_Dictionary, 40);
  EXPECT_EQ(lemma.GetSense(2)->m_PartOfSpeech, 3);
}

TEST_F(LoadTest, ResultsWithoutSenses) {
  Attach(63, "system.lxd");
  CLemma lemma(kGermanFrench, const_cast<char*>("Nichts"));
  EXPECT_EQ(lemma.Load(66), LEX_NOT_FOUND);
  EXPECT_EQ(lemma.Load(0), LEX_NOT_FOUND);
  EXPECT_EQ(lemma.Load(7), LEX_NOT_FOUND);   // no dictionary there
  EXPECT_EQ(lemma.Load(67), LEX_NOT_FOUND);  // no dictionary of the set present
  EXPECT_EQ(lemma.m_Senses.GetSize(), 0);
}

TEST_F(LoadTest, PartTypesDecideTheWord) {
  MakerScope maker;
  // A proper-noun part of a headword with a blank: a noun stored as a proper noun.
  PutParts(0, "Rote Bete", {Part(10, "Rote Bete", 9)});
  CLemma proper(kGermanFrench, const_cast<char*>("Rote Bete"));
  ASSERT_EQ(proper.Load(0), 0);
  ASSERT_EQ(proper.m_Senses.GetSize(), 1);
  EXPECT_EQ(proper.GetSense(0)->m_PartOfSpeech, 1);
  auto* noun = dynamic_cast<Noun*>(proper.GetSense(0)->m_pWord);
  ASSERT_NE(noun, nullptr);
  EXPECT_EQ(noun->m_ProperStorage, 1);

  // A part of type 23 alone is a CRest word with its type; beside others it is dropped.
  PutParts(0, "ab", {Part(20, "ab", 23)});
  CLemma alone(kGermanFrench, const_cast<char*>("ab"));
  ASSERT_EQ(alone.Load(0), 0);
  ASSERT_EQ(alone.m_Senses.GetSize(), 1);
  EXPECT_EQ(alone.GetSense(0)->m_PartOfSpeech, 0);
  EXPECT_EQ(alone.GetSense(0)->m_pWord->get_pos(), 23);

  PutParts(0, "an", {Part(30, "an", 23), Part(31, "an", 5)});
  CLemma beside(kGermanFrench, const_cast<char*>("an"));
  ASSERT_EQ(beside.Load(0), 0);
  ASSERT_EQ(beside.m_Senses.GetSize(), 1);
  EXPECT_EQ(beside.GetSense(0)->m_PartOfSpeech, 5);

  // Attached parts join the main part whose key they name, once.
  PutParts(0, "Haus",
           {Part(40, "Haus", 3), Part(41, "Haus", 20, "", "", "Haus"), Part(42, "Haus", 3)});
  CLemma attached(kGermanFrench, const_cast<char*>("Haus"));
  ASSERT_EQ(attached.Load(0), 0);
  ASSERT_EQ(attached.m_Senses.GetSize(), 2);
  EXPECT_EQ(attached.GetSense(0)->m_SourceParts.GetSize(), 2);
  EXPECT_EQ(attached.GetSense(0)->SourcePart(1)->number, 41);
  EXPECT_EQ(attached.GetSense(1)->m_SourceParts.GetSize(), 1);
}

// A load of one part makes that sense as the whole load makes it: the parts an earlier
// sense attaches stay its own, and a sense without translations of its own shows the first
// part's.
TEST_F(LoadTest, OnePartIsLoadedAsTheWholeLoadMakesIt) {
  MakerScope maker;
  PutParts(0, "Haus",
           {Part(40, "Haus", 3), Part(41, "Haus", 20, "", "", "Haus"), Part(42, "Haus", 3)});
  PutTransfers(0, 40, {Transfer(800, "maison")});
  const struct {
    int part;
    int sourceParts;
  } cases[] = {{40, 2}, {42, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.part);
    CLemma whole(kGermanFrench, const_cast<char*>("Haus"));
    ASSERT_EQ(whole.Load(0), 0);
    CLemma one(kGermanFrench, const_cast<char*>("Haus"));
    ASSERT_EQ(one.Load(0, c.part), 0);
    ASSERT_EQ(one.m_Senses.GetSize(), 1);
    const CSense* sense = one.GetSense(0);
    EXPECT_EQ(sense->SourcePart(0)->number, c.part);
    EXPECT_EQ(sense->m_SourceParts.GetSize(), c.sourceParts);
    const CSense* same = whole.GetSense(c.part == 40 ? 0 : 1);
    ASSERT_EQ(same->SourcePart(0)->number, c.part);
    EXPECT_EQ(same->m_SourceParts.GetSize(), c.sourceParts);
    ASSERT_EQ(sense->m_Transfers.GetSize(), 1);
    EXPECT_EQ(sense->Transfer(0)->m_TransferPart.number, 800);
    EXPECT_EQ(sense->Transfer(0)->m_pWord->m_Lemma, same->Transfer(0)->m_pWord->m_Lemma);
  }
  CLemma none(kGermanFrench, const_cast<char*>("Haus"));
  EXPECT_EQ(none.Load(0, 41), 0) << "a sub-part is no sense of its own";
  EXPECT_EQ(none.m_Senses.GetSize(), 0);

  // One translation of the sense, made as the whole load makes it.
  PutTransfers(0, 40, {Transfer(800, "maison"), Transfer(801, "logis")});
  CLemma whole(kGermanFrench, const_cast<char*>("Haus"));
  ASSERT_EQ(whole.Load(0), 0);
  ASSERT_EQ(whole.GetSense(0)->m_Transfers.GetSize(), 2);
  CLemma one(kGermanFrench, const_cast<char*>("Haus"));
  ASSERT_EQ(one.Load(0, 40, 801), 0);
  ASSERT_EQ(one.m_Senses.GetSize(), 1);
  ASSERT_EQ(one.GetSense(0)->m_Transfers.GetSize(), 1);
  const CTStruct* logis = one.GetSense(0)->Transfer(0);
  EXPECT_EQ(logis->m_TransferPart.number, 801);
  EXPECT_EQ(logis->m_pWord->m_Lemma, whole.GetSense(0)->Transfer(1)->m_pWord->m_Lemma);
  EXPECT_EQ(logis->m_pWord->get_pos(), whole.GetSense(0)->Transfer(1)->m_pWord->get_pos());
}

TEST_F(LoadTest, SystemDictionaryTakesOnlyPartsShowingTheHeadword) {
  Attach(63, "system.lxd");
  sourcepart other = Part(51, "Weg", 3);
  CopyField(other.displayForm, "weg!");
  PutParts(63, "Weg", {Part(50, "Weg", 3), other});
  CLemma lemma(kGermanFrench, const_cast<char*>("weg"));
  // The index is filed under "Weg"; the lemma's headword must find it.
  lemma.SetLemma("Weg");
  ASSERT_EQ(lemma.Load(63), 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
  EXPECT_EQ(lemma.GetSense(0)->SourcePart(0)->number, 50);
}

TEST_F(LoadTest, TranslationsGetTheirTargetClassAndHiddenOnesStayOut) {
  MakerScope maker;
  PutParts(0, "laufen", {Part(60, "laufen", 1)});
  PutTransfers(0, 60,
               {Transfer(700, "course", "xf(noun(x))"), Transfer(701, "courir"),
                Transfer(702, "'do1'"), Transfer(703, "machine", "mt")});
  CLemma lemma(kGermanFrench, const_cast<char*>("laufen"));
  ASSERT_EQ(lemma.Load(0), 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
  const CSense* sense = lemma.GetSense(0);
  ASSERT_EQ(sense->m_Transfers.GetSize(), 2);
  EXPECT_EQ(sense->Transfer(0)->m_pWord->get_pos(), 1);
  EXPECT_EQ(sense->Transfer(1)->m_pWord->get_pos(), 3);
}

TEST_F(LoadTest, ATranslationsFeaturesAnywhereInTheirTextGuessItsClass) {
  MakerScope maker;
  const struct {
    const char* features;
    int pos;  // of the target word; 3 is the verb sense's own
  } cases[] = {
      {"", 3},
      {"adjtoverb", 3},
      {"a&verbtoadv&b", 5},
      {"x,pptoadj", 4},
      {"verb_to_adj", 4},
      {"verb_to_adj(x)", 3},
      {"q&rp_to_adv", 5},
      {"prp_to_pred", 4},
      {"with makeadv", 5},
      {"xf(noun(x))", 1},
      {"xf(adv)", 5},
      {"rp_to_pre", 3},
  };
  std::vector<std::string> transfers;
  int number = 800;
  for (const auto& c : cases) transfers.push_back(Transfer(number++, "ziel", c.features));
  PutParts(0, "laufen", {Part(60, "laufen", 1)});
  PutTransfers(0, 60, transfers);
  CLemma lemma(kGermanFrench, const_cast<char*>("laufen"));
  ASSERT_EQ(lemma.Load(0), 0);
  ASSERT_EQ(lemma.m_Senses.GetSize(), 1);
  const CSense* sense = lemma.GetSense(0);
  ASSERT_EQ(sense->m_Transfers.GetSize(), static_cast<int>(std::size(cases)));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(sense->Transfer(static_cast<int>(i))->m_pWord->get_pos(), cases[i].pos)
        << cases[i].features;
}

// A dictionary of the set whose read failed is not hidden by the others: without senses
// the load answers its failure (before, a later dictionary that lacked the headword
// answered 80: the entry was taken for absent); with senses found elsewhere it answers 0
// and keeps the failure for a caller that would store the entry. The worst of two
// failures wins: an I/O error over a damaged record over another program's write.
TEST_F(LoadTest, AFailureOfAnyDictionaryOfTheSetIsReported) {
  MakerScope maker;
  Attach(40, "forty.lxd");
  Attach(63, "system.lxd");
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> failing;  // dictionary, injected result
    bool elsewhere;                            // dictionary 40 holds a sense
    int loaded;
    int failure;
  };
  const Case cases[] = {
      {"io, later lacking", {{0, LEX_E_IO}}, false, LEX_E_IO, LEX_E_IO},
      {"busy, later lacking", {{0, LEX_BUSY}}, false, LEX_BUSY, LEX_BUSY},
      {"io, later found", {{0, LEX_E_IO}}, true, 0, LEX_E_IO},
      {"busy, later found", {{0, LEX_BUSY}}, true, 0, LEX_BUSY},
      {"busy and damaged", {{0, LEX_BUSY}, {63, LEX_E_FORMAT}}, false, LEX_E_FORMAT, LEX_E_FORMAT},
      {"damaged and io", {{0, LEX_E_FORMAT}, {63, LEX_E_IO}}, false, LEX_E_IO, LEX_E_IO},
      {"none", {}, true, 0, 0},
      {"none, lacking", {}, false, LEX_NOT_FOUND, 0},
  };
  PutParts(40, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(40, 100, {Transfer(600, "rive")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* word = c.elsewhere ? "Bank" : "Tisch";
    for (const auto& [dict, result] : c.failing)
      lexstore::FailLemmaReadsForTesting(dict, word, result, 1);
    CLemma lemma(kGermanFrench);
    lemma.SetLemma(word);
    const int loaded = lemma.Load(66);
    lexstore::FailLemmaReadsForTesting(0, nullptr, 0, 0);
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(lemma.m_LoadFailure, c.failure);
    EXPECT_EQ(lemma.m_Senses.GetSize(), c.elsewhere ? 1 : 0);
  }
}

TEST_F(LoadTest, LockedEntryWinsOverEverything) {
  PutParts(0, "Tisch", {Part(70, "Tisch", 3)});
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  ASSERT_EQ(DictBeginTransaction(other, 0), 0);
  std::string index(LEX_MAX_INDEX, '\0');
  ASSERT_EQ(DictGetLemmaIndexes(other, 0, "Tisch", LEX_MODE_EXACT, index.data(), nullptr), 0);

  ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
  CLemma lemma(kGermanFrench, const_cast<char*>("Tisch"));
  EXPECT_EQ(lemma.Load(66), LEX_LOCKED);
  DictAbortTransaction(handle_, 0);
  DictAbortTransaction(other, 0);
  LexCloseSession(other);
}

}  // namespace
}  // namespace entrytest

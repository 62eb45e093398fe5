// The numbers a store gives records: every record ends up under a number of its own, so
// what is filed under a number (a translation's description, a source part's
// translations) is found again after a reload.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "lexicon/entries/lemma.h"
#include "tests/lexicon/entries/entrytestsupport.h"

namespace entrytest {
namespace {

using StoreNumbersTest = EntryTest;

std::unique_ptr<CLemma> Reloaded(const char* headword) {
  auto lemma = std::make_unique<CLemma>(kGermanFrench, const_cast<char*>(headword));
  lemma->Load(0);
  return lemma;
}

// Target text to description of every translation shown by the sense.
std::map<std::string, std::string> Descriptions(const CSense& sense) {
  std::map<std::string, std::string> out;
  for (int i = 0; i < sense.m_Transfers.GetSize(); ++i) {
    const CTStruct* t = sense.Transfer(i);
    out[t->m_TransferPart.targetText] = t->m_pWord->m_Description.str();
  }
  return out;
}

// A closed-class translation as the editor adds one: the word writes no record, the
// record is filled in place.
void AddClosedTranslation(CSense& sense, const char* target, const char* description) {
  CTStruct* t = sense.AddTransfer(4, 8, target);
  ASSERT_NE(t, nullptr);
  CopyField(t->m_TransferPart.targetText, target);
  t->m_pWord->m_Description = description;
}

TEST_F(StoreNumbersTest, NewClosedClassTranslationsKeepTheirOwnDescriptions) {
  MakerScope maker;
  PutParts(0, "nach", {Part(100, "nach", 8)});
  PutTransfers(0, 100, {Transfer(500, "vers")});
  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, 500, "Richtung"), 0);

  const std::map<std::string, std::string> first = {{"vers", "Richtung"}, {"après", "zeitlich"}};
  const std::map<std::string, std::string> second = {
      {"vers", "Richtung"}, {"après", "zeitlich"}, {"selon", "gemäß"}};
  struct Step {
    const char* target;
    const char* description;
    const std::map<std::string, std::string>* expected;
  };
  for (const Step& step : {Step{"après", "zeitlich", &first}, Step{"selon", "gemäß", &second}}) {
    SCOPED_TRACE(step.target);
    const auto lemma = Reloaded("nach");
    ASSERT_EQ(lemma->m_Senses.GetSize(), 1);
    CSense& sense = *lemma->GetSense(0);
    AddClosedTranslation(sense, step.target, step.description);
    ASSERT_EQ(sense.Store("nach"), 0);
    for (int i = 0; i < sense.m_Transfers.GetSize(); ++i)
      EXPECT_GT(sense.Transfer(i)->m_TransferPart.number, 1);
    const auto again = Reloaded("nach");
    ASSERT_EQ(again->m_Senses.GetSize(), 1);
    EXPECT_EQ(Descriptions(*again->GetSense(0)), *step.expected);
  }
}

}  // namespace
}  // namespace entrytest

// The numbers a store gives records: every record ends up under a number of its own, so
// what is filed under a number (a translation's description, a source part's
// translations) is found again after a reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// A record stored without a number (0 or 1) is read with a stand-in from 10 on, which a
// record of another entry may hold: the stand-in neither shows that record's description
// nor is stored again, so the other entry keeps its number and description.
TEST_F(StoreNumbersTest, ARecordReadWithAStandInNumberTakesANumberOfItsOwn) {
  MakerScope maker;
  PutParts(0, "zu", {Part(101, "zu", 8)});
  PutTransfers(0, 101, {Transfer(10, "chez")});
  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, 10, "Ort"), 0);
  PutParts(0, "nach", {Part(100, "nach", 8)});
  PutTransfers(0, 100, {Transfer(1, "vers")});

  const auto lemma = Reloaded("nach");
  ASSERT_EQ(lemma->m_Senses.GetSize(), 1);
  CSense& sense = *lemma->GetSense(0);
  EXPECT_EQ(Descriptions(sense), (std::map<std::string, std::string>{{"vers", ""}}));
  ASSERT_EQ(sense.Store("nach"), 0);
  ASSERT_EQ(sense.m_Transfers.GetSize(), 1);
  EXPECT_GT(sense.Transfer(0)->m_TransferPart.number, 1);
  EXPECT_NE(sense.Transfer(0)->m_TransferPart.number, 10);

  const auto other = Reloaded("zu");
  ASSERT_EQ(other->m_Senses.GetSize(), 1);
  EXPECT_EQ(Descriptions(*other->GetSense(0)),
            (std::map<std::string, std::string>{{"chez", "Ort"}}));
  EXPECT_EQ(other->GetSense(0)->Transfer(0)->m_TransferPart.number, 10);
}

// Translations that load as closed-class words (a preposition's frame, target "0") write
// no record of their own, so they keep the source-part number the sense had when it was
// loaded; the noun's store writes its part again under that number.
TEST_F(StoreNumbersTest, ClosedClassTranslationsOfAnOpenClassSenseFollowItsNewPart) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(
      0, 100, {Transfer(500, "sur", "xf(prep(auf))"), Transfer(501, "0"), Transfer(502, "banque")});
  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, 500, "Ort"), 0);
  const std::map<std::string, std::string> expected = {{"sur", "Ort"}, {"0", ""}, {"banque", ""}};
  for (int store = 0; store < 2; ++store) {
    SCOPED_TRACE(store);
    const auto lemma = Reloaded("Bank");
    ASSERT_EQ(lemma->m_Senses.GetSize(), 1);
    CSense& sense = *lemma->GetSense(0);
    ASSERT_EQ(Descriptions(sense), expected);
    const int before = sense.SourcePart(0)->number;
    ASSERT_EQ(sense.Store("Bank"), 0);
    const int now = sense.SourcePart(0)->number;
    ASSERT_EQ(now, before);
    for (int i = 0; i < sense.m_Transfers.GetSize(); ++i)
      EXPECT_EQ(sense.Transfer(i)->m_TransferPart.sourcePartNumber, now);
    const auto again = Reloaded("Bank");
    ASSERT_EQ(again->m_Senses.GetSize(), 1);
    EXPECT_EQ(Descriptions(*again->GetSense(0)), expected);
  }
}

// A closed-class sense without translations of its own shows the first part's: an edit
// made there is stored as the sense's own copy, the other sense's records stay as they are.
TEST_F(StoreNumbersTest, ClosedClassSenseShowingAnotherPartsTranslationsStoresItsOwnCopy) {
  MakerScope maker;
  PutParts(0, "an", {Part(100, "an", 8), Part(101, "an", 8)});
  PutTransfers(0, 100, {Transfer(500, "à")});
  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, 500, "Ort"), 0);
  const std::string stored = TransferText(0, 100);
  {
    const auto lemma = Reloaded("an");
    ASSERT_EQ(lemma->m_Senses.GetSize(), 2);
    CSense& second = *lemma->GetSense(1);
    ASSERT_EQ(second.SourcePart(0)->number, 101);
    ASSERT_EQ(second.m_Transfers.GetSize(), 1);
    second.Transfer(0)->m_pWord->m_Description = "Zeit";
    ASSERT_EQ(second.Store("an"), 0);
  }
  EXPECT_EQ(TransferText(0, 100), stored);
  std::string description(LEX_MAX_DESCRIPTION, '\0');
  ASSERT_EQ(DictGetTransferDescription(handle_, 0, 500, description.data()), 0);
  EXPECT_STREQ(description.c_str(), "Ort");

  const auto again = Reloaded("an");
  ASSERT_EQ(again->m_Senses.GetSize(), 2);
  const std::map<std::string, std::string> first = {{"à", "Ort"}};
  const std::map<std::string, std::string> second = {{"à", "Zeit"}};
  EXPECT_EQ(Descriptions(*again->GetSense(0)), first);
  EXPECT_EQ(Descriptions(*again->GetSense(1)), second);
  EXPECT_NE(TransferText(0, again->GetSense(1)->SourcePart(0)->number), "");
}

// Every number of one kind the loaded entry shows (source parts, or translations): each
// is its own, so a number given twice shows here.
std::vector<int> NumbersShown(const CLemma& lemma, bool translations) {
  std::vector<int> numbers;
  for (int i = 0; i < lemma.m_Senses.GetSize(); ++i) {
    const CSense& sense = *lemma.GetSense(i);
    if (!translations) {
      for (int p = 0; p < sense.m_SourceParts.GetSize(); ++p)
        numbers.push_back(sense.SourcePart(p)->number);
    } else {
      for (int t = 0; t < sense.m_Transfers.GetSize(); ++t)
        numbers.push_back(sense.Transfer(t)->m_TransferPart.number);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

// The editor, the importer and the merge try a failed store again inside the same
// transaction with the same model: wherever the write failed, the second store leaves the
// entry whole.
TEST_F(StoreNumbersTest, AStoreTriedAgainAfterAFailedWriteLeavesTheEntryWhole) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0"), Part(101, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100, {Transfer(500, "sur", "xf(prep(auf))"), Transfer(502, "banque")});
  PutTransfers(0, 101, {Transfer(510, "banc")});
  ASSERT_EQ(DictUpdateTransferDescription(handle_, 0, 500, "Ort"), 0);
  const std::map<std::string, std::string> first = {{"sur", "Ort"}, {"banque", ""}, {"à", "neu"}};
  const std::map<std::string, std::string> second = {{"banc", ""}};

  bool failed = true;
  for (int passing = 0; failed; ++passing) {
    SCOPED_TRACE(passing);
    ASSERT_LT(passing, 200);
    ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
    {
      const auto lemma = Reloaded("Bank");
      ASSERT_EQ(lemma->m_Senses.GetSize(), 2);
      CSense& sense = *lemma->GetSense(0);
      AddClosedTranslation(sense, "à", "neu");
      lexstore::FailWritesAfterForTesting(passing, 1);
      failed = sense.Store("Bank") != 0;
      lexstore::FailNextWritesForTesting(0);
      if (failed) {
        EXPECT_EQ(sense.Store("Bank"), 0);
      }
    }
    const auto again = Reloaded("Bank");
    ASSERT_EQ(again->m_Senses.GetSize(), 2);
    // The senses come in the order of their part numbers, which the store renews.
    const bool renewedLast = Descriptions(*again->GetSense(1)) == first;
    EXPECT_EQ(Descriptions(*again->GetSense(renewedLast ? 1 : 0)), first);
    EXPECT_EQ(Descriptions(*again->GetSense(renewedLast ? 0 : 1)), second);
    for (const bool translations : {false, true}) {
      const std::vector<int> numbers = NumbersShown(*again, translations);
      EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end())
          << testing::PrintToString(numbers);
    }
    ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);
  }
}

// A sense moved from another dictionary forgets its numbers: the store gives each of its
// parts one number, whether the word writes its parts (a noun) or stores them as read
// (a preposition), and the sense is found again with its translations.
TEST_F(StoreNumbersTest, ASenseThatForgotItsNumbersTakesOneNumberPerPart) {
  MakerScope maker;
  struct Case {
    const char* headword;
    int type;
    const char* target;
  };
  for (const Case& c : {Case{"Bank", 3, "banque"}, Case{"nach", 8, "vers"}}) {
    SCOPED_TRACE(c.headword);
    ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
    PutParts(0, c.headword, {Part(100, c.headword, c.type, "", "2|f|0")});
    PutTransfers(0, 100, {Transfer(500, c.target)});
    const auto lemma = Reloaded(c.headword);
    ASSERT_EQ(lemma->m_Senses.GetSize(), 1);
    CSense& sense = *lemma->GetSense(0);
    // As the move does: the parts stay in this dictionary under their old numbers.
    for (int i = 0; i < sense.m_SourceParts.GetSize(); ++i) sense.SourcePart(i)->number = 0;
    for (int i = 0; i < sense.m_Transfers.GetSize(); ++i) {
      sense.Transfer(i)->m_TransferPart.number = 0;
      sense.Transfer(i)->m_TransferPart.sourcePartNumber = 0;
    }
    SystemStruct before;
    ASSERT_EQ(DictGetSystemStructEx(handle_, 0, before.ints), 0);
    ASSERT_EQ(sense.Store(c.headword), 0);
    SystemStruct after;
    ASSERT_EQ(DictGetSystemStructEx(handle_, 0, after.ints), 0);
    EXPECT_EQ(after.ints[kSystemNextSourcePart] - before.ints[kSystemNextSourcePart],
              sense.m_SourceParts.GetSize());

    const auto again = Reloaded(c.headword);
    ASSERT_EQ(again->m_Senses.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
      const std::map<std::string, std::string> expected = {{c.target, ""}};
      EXPECT_EQ(Descriptions(*again->GetSense(i)), expected);
    }
    const std::vector<int> numbers = NumbersShown(*again, false);
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
    ASSERT_EQ(DictAbortTransaction(handle_, 0), 0);
  }
}

}  // namespace
}  // namespace entrytest

// How often a store writes the rows of a sense, counted by the engine's write hook: the
// headword's index and the parts of the
// sense's key are written once for each store, whatever the store changed, and end as the
// delete-then-write of the sense leaves them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lexicon/entries/lemma.h"
#include "tests/lexicon/entries/entrytestsupport.h"
#include "tests/support/engine_writes.h"

namespace entrytest {
namespace {

// Counts the inserts, updates and deletes of the rows of the index and of the source parts.
class WriteCounter {
 public:
  explicit WriteCounter(const std::string&) {}

  void Reset() { writes_.Reset(); }
  std::map<std::string, int> Counts() const {
    std::map<std::string, int> counts;
    const auto add = [&](const char* what, int n) {
      if (n > 0) counts[what] += n;
    };
    // A stored headword's row is rewritten in place.
    add("index written", writes_.Count("lemma", "insert") + writes_.Count("lemma", "update"));
    add("index deleted", writes_.Count("lemma", "delete"));
    add("parts written", writes_.Count("source", "insert"));
    add("parts deleted", writes_.Count("source", "delete"));
    return counts;
  }

 private:
  testsupport::EngineWrites writes_;
};

using Counts = std::map<std::string, int>;

using StoreWritesTest = EntryTest;

TEST_F(StoreWritesTest, AStoreWritesTheIndexAndTheKeyOnce) {
  MakerScope maker;
  PutParts(0, "Bank", {Part(100, "Bank", 3, "", "2|f|0")});
  PutTransfers(0, 100, {Transfer(500, "banque"), Transfer(501, "machine", "mt")});
  PutParts(0, "Haus", {Part(200, "Haus", 3, "", "2|n|0"), Part(201, "Haus", 3, "", "2|n|0")});
  PutTransfers(0, 200, {Transfer(600, "maison")});
  PutTransfers(0, 201, {Transfer(601, "logis")});
  WriteCounter counter(temp_.Native("user.lxd"));

  struct Case {
    const char* name;
    const char* headword;
    int sense;
    const char* added;  // a translation added before the store, or none
    std::vector<std::string> targets;
  };
  const Case cases[] = {
      // The only sense of its headword: a deletion would leave no index and no key.
      {"a translation added", "Bank", 0, "banc", {"banque", "banc"}},
      {"stored unchanged", "Bank", 0, nullptr, {"banque", "banc"}},
      // One sense of two under one key.
      {"one sense of two", "Haus", 0, "foyer", {"maison", "foyer"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int loaded = -1;
    const auto lemma = Loaded(c.headword, &loaded);
    EXPECT_EQ(loaded, 0);
    CSense* sense = lemma->GetSense(c.sense);
    ASSERT_NE(sense, nullptr);
    if (c.added != nullptr) sense->AddTransfer(4, 1, c.added);
    counter.Reset();
    ASSERT_EQ(sense->Store(c.headword), 0);
    EXPECT_EQ(counter.Counts(), (Counts{{"index written", 1}, {"parts written", 1}}));
    int reloaded = -1;
    const auto stored = Loaded(c.headword, &reloaded);
    EXPECT_EQ(reloaded, 0);
    bool found = false;
    for (int i = 0; i < stored->m_Senses.GetSize(); ++i)
      found = found || Targets(*stored->GetSense(i)) == c.targets;
    EXPECT_TRUE(found);
  }
  // The record the user never saw stays, and the other sense of Haus keeps its place.
  EXPECT_NE(TransferText(0, 100).find("machine"), std::string::npos);
  EXPECT_EQ(Index(0, "Haus"), LemmaIndexEntry("Haus", 201) + R + LemmaIndexEntry("Haus", 200));
}

TEST_F(StoreWritesTest, DeletingASenseWritesWhatItLeavesOnce) {
  MakerScope maker;
  PutParts(0, "Haus", {Part(200, "Haus", 3, "", "2|n|0"), Part(201, "Haus", 3, "", "2|n|0")});
  PutTransfers(0, 200, {Transfer(600, "maison")});
  PutTransfers(0, 201, {Transfer(601, "logis")});
  WriteCounter counter(temp_.Native("user.lxd"));
  int loaded = -1;
  const auto lemma = Loaded("Haus", &loaded);
  EXPECT_EQ(loaded, 0);
  ASSERT_EQ(lemma->m_Senses.GetSize(), 2);
  ASSERT_EQ(lemma->DeleteSense(0), 0);
  EXPECT_EQ(counter.Counts(), (Counts{{"index written", 1}, {"parts written", 1}}));
  counter.Reset();
  ASSERT_EQ(lemma->DeleteSense(0), 0);
  EXPECT_EQ(counter.Counts(), (Counts{{"index deleted", 1}, {"parts deleted", 1}}));
  EXPECT_EQ(Index(0, "Haus"), "");
  EXPECT_EQ(SourceText(0, "Haus"), "");
}

}  // namespace
}  // namespace entrytest

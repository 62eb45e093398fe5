/*
 * Checks the pointer collections: which calls delete elements, how each lookup compares, and where
 * a sorted insert lands. Probe elements log their key in a vector when they are deleted, so a test
 * can tell FreeAll, which deletes, from the destructor, which merely lets go. ByKey supplies the
 * order by overriding Compare, and NoDuplicates builds on it. Lists that hold stack objects are
 * emptied with RemoveAll, lists filled with new by FreeAll.
 */
#include "lexicon/records/collections.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// An element that reports its deletion and carries a sort key.
class Probe : public CObject {
 public:
  // A null vector means the deletion goes unreported, which suits probes on the stack. A given
  // vector must outlive the probe, so the tests declare it first.
  Probe(int key, std::vector<int>* deleted) : key_(key), deleted_(deleted) {}
  ~Probe() override {
    if (deleted_ != nullptr) deleted_->push_back(key_);
  }
  int key() const { return key_; }

 private:
  int key_;
  std::vector<int>* deleted_;
};

class ByKey : public CSortedCollection {
 public:
  // Only the sign matters to the order: 30 against 50 gives -20, so 30 goes first. The casts hold
  // only while every element is a Probe, and the subtraction only while the keys are small enough
  // not to overflow.
  int Compare(CObject* a, CObject* b) override {
    return static_cast<Probe*>(a)->key() - static_cast<Probe*>(b)->key();
  }
};

class NoDuplicates : public ByKey {
 public:
  NoDuplicates() { AllowDuplicates = 0; }
};

// Casts and dereferences each element without a null check, so it suits only lists of Probes
// without gaps.
std::vector<int> Keys(const CCollection& c) {
  std::vector<int> keys;
  for (int i = 0; i < c.GetSize(); ++i) keys.push_back(static_cast<Probe*>(c.GetAt(i))->key());
  return keys;
}

TEST(CCollection, FreeAllDeletesInIndexOrderSkippingNullsAndEmpties) {
  std::vector<int> deleted;
  CCollection c;
  c.Add(new Probe(3, &deleted));
  c.Add(nullptr);
  c.Add(new Probe(1, &deleted));
  c.FreeAll();
  EXPECT_EQ(deleted, (std::vector<int>{3, 1}));
  EXPECT_EQ(c.GetSize(), 0);
}

TEST(CCollection, DestructorLeavesElementsToTheirOwner) {
  std::vector<int> deleted;
  auto probe = std::make_unique<Probe>(7, &deleted);
  {
    // The inner scope ends the collection while the probe and the vector still live, so a deletion
    // by the destructor would show up in the vector.
    CCollection c;
    c.Add(probe.get());
  }
  EXPECT_TRUE(deleted.empty());
}

TEST(CCollection, BaseIndexOfFindsNothingAndLeavesIndex) {
  Probe p(1, nullptr);
  CCollection c;
  c.Add(&p);
  // 42 is a marker: finding it unchanged shows that the failed lookup did not write to index.
  int index = 42;
  EXPECT_EQ(c.IndexOf(&p, index), 0);
  EXPECT_EQ(index, 42);
  c.RemoveAll();
}

TEST(CCollection, GetItemIndexComparesPointersNotContents) {
  // Equal keys make the three probes alike in content, so only their addresses can tell them
  // apart. The list holds a at 0 and at 2, and the first place is the answer.
  Probe a(1, nullptr), b(1, nullptr), c(1, nullptr);
  CCollection list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  EXPECT_EQ(list.GetItemIndex(&a), 0);
  EXPECT_EQ(list.GetItemIndex(&b), 1);
  EXPECT_EQ(list.GetItemIndex(&c), -1);
  list.RemoveAll();
}

TEST(CCollection, FindsAndRemovesTextsIgnoringCase) {
  CCollection c;
  // The empty text stands first so that a search for "" would have something to find at 0 if empty
  // texts could match.
  c.Add(new CStringElement(""));
  c.Add(new CStringElement("Mensch"));
  c.Add(new CStringElement("\xC4rger"));  // capital A umlaut
  EXPECT_EQ(c.FindFirstStringIndex("mensch"), 1);
  EXPECT_EQ(c.FindFirstStringIndex("\xE4rger"), 2);  // code-page aware
  EXPECT_EQ(c.FindFirstStringIndex(""), -1);         // empty never matches
  EXPECT_EQ(c.FindFirstStringIndex("Tier"), -1);
  c.removeObject("MENSCH");
  EXPECT_EQ(c.GetSize(), 2);
  EXPECT_EQ(c.FindFirstStringIndex("mensch"), -1);
  c.removeObject("Tier");  // nothing happens
  EXPECT_EQ(c.GetSize(), 2);
  c.FreeAll();
  EXPECT_EQ(CCollection().FindFirstStringIndex("x"), -1);
}

TEST(CSortedCollection, BaseCompareAppendsEveryElement) {
  Probe a(5, nullptr), b(1, nullptr), c(3, nullptr);
  CSortedCollection list;
  EXPECT_EQ(list.SortedInsert(&a), 0);
  EXPECT_EQ(list.SortedInsert(&b), 1);
  EXPECT_EQ(list.SortedInsert(&c), 2);
  int index = -1;
  // Although a is in the list, the base Compare never reports a match. The index then holds the
  // place for an insert, here 3, one past the last element.
  EXPECT_EQ(list.IndexOf(&a, index), 0);
  EXPECT_EQ(index, 3);
  list.RemoveAll();
}

TEST(CSortedCollection, KeepsOrderAndReportsInsertPositions) {
  std::vector<int> deleted;
  ByKey list;
  EXPECT_EQ(list.SortedInsert(new Probe(50, &deleted)), 0);  // empty: at 0
  // With 50 already in, these make eleven keys in steps of ten, so each key ends up at index key /
  // 10.
  const int keys[] = {10, 90, 30, 70, 20, 60, 80, 40, 0, 100};
  for (const int key : keys) list.SortedInsert(new Probe(key, &deleted));
  EXPECT_EQ(Keys(list), (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));

  // 65 belongs between 60 at index 6 and 70 at index 7, so the answer is 0 for absent and the
  // index is 7, where an insert would go.
  Probe probe(65, nullptr);
  int index = -1;
  EXPECT_EQ(list.IndexOf(&probe, index), 0);
  EXPECT_EQ(index, 7);
  Probe present(30, nullptr);
  EXPECT_EQ(list.IndexOf(&present, index), 1);
  EXPECT_EQ(index, 3);
  Probe smallest(-5, nullptr);
  EXPECT_EQ(list.IndexOf(&smallest, index), 0);
  EXPECT_EQ(index, 0);
  Probe largest(500, nullptr);
  EXPECT_EQ(list.IndexOf(&largest, index), 0);
  EXPECT_EQ(index, 11);
  list.FreeAll();
  EXPECT_EQ(deleted.size(), 11u);
}

TEST(CSortedCollection, RefusesDuplicatesWhenForbidden) {
  std::vector<int> deleted;
  NoDuplicates list;
  list.SortedInsert(new Probe(1, &deleted));
  list.SortedInsert(new Probe(2, &deleted));
  // The unique_ptr keeps ownership because the insert is refused. Had the list taken the twin,
  // FreeAll and the unique_ptr would both delete it.
  auto twin = std::make_unique<Probe>(2, &deleted);
  EXPECT_EQ(list.SortedInsert(twin.get()), -1);
  EXPECT_EQ(Keys(list), (std::vector<int>{1, 2}));
  list.FreeAll();
  EXPECT_EQ(deleted.size(), 2u);  // the rejected one stays with the caller

  ByKey duplicates;  // the default allows them
  duplicates.SortedInsert(new Probe(2, &deleted));
  EXPECT_GE(duplicates.SortedInsert(new Probe(2, &deleted)), 0);
  EXPECT_EQ(duplicates.GetSize(), 2);
  duplicates.FreeAll();
}

CStringCollection Strings(std::initializer_list<const char*> texts) {
  CStringCollection c;
  for (const char* t : texts) c.Add(t);
  return c;
}

TEST(CStringCollection, EqualityAnswersZeroForEqualCollections) {
  struct Case {
    std::initializer_list<const char*> a;
    std::initializer_list<const char*> b;
    int equal;
    int notEqual;
  };
  // Zero from == means equal, -1 a different size, and 1 the same size with a string not found; !=
  // gives 1 for equal and 0 otherwise. Neither works as a plain truth test. In the last row both
  // "x" are found in the other side, whose "y" is never looked for, so the answer is 0.
  const Case cases[] = {
      {{}, {}, 0, 1},
      {{"x"}, {"x", "y"}, -1, 0},
      {{"x", "y"}, {"y", "x"}, 0, 1},
      {{"x", "y"}, {"x", "z"}, 1, 0},
      {{"X"}, {"x"}, 1, 0},            // case matters
      {{"x", "x"}, {"x", "y"}, 0, 1},  // only this side's strings are looked for
  };
  for (const Case& c : cases) {
    const CStringCollection a = Strings(c.a);
    const CStringCollection b = Strings(c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(a != b, c.notEqual);
  }
}

TEST(CStringCollection, LooksUpTextsCaseSensitively) {
  // "Beta" stands before "beta", so a lookup that ignored case would answer 1 for "beta" instead
  // of 2.
  CStringCollection c = Strings({"alpha", "Beta", "beta"});
  EXPECT_EQ(c.GetItemIndex("beta"), 2);
  EXPECT_EQ(c.GetItemIndex("Beta"), 1);
  EXPECT_EQ(c.GetItemIndex("gamma"), -1);
  EXPECT_EQ(c.GetItemIndex(nullptr), -1);
  int index = 9;
  // IndexOf reports nothing even for "alpha", which is at 0, and leaves the marker 9; GetItemIndex
  // is the lookup that works on texts here.
  EXPECT_EQ(c.IndexOf("alpha", index), 0);
  EXPECT_EQ(index, 9);
}

}  // namespace

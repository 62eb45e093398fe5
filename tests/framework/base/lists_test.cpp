/*
 * Checks the list classes and the growing memory stream, with most attention to who frees an item
 * and when. Small key objects write their address into a shared vector as they are destroyed, so a
 * test can tell which items a list has freed. The sorted lists get their order from an overridden
 * Compare, and the Duplicates rule decides both what happens to an equal key and which of several
 * equal items a search finds.
 */
#include "framework/base/lists.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "framework/base/granularmemorystream.h"
#include "platform/rtl/exceptions.h"

namespace {

// An object with a key that records when it is freed.
class Keyed : public TObject {
 public:
  // The vector is optional and must outlive the object, because the destructor writes to it.
  Keyed(int key, std::vector<const Keyed*>* freed = nullptr) : key(key), freed_(freed) {}
  ~Keyed() override {
    // Only the address is kept. It may be compared later but not followed, as the object is gone.
    if (freed_ != nullptr) freed_->push_back(this);
  }
  const int key;

 private:
  std::vector<const Keyed*>* freed_;
};

class KeyedList : public TSortedObjectList {
 public:
  int Compare(const void* Key, const void* Item) const override {
    const int a = static_cast<const Keyed*>(Key)->key;
    const int b = static_cast<const Keyed*>(Item)->key;
    // Gives -1, 0 or 1 without a subtraction, which could overflow for keys far apart.
    return (a > b) - (a < b);
  }
  Keyed* At(int i) const { return static_cast<Keyed*>(Get(i)); }
};

// Integers stored as pointers, compared by value; owns nothing.
class IntList : public TSortedList {
 public:
  int Compare(const void* Key, const void* Item) const override {
    const auto a = reinterpret_cast<intptr_t>(Key);
    const auto b = reinterpret_cast<intptr_t>(Item);
    return (a > b) - (a < b);
  }
};

// The number itself becomes the pointer value, which must never be followed.
void* I(intptr_t v) { return reinterpret_cast<void*>(v); }

TEST(SortedList, FindOnEmptyListGivesFalseAtZero) {
  IntList list;
  int index = -1;
  EXPECT_FALSE(list.Find(I(5), index));
  EXPECT_EQ(index, 0);
}

TEST(SortedList, FindGivesInsertionPlaceWhenMissing) {
  IntList list;
  for (intptr_t v : {30, 10, 20}) list.Add(I(v));
  struct Case {
    intptr_t key;
    bool found;
    int index;
  };
  // For a missing key the index tells where it would go: 15 belongs between 10 and 30, so 1, and
  // 35 belongs behind the last item, so 3, which equals the count.
  for (const Case& c : {Case{5, false, 0}, Case{10, true, 0}, Case{15, false, 1}, Case{30, true, 2},
                        Case{35, false, 3}}) {
    int index = -1;
    EXPECT_EQ(list.Find(I(c.key), index), c.found) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
}

TEST(SortedList, SearchGoesLeftOnlyUnderDupAccept) {
  // Five equal items, added while equal keys are accepted; the rule then decides whether
  // the search stops at the first equal item it meets (the middle) or goes on to the first.
  struct Case {
    uint8_t rule;
    int index;
  };
  // The six items have the indexes 0 to 5, so the search first looks at (0 + 5) / 2 = 2 and meets
  // a 5 there. Only dupAccept goes on to the left, as far as index 1.
  for (const Case& c : {Case{dupAccept, 1}, Case{dupIgnore, 2}, Case{dupError, 2}}) {
    IntList list;
    list.Duplicates = dupAccept;
    for (intptr_t v : {1, 5, 5, 5, 5, 5}) list.Add(I(v));
    // Changed only after the items are in, as the other rules would have kept the repeated 5s out.
    list.Duplicates = c.rule;
    int index = -1;
    EXPECT_TRUE(list.Find(I(5), index)) << int(c.rule);
    EXPECT_EQ(index, c.index) << int(c.rule);
  }
}

TEST(SortedObjectList, EqualKeysUnderEachDuplicatesRule) {
  struct Case {
    uint8_t rule;
    bool raises;
    int addResult;  // index answered for the equal key
    int countAfter;
  };
  for (const Case& c :
       {Case{dupIgnore, false, 1, 3}, Case{dupAccept, false, 1, 4}, Case{dupError, true, -1, 3}}) {
    // Declared outside the block so that it can still be read after the list's destructor has
    // filled it.
    std::vector<const Keyed*> freed;
    {
      KeyedList list;
      list.Duplicates = c.rule;
      for (int k : {1, 5, 9}) list.Add(new Keyed(k, &freed));
      auto* extra = new Keyed(5, &freed);
      if (c.raises) {
        try {
          list.Add(extra);
          FAIL() << "no error";
        } catch (const EListError& e) {
          EXPECT_STREQ(e.what(), "Duplicate Entry");
        }
      } else {
        // dupIgnore answers the index of the item already there, dupAccept the place where the new
        // one went in; here both are 1.
        EXPECT_EQ(list.Add(extra), c.addResult);
      }
      EXPECT_EQ(list.Count(), c.countAfter);
      EXPECT_TRUE(freed.empty()) << "a rejected item is not freed";
      if (c.rule != dupAccept) delete extra;  // still the caller's
      // Drops the entry of the deleted extra, so the count after the block covers only what the
      // list freed.
      freed.clear();
    }
    EXPECT_EQ(static_cast<int>(freed.size()), c.countAfter) << "the owner frees its items";
  }
}

TEST(SortedObjectList, DupAcceptPutsNewItemsFirstAndFindsTheFirst) {
  KeyedList list;
  list.Duplicates = dupAccept;
  list.Add(new Keyed(1));
  auto* a = new Keyed(5);
  auto* b = new Keyed(5);
  auto* c = new Keyed(5);
  list.Add(a);
  list.Add(b);
  list.Add(c);
  list.Add(new Keyed(7));
  // Each new equal item goes in front of the earlier ones, so they stand in reverse order of
  // adding.
  EXPECT_EQ(list.At(1), c);
  EXPECT_EQ(list.At(2), b);
  EXPECT_EQ(list.At(3), a);
  int index = -1;
  // Serves only for comparison and never enters the list, so it can live on the stack.
  const Keyed probe(5);
  EXPECT_TRUE(list.FindKey(&probe, index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list.IndexOf(a), 1);  // by key: the first equal item
}

TEST(SortedObjectList, RemoveUnderDupAcceptRemovesThatVeryObject) {
  std::vector<const Keyed*> freed;
  KeyedList list;
  list.Duplicates = dupAccept;
  auto* a = new Keyed(5, &freed);
  auto* b = new Keyed(5, &freed);
  list.Add(a);
  list.Add(b);  // b goes first
  // The key search leads to b at index 0, yet the object asked for stands at 1, and that is the
  // one removed and freed.
  EXPECT_EQ(list.Remove(a), 1);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0], a);
  EXPECT_EQ(list.At(0), b);
  Keyed stranger(5);
  EXPECT_EQ(list.Remove(&stranger), -1) << "an equal key that is not in the list removes nothing";
  EXPECT_EQ(list.Count(), 1);
}

TEST(ObjectList, DeleteFreesOnlyWhenOwning) {
  std::vector<const Keyed*> freed;
  TObjectList owning;
  auto* a = new Keyed(1, &freed);
  owning.Add(a);
  owning.Delete(0);
  EXPECT_EQ(freed.size(), 1u);
  EXPECT_THROW(owning.Delete(0), EListError);

  TObjectList borrowing;
  // The item added below lives on the stack, so the list must not free it.
  borrowing.OwnsObjects = 0;
  Keyed b(2, &freed);
  borrowing.Add(&b);
  EXPECT_EQ(borrowing.Remove(&b), 0);
  EXPECT_EQ(freed.size(), 1u);
}

// A descendant that frees records of its own, as the page cache does.
class RecordList : public TObjectList {
 public:
  explicit RecordList(int& freed) : freed_(freed) {}
  // The records must be freed here. Once the base destructor runs, a virtual call no longer
  // reaches this class's FreeObject, and the base version would treat the plain integers as
  // objects.
  ~RecordList() override { Clear(); }
  void FreeObject(void* Item) override {
    ++freed_;
    delete static_cast<int*>(Item);
  }

 private:
  int& freed_;
};

TEST(ObjectList, DescendantFreeObjectRunsForClearDeleteAndDestruction) {
  int freed = 0;
  {
    RecordList list(freed);
    for (int i = 0; i < 4; ++i) list.Add(new int(i));
    list.Delete(0);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(*static_cast<int*>(list.First()), 1);
    list.Clear();
    // One freed by Delete and three by Clear; the item added afterwards is the fifth, freed by the
    // destructor.
    EXPECT_EQ(freed, 4);
    EXPECT_EQ(list.Count(), 0);
    list.Add(new int(9));
  }
  EXPECT_EQ(freed, 5);
}

TEST(SortedIDList, FarApartIdsKeepTheirOrder) {
  TSortedIDList ids;
  // INT_MIN and INT_MAX side by side would end up in the wrong order if the comparison subtracted
  // one from the other in 32 bits.
  for (int32_t id : {0, INT_MAX, INT_MIN, -1, 1, INT_MAX, 7}) ids.AddID(id);
  ASSERT_EQ(ids.Count(), 6);  // the second INT_MAX is ignored
  const std::vector<int32_t> expected = {INT_MIN, -1, 0, 1, 7, INT_MAX};
  for (int i = 0; i < ids.Count(); ++i) EXPECT_EQ(ids.IDs(i), expected[static_cast<size_t>(i)]);
  EXPECT_TRUE(ids.Contains(INT_MIN));
  EXPECT_TRUE(ids.Contains(INT_MAX));
  EXPECT_FALSE(ids.Contains(2));
  EXPECT_EQ(ids.OwnsObjects, 0);
  ids.Delete(0);  // frees nothing (would crash on a non-object)
  EXPECT_EQ(ids.Count(), 5);
}

TEST(StringObjectList, ClearAndDeleteFreeAttachedObjectsSkippingNil) {
  std::vector<const Keyed*> freed;
  {
    TStringObjectList list;
    list.AddObject("a", new Keyed(1, &freed));
    list.AddObject("b", nullptr);
    auto* c = new Keyed(3, &freed);
    list.AddObject("c", c);
    list.AddObject("d", new Keyed(4, &freed));
    list.Delete(2);
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0], c);
    list.Clear();
    // Clear frees the two objects that remain after the deletion and passes over the empty entry:
    // 1 + 2 = 3.
    EXPECT_EQ(freed.size(), 3u);
    EXPECT_EQ(list.Count(), 0);
    list.AddObject("e", new Keyed(5, &freed));
  }
  EXPECT_EQ(freed.size(), 4u);

  TStringObjectList borrowing;
  borrowing.OwnsObjects = 0;
  Keyed kept(9, &freed);
  borrowing.AddObject("k", &kept);
  borrowing.Clear();
  EXPECT_EQ(freed.size(), 4u);
}

TEST(StringObjectList, SortedListRefusingDuplicatesLeavesTheRejectedObjectToTheCaller) {
  // The comment list of the framework globals: sorted, case-insensitive, no duplicates.
  std::vector<const Keyed*> freed;
  {
    TStringObjectList list;
    list.SetSorted(true);
    list.SetDuplicates(dupError);
    list.AddObject("beta", new Keyed(2, &freed));
    list.AddObject("Alpha", new Keyed(1, &freed));
    // The unique_ptr remains the owner, because a refused object is not taken over. It is freed
    // only at the end of the block, after the count below has been checked.
    auto rejected = std::make_unique<Keyed>(3, &freed);
    EXPECT_THROW(list.AddObject("ALPHA", rejected.get()), EStringListError);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], "Alpha");
    list.Clear();
    EXPECT_EQ(freed.size(), 2u) << "only the two objects in the list are freed";
  }
}

TEST(GranularMemoryStream, SetGranularityClampsAndRoundsUp) {
  struct Case {
    int32_t in, out;
  };
  // Values are rounded up to a power of two and held between 4096 and 8388608: 8193 becomes 16384,
  // not 12288, and 10000000 is cut to the upper limit.
  for (const Case& c :
       {Case{1, 4096}, Case{4096, 4096}, Case{5000, 8192}, Case{8192, 8192}, Case{8193, 16384},
        Case{1 << 20, 1 << 20}, Case{10000000, 8388608}, Case{-5, 4096}}) {
    TGranularMemoryStream s;
    s.SetGranularity(c.in);
    EXPECT_EQ(s.Granularity(), c.out) << c.in;
  }
}

TEST(GranularMemoryStream, CapacityGrowsInGranularitySteps) {
  TGranularMemoryStream s;
  EXPECT_EQ(s.Granularity(), 8192);
  s.WriteBuffer("x", 1);
  EXPECT_EQ(s.Capacity(), 8192);
  s.SetGranularity(65536);
  std::vector<char> block(70000, 'y');
  s.WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
  // The 70001 bytes need two steps of the new granularity: 2 * 65536 = 131072.
  EXPECT_EQ(s.Capacity(), 131072);
  EXPECT_EQ(s.Size(), 70001);
  EXPECT_EQ(static_cast<const char*>(s.Memory())[70000], 'y');
  // Exactly the current size is not rounded up.
  s.SetCapacity(s.Size());
  EXPECT_EQ(s.Capacity(), 70001);
  s.Clear();
  EXPECT_EQ(s.Capacity(), 0);
}

}  // namespace

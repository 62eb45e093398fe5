/*
 * Checks pointer lists, narrow and wide string lists, component ownership and assignment between
 * classes. The string list tests follow text from adding or parsing, through the sorted order and
 * the duplicate rule, to the text or bytes that come out again. The component test follows
 * ownership instead: the constructor enters a component in its owner, and the destructor of either
 * side ends that tie. Each test builds its own objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/list.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"
#include "tests/support/expect_error.h"

namespace {

// Makes distinct markers out of small numbers. They are only compared, never dereferenced.
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }

TEST(List, IndexErrorsNameTheIndex) {
  TList list;
  list.Add(P(1));
  EXPECT_EQ(testsupport::ErrorMessage<EListError>([&] { list.Get(3); }),
            "List index out of bounds (3)");
  // With one item, Delete takes index 0 only, while Insert takes 0 and 1; an insert at 2 would
  // leave a gap.
  EXPECT_THROW(list.Delete(-1), EListError);
  EXPECT_THROW(list.Insert(2, P(2)), EListError);
  list.Insert(1, P(2));  // Count is a valid insertion place
  EXPECT_EQ(list.Last(), P(2));
}

TEST(List, RemoveExtractMovePack) {
  TList list;
  for (intptr_t i = 1; i <= 4; ++i) list.Add(P(i));
  // Remove gives the index the item had: 3 sits at index 2 of 1 2 3 4, which leaves 1 2 4. An
  // absent item gives -1.
  EXPECT_EQ(list.Remove(P(3)), 2);
  EXPECT_EQ(list.Remove(P(9)), -1);
  // The item is taken out first and then placed at index 2 of what remains.
  list.Move(0, 2);  // 2 4 1
  EXPECT_EQ(list[0], P(2));
  EXPECT_EQ(list[2], P(1));
  // The null still counts as an item, so the list holds three until Pack drops it and leaves 2 1.
  list.Put(1, nullptr);
  list.Pack();
  EXPECT_EQ(list.Count(), 2);
}

TEST(StringList, SortedDuplicateRules) {
  struct Case {
    TDuplicates rule;
    int countAfter;
    bool raises;
  };
  // The order ignores case, so "ALPHA" equals "Alpha" at index 0. Ignoring returns the index of
  // the item already there, accepting inserts before it; both give 0, and only the count tells
  // them apart.
  for (const Case& c :
       {Case{dupIgnore, 2, false}, Case{dupAccept, 3, false}, Case{dupError, 2, true}}) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(c.rule);
    list.Add("beta");
    list.Add("Alpha");
    if (c.raises) {
      EXPECT_THROW(list.Add("ALPHA"), EStringListError);
    } else {
      EXPECT_EQ(list.Add("ALPHA"), 0);
    }
    EXPECT_EQ(list.Count(), c.countAfter) << int(c.rule);
    EXPECT_EQ(list[list.Count() - 1], "beta");
  }
}

TEST(StringList, DupAcceptFindsFirstOfEqualStrings) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  // An equal string goes in before its equals: a b, then a B b, then a b B b, and "c" at the end.
  for (const char* s : {"a", "b", "B", "b", "c"}) list.Add(s);
  int index = -1;
  EXPECT_TRUE(list.Find("b", index));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(list[1], "b");  // the latest "b" went before the earlier ones
  // On a miss the index is the place where the string would go: "bb" belongs after the three equal
  // ones and before "c", at 4.
  EXPECT_FALSE(list.Find("bb", index));
  EXPECT_EQ(index, 4);
  // A place chosen by the caller could break the order, so a sorted list refuses Insert.
  EXPECT_THROW(list.Insert(0, "x"), EStringListError);
}

TEST(StringList, CaseInsensitiveIncludesWindows1252Letters) {
  TStringList list;
  list.Add("\xC4rger");  // Ärger
  EXPECT_EQ(list.IndexOf("\xE4RGER"), 0);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("\xE4RGER"), -1);
}

TEST(StringList, CommaTextRoundTrip) {
  struct Case {
    const char* text;
    std::vector<std::string> items;
    const char* back;
  };
  const Case cases[] = {
      {"a,b c", {"a", "b", "c"}, "a,b,c"},
      {"\"x y\",\"say \"\"hi\"\"\"", {"x y", "say \"hi\""}, "\"x y\",\"say \"\"hi\"\"\""},
      {"  8 , 2", {"8", "2"}, "8,2"},
      {"a,", {"a", ""}, "a,"},
      {"", {}, ""},
      {"\"\"", {""}, "\"\""},
      {"\"open", {"open"}, "open"},
  };
  // Blanks outside quotes separate like commas, and a comma at the end adds an empty item. Empty
  // text gives no item, but a quoted empty string gives one, so the two must be written back
  // differently. A quote left open runs to the end.
  for (const Case& c : cases) {
    TStringList list;
    list.SetCommaText(c.text);
    ASSERT_EQ(list.Count(), static_cast<int>(c.items.size())) << c.text;
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i], c.items[i]) << c.text;
    EXPECT_EQ(list.CommaText(), c.back) << c.text;
  }
}

TEST(StringList, TextSplitsAtAnyLineBreak) {
  TWideStringList list;
  // The pair \r\n is one break, and the break at the end closes the fourth line without starting a
  // fifth.
  list.SetText(u"one\r\ntwo\nthree\rfour\r\n");
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[3], u"four");
  EXPECT_EQ(list.Text(), u"one\r\ntwo\r\nthree\r\nfour\r\n");
}

TEST(StringList, NameValuePairs) {
  TStringList list;
  list.Add("Key=1");
  list.Add("plain");
  EXPECT_EQ(list.Values("KEY"), "1");
  // An unknown name is appended, here at index 2. An empty value deletes the entry, so below
  // "plain" moves up to index 0, and without a '=' it has no name.
  list.SetValues("other", "2");
  EXPECT_EQ(list.IndexOfName("Other"), 2);
  list.SetValues("key", "");
  EXPECT_EQ(list.IndexOfName("key"), -1);
  EXPECT_EQ(list.Names(0), "");
}

TEST(StringList, WideListSavesUtf16AndLoadsAllEncodings) {
  TWideStringList list;
  list.Add(u"\u65E5\u672C");
  TMemoryStream s;
  list.SaveToStream(s);
  // Two bytes of byte order mark, four for the two characters, four for the \r\n after the line.
  EXPECT_EQ(s.Size(), 2 + 4 + 4);
  s.SetPosition(0);
  TWideStringList back;
  back.LoadFromStream(s);
  EXPECT_EQ(back[0], u"\u65E5\u672C");

  // The mark EF BB BF selects UTF-8. The next stream has no mark and is read as Windows-1252,
  // where 0x80 is the euro sign.
  TStringStream utf8("\xEF\xBB\xBF\xC3\xA9t\xC3\xA9");
  back.LoadFromStream(utf8);
  EXPECT_EQ(back[0], u"\u00E9t\u00E9");
  TStringStream ansi("\x80 5");
  back.LoadFromStream(ansi);
  EXPECT_EQ(back[0], u"\u20AC 5");
}

TEST(StringList, ChangeEventsFollowUpdates) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject*) { ++changes; };
  list.Add("a");
  EXPECT_EQ(changes, 1);
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  // The two adds inside the update are reported here as one change.
  list.EndUpdate();
  EXPECT_EQ(changes, 2);
}

// Counts destructions in a variable of the test, which has to outlive every instance.
class Counted : public TComponent {
 public:
  Counted(TComponent* owner, int& freed) : TComponent(owner), freed_(freed) {}
  ~Counted() override { ++freed_; }

 private:
  int& freed_;
};

TEST(Component, OwnerFreesItsComponentsAndForgetsFreedOnes) {
  int freed = 0;
  {
    TComponent owner(nullptr);
    auto* a = new Counted(&owner, freed);
    new Counted(&owner, freed);
    a->SetName("First");
    EXPECT_EQ(owner.FindComponent("FIRST"), a);
    // The constructor has already given the third component to the owner when SetName throws, so
    // it is not lost. With the first one deleted, two remain, and the owner's end brings the count
    // to 3.
    EXPECT_THROW((new Counted(&owner, freed))->SetName("first"), EInvalidOperation);
    delete a;  // leaves the owner's list
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(owner.ComponentCount(), 2);
  }
  EXPECT_EQ(freed, 3);
}

TEST(Persistent, AssignBetweenUnrelatedClassesRaises) {
  TStringList list;
  TComponent other;
  EXPECT_EQ(testsupport::ErrorMessage<EConvertError>([&] { list.Assign(&other); }),
            "Cannot assign a TComponent to a TStringList");
}

}  // namespace

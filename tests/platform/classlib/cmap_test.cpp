/*
 * Checks the maps from strings or pointers to values: setting, looking up and removing pairs, and
 * walking them by POSITION. GetNextAssoc fills in the key and value at the position and moves it
 * on, to null after the last pair. Contents copies a map into a sorted std::map, so a comparison
 * does not depend on the order of the walk.
 */
#include "platform/classlib/cmap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::map<std::string, std::string> Contents(const CMapStringToString& map) {
  std::map<std::string, std::string> out;
  CString key, value;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    map.GetNextAssoc(pos, key, value);
    // emplace reports false for a key already present, so a repeated pair fails here instead of
    // vanishing in the copy.
    EXPECT_TRUE(out.emplace(key.str(), value.str()).second) << "visited twice: " << key.str();
  }
  return out;
}

TEST(CMap, SetLookupRemove) {
  CMapStringToString map;
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_EQ(map.GetStartPosition(), nullptr);
  map.SetAt("Haus", "house");
  map.SetAt("haus", "other");  // keys are case-sensitive
  map["Baum"] = "tree";
  map.SetAt("Haus", "home");  // replaces
  // Four calls set a value, but the second "Haus" replaces the first.
  EXPECT_EQ(map.GetCount(), 3);
  CString value;
  EXPECT_TRUE(map.Lookup("Haus", value));
  EXPECT_EQ(value, "home");
  EXPECT_FALSE(map.Lookup("Maus", value));
  EXPECT_EQ(value, "home");           // untouched when missing
  EXPECT_TRUE(map["neu"].IsEmpty());  // operator[] adds an empty value
  EXPECT_EQ(map.GetCount(), 4);
  EXPECT_TRUE(map.RemoveKey("neu"));
  EXPECT_FALSE(map.RemoveKey("neu"));
  const std::map<std::string, std::string> want = {
      {"Haus", "home"}, {"haus", "other"}, {"Baum", "tree"}};
  EXPECT_EQ(Contents(map), want);
  map.RemoveAll();
  EXPECT_TRUE(map.IsEmpty());
  EXPECT_TRUE(Contents(map).empty());
}

TEST(CMap, RemovingThePairJustReadKeepsTheWalkValid) {
  CMapStringToString map;
  for (int i = 0; i < 50; ++i) map.SetAt(CString(std::to_string(i)), i % 2 ? "odd" : "even");
  CString key, value;
  for (POSITION pos = map.GetStartPosition(); pos != nullptr;) {
    map.GetNextAssoc(pos, key, value);
    // pos has already moved to the next pair, so removing the one just read does not disturb it.
    // The 25 odd numbers go and 25 even ones stay.
    if (value == "odd") map.RemoveKey(key);
  }
  EXPECT_EQ(map.GetCount(), 25);
  for (const auto& [k, v] : Contents(map)) EXPECT_EQ(v, "even") << k;
}

TEST(CMap, BadPositionsThrow) {
  CMapStringToPtr map;
  CMapStringToPtr other;
  other.SetAt("x", nullptr);
  map.SetAt("a", nullptr);
  CString key;
  void* value = nullptr;
  POSITION pos = nullptr;
  EXPECT_THROW(map.GetNextAssoc(pos, key, value), CInvalidArgException);
  // A valid position, but of another map, so it must be refused as well.
  pos = other.GetStartPosition();
  EXPECT_THROW(map.GetNextAssoc(pos, key, value), CInvalidArgException);
  // The next pair of a walk removed before it is read.
  map.SetAt("b", nullptr);
  pos = map.GetStartPosition();
  // Reads "a" and leaves pos on "b", which the next line removes.
  map.GetNextAssoc(pos, key, value);
  map.RemoveKey("b");
  EXPECT_THROW(map.GetNextAssoc(pos, key, value), CInvalidArgException);
  // A recycled pair joins the walk at its end.
  map.SetAt("c", nullptr);
  std::string keys;
  for (pos = map.GetStartPosition(); pos != nullptr;) {
    map.GetNextAssoc(pos, key, value);
    keys += key.str();
  }
  EXPECT_EQ(keys, "ac");
}

TEST(CMap, PointerAndObjectValuesAreNotOwned) {
  class Item : public CObject {};
  Item item;
  {
    CMapStringToOb objects;
    // item is on the stack, so the map must not delete it when it goes out of scope at the closing
    // brace.
    objects.SetAt("item", &item);
    CObject* found = nullptr;
    EXPECT_TRUE(objects.Lookup("item", found));
    EXPECT_EQ(found, &item);
  }
  CMapPtrToPtr pointers;
  pointers.SetAt(&item, &item);
  void* found = nullptr;
  EXPECT_TRUE(pointers.Lookup(&item, found));
  EXPECT_EQ(found, &item);
}

}  // namespace

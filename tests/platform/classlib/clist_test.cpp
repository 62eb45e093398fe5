/*
 * Checks the linked lists of strings, objects and pointers, above all the rules for a POSITION: it
 * stays valid while other elements come and go, and is refused once its own element is removed or
 * when it belongs to another list. GetNext and GetPrev return the element at the position and move
 * the position on, to null after the last. Forward and Backward use this to write a list as one
 * string.
 */
#include "platform/classlib/clist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Forward(const CStringList& list) {
  std::string out;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) out += list.GetNext(pos).str();
  return out;
}

// Walks by the links towards the head, so a wrong back link shows here even when Forward gives the
// right text.
std::string Backward(const CStringList& list) {
  std::string out;
  for (POSITION pos = list.GetTailPosition(); pos != nullptr;) out += list.GetPrev(pos).str();
  return out;
}

TEST(CList, WalksBothWays) {
  CStringList list;
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(list.GetHeadPosition(), nullptr);
  const POSITION b = list.AddTail("b");
  list.AddTail("c");
  list.AddHead("a");
  list.InsertAfter(b, "B");
  list.InsertBefore(b, "A");
  list.InsertBefore(nullptr, "<");  // null: at the head
  list.InsertAfter(nullptr, ">");   // null: at the tail
  EXPECT_EQ(Forward(list), "<aAbBc>");
  EXPECT_EQ(Backward(list), ">cBbAa<");
  EXPECT_EQ(list.GetCount(), 7);
  EXPECT_EQ(list.GetHead(), "<");
  EXPECT_EQ(list.GetTail(), ">");
  EXPECT_EQ(list.GetAt(b), "b");
  list.SetAt(b, "*");
  EXPECT_EQ(Forward(list), "<aA*Bc>");
}

TEST(CList, RemovalKeepsOtherPositionsValid) {
  CStringList list;
  const POSITION a = list.AddTail("a");
  const POSITION b = list.AddTail("b");
  const POSITION c = list.AddTail("c");
  const POSITION d = list.AddTail("d");
  list.RemoveAt(b);
  EXPECT_EQ(list.GetAt(c), "c");
  POSITION walk = a;
  // Called only to move walk on. With b gone, the step from a has to reach c.
  list.GetNext(walk);
  EXPECT_EQ(walk, c);
  // Taking away both ends leaves c as head and tail at once.
  list.RemoveAt(a);
  list.RemoveAt(d);
  EXPECT_EQ(Forward(list), "c");
  EXPECT_EQ(list.GetHeadPosition(), c);
  EXPECT_EQ(list.GetTailPosition(), c);
  EXPECT_EQ(list.RemoveHead(), "c");
  EXPECT_TRUE(list.IsEmpty());
  // The list has just been emptied, so this also shows that it can be filled again.
  list.AddTail("x");
  list.AddTail("y");
  EXPECT_EQ(list.RemoveTail(), "y");
  EXPECT_EQ(Forward(list), "x");
}

TEST(CList, RemovingWhileWalking) {
  CStringList list;
  for (const char* s : {"keep", "drop", "drop", "keep", "drop"}) list.AddTail(s);
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    // GetNext overwrites pos, so the position to remove is kept. By the time of the removal pos
    // already names the next element, and the walk goes on unharmed.
    const POSITION current = pos;
    if (list.GetNext(pos) == "drop") list.RemoveAt(current);
  }
  EXPECT_EQ(Forward(list), "keepkeep");
}

TEST(CList, BadPositionsAndEmptyListThrow) {
  CStringList list;
  CStringList other;
  EXPECT_THROW(list.GetHead(), CInvalidArgException);
  EXPECT_THROW(list.GetTail(), CInvalidArgException);
  EXPECT_THROW(list.RemoveHead(), CInvalidArgException);
  EXPECT_THROW(list.RemoveTail(), CInvalidArgException);
  // GetNext changes its argument, so it needs a variable and cannot take nullptr directly.
  POSITION none = nullptr;
  EXPECT_THROW(list.GetNext(none), CInvalidArgException);
  EXPECT_THROW(list.GetAt(nullptr), CInvalidArgException);
  EXPECT_THROW(list.RemoveAt(nullptr), CInvalidArgException);

  const POSITION foreign = other.AddTail("o");
  EXPECT_THROW(list.GetAt(foreign), CInvalidArgException);
  EXPECT_THROW(list.RemoveAt(foreign), CInvalidArgException);
  EXPECT_THROW(list.InsertAfter(foreign, "x"), CInvalidArgException);

  const POSITION removed = list.AddTail("r");
  // A second element keeps the list from being empty, so the errors below come from the stale
  // position itself.
  list.AddTail("s");
  list.RemoveAt(removed);
  EXPECT_THROW(list.GetAt(removed), CInvalidArgException);
  EXPECT_THROW(list.RemoveAt(removed), CInvalidArgException);
  EXPECT_THROW(list.Find("s", removed), CInvalidArgException);
  EXPECT_EQ(Forward(list), "s");
  EXPECT_EQ(Forward(other), "o");
}

TEST(CList, FindAndFindIndex) {
  CStringList list;
  for (const char* s : {"a", "b", "a", "c"}) list.AddTail(s);
  const POSITION first = list.Find("a");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, list.GetHeadPosition());
  // The search begins after the given position, not at it, so from index 0 it finds the "a" at
  // index 2.
  const POSITION second = list.Find("a", first);
  EXPECT_EQ(second, list.FindIndex(2));
  EXPECT_EQ(list.Find("a", second), nullptr);
  EXPECT_EQ(list.Find("A"), nullptr);  // case matters
  EXPECT_EQ(list.GetAt(list.FindIndex(3)), "c");
  // An index outside the list gives null, unlike a bad position, which throws.
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(CList, AddingWholeLists) {
  CStringList list;
  CStringList more;
  list.AddTail("m");
  more.AddTail("1");
  more.AddTail("2");
  // The added list keeps its order at the head: the result starts with 12, not 21.
  list.AddHead(&more);
  list.AddTail(&more);
  EXPECT_EQ(Forward(list), "12m12");
  // Only the five elements present at the start may be copied, or the walk would chase its own
  // additions.
  list.AddTail(&list);  // itself
  EXPECT_EQ(Forward(list), "12m1212m12");
  list.RemoveAll();
  EXPECT_TRUE(list.IsEmpty());
  list.AddHead(&list);
  EXPECT_TRUE(list.IsEmpty());
  list.AddTail("again");
  EXPECT_EQ(Backward(list), "again");
}

TEST(CList, ObjectAndPointerLists) {
  class Item : public CObject {};
  Item a, b;
  CObList objects;
  objects.AddTail(&a);
  objects.AddTail(&b);
  EXPECT_EQ(objects.Find(&b), objects.GetTailPosition());
  // The removed pointer is returned and the object stays with the test, which has it on the stack.
  EXPECT_EQ(objects.RemoveHead(), &a);
  CObList more;
  more.AddTail(&objects);  // the list overload, not the element one
  EXPECT_EQ(more.GetCount(), 1);
  CPtrList pointers;
  pointers.AddTail(&a);
  pointers.AddHead(&pointers);
  EXPECT_EQ(pointers.GetCount(), 2);
}

}  // namespace

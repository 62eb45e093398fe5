/*
 * Checks the growing arrays of numbers, objects, strings and pointers. Dump writes a number array
 * as text, so the contents after a step can be compared in one line. The steps of a test build on
 * each other, since each works on what the last one left. Counted keeps its tally in an int owned
 * by the test, which must outlive the instances.
 */
#include "platform/classlib/carray.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/expect_error.h"

namespace {

// Counts live instances, so a test sees whether an array deleted its elements.
class Counted : public CObject {
 public:
  explicit Counted(int* live) : m_live(live) { ++*m_live; }
  ~Counted() override { --*m_live; }

 private:
  int* m_live;
};

std::string Dump(const CDWordArray& a) {
  std::string out;
  for (int i = 0; i < a.GetSize(); ++i)
    out += std::to_string(a[i]) + (i + 1 < a.GetSize() ? "," : "");
  return out;
}

TEST(CArray, GrowsInsertsAndRemoves) {
  CDWordArray a;
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetUpperBound(), -1);
  EXPECT_EQ(a.GetData(), nullptr);
  // Add returns the index of the new element, so value 1 lands at 0.
  for (DWORD v = 1; v <= 5; ++v) EXPECT_EQ(a.Add(v), static_cast<int>(v - 1));
  // A plain 0 would also fit the overload that takes a pointer to an array, hence the explicit
  // type.
  a.InsertAt(0, DWORD{0});
  a.InsertAt(3, 9, 2);
  EXPECT_EQ(Dump(a), "0,1,2,9,9,3,4,5");
  a.RemoveAt(3, 2);
  EXPECT_EQ(Dump(a), "0,1,2,3,4,5");
  // The array has six elements here, so indexes 6 and 7 are the gap and 7 lands at index 8.
  a.InsertAt(8, 7);  // past the end: the gap is filled with zeros
  EXPECT_EQ(Dump(a), "0,1,2,3,4,5,0,0,7");
  a.SetAtGrow(10, 1);
  EXPECT_EQ(a.GetSize(), 11);
  EXPECT_EQ(a[9], 0u);
  // Cuts the array to three elements; 16 is only the step for later growth.
  a.SetSize(3, 16);
  EXPECT_EQ(Dump(a), "0,1,2");
  a.ElementAt(1) = 8;
  a[2] = 6;
  a.SetAt(0, 4);
  EXPECT_EQ(Dump(a), "4,8,6");
  EXPECT_EQ(a.GetData()[1], 8u);
  a.FreeExtra();
  EXPECT_EQ(Dump(a), "4,8,6");
  a.RemoveAll();
  EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArray, ManyAdditionsKeepEveryValue) {
  CDWordArray a;
  a.SetSize(0, 3);
  for (DWORD v = 0; v < 5000; ++v) a.Add(v);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(a[i], static_cast<DWORD>(i));
}

TEST(CArray, IndexOutsideThrowsAndChangesNothing) {
  CDWordArray a;
  a.Add(1);
  a.Add(2);
  EXPECT_THROW(a.GetAt(2), CInvalidArgException);
  EXPECT_THROW(a.GetAt(-1), CInvalidArgException);
  EXPECT_THROW(a.SetAt(2, 5), CInvalidArgException);
  EXPECT_THROW(a.ElementAt(5), CInvalidArgException);
  EXPECT_THROW(a[2], CInvalidArgException);
  // Index 1 is valid, but two elements from there would end past the size of 2.
  EXPECT_THROW(a.RemoveAt(1, 2), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(-1), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(0, -1), CInvalidArgException);
  EXPECT_THROW(a.InsertAt(-1, 3), CInvalidArgException);
  EXPECT_THROW(a.SetAtGrow(-1, 3), CInvalidArgException);
  EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
  EXPECT_THROW(a.InsertAt(0, static_cast<const CDWordArray*>(nullptr)), CInvalidArgException);
  EXPECT_EQ(Dump(a), "1,2");
  // The exception is a std::exception with a readable text, too.
  EXPECT_NE(testsupport::ErrorMessage([&] { a.GetAt(7); }).find("index"), std::string::npos);
}

TEST(CArray, CombiningArraysIncludingItself) {
  CDWordArray a;
  CDWordArray b;
  a.Add(1);
  a.Add(2);
  b.Add(7);
  b.Add(8);
  // Append returns the index of the first element added, which is the old size.
  EXPECT_EQ(a.Append(b), 2);
  EXPECT_EQ(Dump(a), "1,2,7,8");
  a.InsertAt(1, &b);
  EXPECT_EQ(Dump(a), "1,7,8,2,7,8");
  b.Copy(a);
  EXPECT_EQ(Dump(b), "1,7,8,2,7,8");
  b.SetSize(2);
  // The source grows along with the target, so the count has to be fixed beforehand: 1,7 becomes
  // 1,7,1,7.
  b.Append(b);
  EXPECT_EQ(Dump(b), "1,7,1,7");
  b.InsertAt(2, &b);
  EXPECT_EQ(Dump(b), "1,7,1,7,1,7,1,7");
  b.Copy(b);
  EXPECT_EQ(b.GetSize(), 8);
  // An element of the array itself as the value inserted or grown to.
  CDWordArray c;
  c.Add(5);
  // c[0] refers into the storage that the insertion may move or overwrite, so the value has to be
  // secured first.
  c.InsertAt(0, c[0], 3);
  c.SetAtGrow(40, c[0]);
  EXPECT_EQ(c.GetSize(), 41);
  EXPECT_EQ(c[40], 5u);
}

TEST(CArray, ObjectArrayFreesOnlyItsStorage) {
  int live = 0;
  Counted a(&live), b(&live);
  {
    CObArray array;
    array.Add(&a);
    array.Add(&b);
    array.Add(nullptr);
    EXPECT_EQ(array[1], &b);
    array.RemoveAt(0);
    array.RemoveAll();
    // The array still holds a pointer when it is destroyed. Both objects live on the stack and
    // must survive that as well as the removals above.
    array.Add(&a);
  }
  EXPECT_EQ(live, 2);
}

TEST(CArray, StringArrayOwnsItsTexts) {
  CStringArray texts;
  texts.Add("one");
  texts.Add(CString("two"));
  // Index 2 is left as an empty text. The insertion at the front then moves it to 3 and "four" to
  // 4.
  texts.SetAtGrow(3, "four");
  texts.InsertAt(0, "zero");
  ASSERT_EQ(texts.GetSize(), 5);
  EXPECT_EQ(texts[0], "zero");
  EXPECT_TRUE(texts[3].IsEmpty());
  EXPECT_EQ(texts[4], "four");
  texts[1] += "!";
  EXPECT_EQ(texts.GetAt(1), "one!");
  CStringArray moved(std::move(texts));
  EXPECT_EQ(moved.GetSize(), 5);
}

TEST(CArray, PointerArray) {
  int x = 0;
  CPtrArray p;
  p.SetSize(2);
  EXPECT_EQ(p[0], nullptr);
  p[1] = &x;
  EXPECT_EQ(p.GetAt(1), &x);
}

}  // namespace

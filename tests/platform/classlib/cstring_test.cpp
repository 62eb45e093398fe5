/*
 * Pins the behaviour of CString, a byte string, through its public methods. Broad groups of cases
 * are tables: the calls run while the array is built, and the loop after it only compares and
 * names the failing row. Editing methods are checked by what they return and by the text they
 * leave, and later steps build on the text of earlier ones. Bytes above 0x7F are Windows-1252
 * codes. The installed string loader is the one piece of state outside the strings, and its test
 * puts it back.
 */
#include "platform/classlib/cstring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/classlib/exceptions.h"

namespace {

TEST(CString, ConstructionAndLength) {
  EXPECT_EQ(CString().GetLength(), 0);
  EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
  EXPECT_EQ(CString('x', 3), "xxx");
  EXPECT_EQ(CString('x', -2), "");
  EXPECT_EQ(CString("abcdef", 3), "abc");
  EXPECT_EQ(CString("abc", -1), "");
  EXPECT_EQ(CString(std::string_view("\xE4\xF6\xFC")).GetLength(), 3);  // bytes, not characters
  // The explicit length 3 keeps the NUL and the b behind it. CString must take the length from the
  // std::string, because a scan for the terminator would stop at 1.
  const std::string withNul("a\0b", 3);
  EXPECT_EQ(CString(withNul).GetLength(), 3);
}

// Positions and counts outside the text are clamped, not refused: a negative start becomes 0, a
// negative count gives nothing. Of six bytes, Mid(4, 10) finds only positions 4 and 5 and gives
// "ef".
TEST(CString, ExtractionClampsCounts) {
  const CString s("abcdef");
  struct Case {
    const char* what;
    CString got;
    const char* want;
  };
  const Case cases[] = {
      {"Left(2)", s.Left(2), "ab"},
      {"Left(-1)", s.Left(-1), ""},
      {"Left(99)", s.Left(99), "abcdef"},
      {"Mid(2)", s.Mid(2), "cdef"},
      {"Mid(6)", s.Mid(6), ""},
      {"Mid(10)", s.Mid(10), ""},
      {"Mid(-3)", s.Mid(-3), "abcdef"},
      {"Mid(1,2)", s.Mid(1, 2), "bc"},
      {"Mid(4,10)", s.Mid(4, 10), "ef"},
      {"Mid(1,-1)", s.Mid(1, -1), ""},
      {"Mid(9,2)", s.Mid(9, 2), ""},
      {"Right(2)", s.Right(2), "ef"},
      {"Right(0)", s.Right(0), ""},
      {"Right(99)", s.Right(99), "abcdef"},
      {"Right(-1)", s.Right(-1), ""},
      {"SpanIncluding", s.SpanIncluding("cba"), "abc"},
      {"SpanIncluding none", s.SpanIncluding("x"), ""},
      {"SpanExcluding", s.SpanExcluding("dx"), "abc"},
      {"SpanExcluding none", s.SpanExcluding("xyz"), "abcdef"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// Single elements are strict where extraction is lenient. In a two-byte text index 2, the place of
// the terminator, is already refused, and a refused SetAt changes nothing.
TEST(CString, ElementAccessOutsideTheTextThrows) {
  CString s("ab");
  EXPECT_EQ(s[1], 'b');
  s.SetAt(0, 'x');
  EXPECT_EQ(s, "xb");
  EXPECT_THROW(s.GetAt(2), CInvalidArgException);
  EXPECT_THROW(s.GetAt(-1), CInvalidArgException);
  EXPECT_THROW(s.SetAt(2, 'y'), CInvalidArgException);
  EXPECT_THROW(CString()[0], CInvalidArgException);
  EXPECT_EQ(s, "xb");
}

// Results count from the start of the text even when the search starts later, so Find('c', 3)
// gives 5 and not 2. An empty search text matches where the search starts.
TEST(CString, Search) {
  const CString s("abcabc");
  struct Case {
    const char* what;
    int got;
    int want;
  };
  const Case cases[] = {
      {"Find c", s.Find('c'), 2},
      {"Find c from 3", s.Find('c', 3), 5},
      {"Find c from 6", s.Find('c', 6), -1},
      {"Find c from 99", s.Find('c', 99), -1},
      {"Find x", s.Find('x'), -1},
      {"Find text", s.Find("ca"), 2},
      {"Find text from 3", s.Find("ab", 3), 3},
      {"Find text past end", s.Find("ab", 7), -1},
      {"Find empty text", s.Find("", 2), 2},
      {"Find text at end", s.Find("bc", 4), 4},
      {"Find null text", s.Find(static_cast<const char*>(nullptr)), 0},
      {"ReverseFind", s.ReverseFind('a'), 3},
      {"ReverseFind none", s.ReverseFind('z'), -1},
      {"FindOneOf", s.FindOneOf("xc"), 2},
      {"FindOneOf none", s.FindOneOf("xyz"), -1},
      {"FindOneOf empty set", s.FindOneOf(""), -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CString, ReplaceRemoveInsertDelete) {
  CString s("a-b-c");
  EXPECT_EQ(s.Replace('-', '+'), 2);
  EXPECT_EQ(s, "a+b+c");
  EXPECT_EQ(s.Replace('+', '+'), 0);
  EXPECT_EQ(s.Replace("+", "--"), 2);
  EXPECT_EQ(s, "a--b--c");
  EXPECT_EQ(s.Replace("", "x"), 0);  // an empty old text replaces nothing
  EXPECT_EQ(s.Replace("--", ""), 2);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(s.Replace("zz", "y"), 0);
  CString aa("aaaa");
  EXPECT_EQ(aa.Replace("aa", "a"), 2);  // no rescanning of the replacement
  EXPECT_EQ(aa, "aa");
  CString self("xyx");
  // Both x become "xyx" around the kept y, 3 + 1 + 3 = 7 bytes. The replacement lies in the buffer
  // being rewritten, so it has to be read before that buffer changes.
  EXPECT_EQ(self.Replace("x", self.GetString()), 2);  // arguments pointing into the text
  EXPECT_EQ(self, "xyxyxyx");

  CString r("banana");
  EXPECT_EQ(r.Remove('a'), 3);
  EXPECT_EQ(r, "bnn");

  CString i("ace");
  EXPECT_EQ(i.Insert(1, 'b'), 4);
  EXPECT_EQ(i.Insert(3, "d"), 5);
  EXPECT_EQ(i.Insert(99, "!"), 6);  // past the end appends
  EXPECT_EQ(i.Insert(-5, '>'), 7);  // before the start prepends
  EXPECT_EQ(i, ">abcde!");

  CString d("abcdef");
  EXPECT_EQ(d.Delete(1, 2), 4);
  EXPECT_EQ(d, "adef");
  EXPECT_EQ(d.Delete(2, 99), 2);
  EXPECT_EQ(d, "ad");
  // A start past the end or a negative count removes nothing and returns the unchanged length.
  EXPECT_EQ(d.Delete(5), 2);
  EXPECT_EQ(d.Delete(0, -1), 2);
  EXPECT_EQ(d.Delete(-1), 1);
  EXPECT_EQ(d, "d");
}

// DF, F7 and D7 must survive both directions. Folding by a fixed distance of 0x20 would turn F7
// into D7, and FF into DF instead of 9F.
TEST(CString, CaseFollowsWindows1252) {
  // The literal is split after \xDF because a hex escape swallows every hex digit that follows,
  // and the e would become part of it.
  CString s(
      "Stra\xDF"
      "e \xE4\xF6\xFC \x9A\x9C\x9E\xFF \xF7\xD7");
  s.MakeUpper();
  EXPECT_EQ(s,
            "STRA\xDF"
            "E \xC4\xD6\xDC \x8A\x8C\x8E\x9F \xF7\xD7");
  s.MakeLower();
  EXPECT_EQ(s,
            "stra\xDF"
            "e \xE4\xF6\xFC \x9A\x9C\x9E\xFF \xF7\xD7");
  EXPECT_EQ(CString("abc").MakeReverse(), "cba");
}

TEST(CString, Trim) {
  struct Case {
    const char* what;
    CString got;
    const char* want;
  };
  const Case cases[] = {
      {"TrimLeft", CString(" \t\r\nab c ").TrimLeft(), "ab c "},
      {"TrimRight", CString(" ab c \n").TrimRight(), " ab c"},
      {"Trim", CString("  ab  ").Trim(), "ab"},
      {"Trim all blank", CString(" \t ").Trim(), ""},
      {"TrimLeft char", CString("xxaxx").TrimLeft('x'), "axx"},
      {"TrimRight char", CString("xxaxx").TrimRight('x'), "xxa"},
      {"Trim char", CString("xxaxx").Trim('x'), "a"},
      {"TrimLeft set", CString("-+-a-+").TrimLeft("+-"), "a-+"},
      {"TrimRight set", CString("-+-a-+").TrimRight("+-"), "-+-a"},
      {"Trim set to nothing", CString("+-+").Trim("+-"), ""},
      {"Trim empty set", CString(" a ").Trim(""), " a "},
      {"TrimLeft no-break space kept",
       CString("\xA0"
               "a")
           .TrimLeft(),
       "\xA0"
       "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(CString, FormatOfAnyLength) {
  CString s;
  s.Format("%d-%s-%c-%.2f", 42, "x", 'y', 1.5);
  EXPECT_EQ(s, "42-x-y-1.50");
  const CString name(
      "Stra\xDF"
      "e");
  s.Format("<%s|%s>", name, std::string("std"));  // CString and std::string pass their text
  EXPECT_EQ(s,
            "<Stra\xDF"
            "e|std>");
  const std::string big(10000, 'z');
  s.Format("[%s]", big.c_str());
  EXPECT_EQ(s.GetLength(), 10002);
  EXPECT_EQ(s.Right(2), "z]");
  // The new text has to be complete before the old one is given up, since the argument reads from
  // it.
  s.Format("%s", s);  // the old text may be an argument
  EXPECT_EQ(s.GetLength(), 10002);
  struct Derived : CString {
    using CString::CString;
  };
  CString t;
  t.Format("%s/%s", Derived("d"), CString("c"));  // derived classes pass their text too
  EXPECT_EQ(t, "d/c");
  s.AppendFormat("+%d", 7);
  EXPECT_EQ(s.Right(3), "]+7");
  s.Format(static_cast<const char*>(nullptr));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, Comparisons) {
  const CString a("apple");
  const CString b("Apple");
  EXPECT_GT(a.Compare("Apple"), 0);
  EXPECT_EQ(a.CompareNoCase("APPLE"), 0);
  EXPECT_EQ(CString("\xC4rger").CompareNoCase("\xE4RGER"), 0);
  // As a signed char E4 would be -28 and sort before a, which is 97; as an unsigned byte it is
  // 228.
  EXPECT_LT(CString("a").Compare("\xE4"), 0);  // unsigned bytes
  EXPECT_GT(CString("a").CompareNoCase(nullptr), 0);
  EXPECT_TRUE(a == "apple" && "apple" == a && a != b && a != "x" && "x" != a);
  EXPECT_TRUE(b < a && b < "apple" && "Apple" < a && a > b && a > "Apple" && "b" > a);
  EXPECT_TRUE(a <= a && a >= a && a <= "apple" && "apple" >= a);
  EXPECT_TRUE(CString("x") == 'x' && 'x' == CString("x") && CString("xy") != 'x');
  EXPECT_TRUE(CString("a") < CString("\xE4"));
}

TEST(CString, Concatenation) {
  CString s = CString("a") + "b" + 'c' + CString("d");
  s = 'z' + s;
  s = ">" + s;
  s += "e";
  s += 'f';
  s += CString("g");
  s += std::string_view("h");
  EXPECT_EQ(s, ">zabcdefgh");
  // The source grows along with the target, so the ten bytes to add must be fixed before the
  // append starts.
  s += s;  // appending itself
  EXPECT_EQ(s, ">zabcdefgh>zabcdefgh");
  s = s.GetString() + 2;  // assigning a pointer into itself
  EXPECT_EQ(s, "abcdefgh>zabcdefgh");
}

// After GetBuffer the caller writes directly, and the string learns its new length from
// ReleaseBuffer: up to the first NUL without an argument, else the given length. Other methods
// should wait until then.
TEST(CString, BufferAccess) {
  CString s("abc");
  char* buf = s.GetBuffer(11);
  EXPECT_EQ(std::string(buf), "abc");  // holds the text
  std::strcpy(buf, "hello world");     // 11 bytes and the terminating NUL
  s.ReleaseBuffer();
  EXPECT_EQ(s, "hello world");

  buf = s.GetBuffer(0);
  buf[5] = '\0';
  s.ReleaseBuffer();
  EXPECT_EQ(s, "hello");

  buf = s.GetBufferSetLength(3);
  EXPECT_EQ(s.GetLength(), 3);
  buf[0] = 'J';
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, "Je");
  s.GetBuffer(4);
  // The text held 2 bytes and 99 are claimed, but 4 were asked for, so the length becomes 4.
  s.ReleaseBuffer(99);  // clamped to the buffer
  EXPECT_EQ(s.GetLength(), 4);
}

TEST(CString, LoadStringAsksTheInstalledLoader) {
  const StringResourceLoader saved = SetStringResourceLoader(nullptr);
  CString s("old");
  EXPECT_FALSE(s.LoadString(100));
  EXPECT_TRUE(s.IsEmpty());

  SetStringResourceLoader([](unsigned id, std::string& text) {
    if (id != 100) return false;
    text = "Eintrag %d";
    return true;
  });
  EXPECT_TRUE(s.LoadString(100));
  EXPECT_EQ(s, "Eintrag %d");
  s = "old";
  EXPECT_FALSE(s.LoadString(101));
  EXPECT_TRUE(s.IsEmpty());
  // The unsigned 100 picks the overload that fetches the format from the loader, here "Eintrag
  // %d".
  s.Format(100u, 5);
  EXPECT_EQ(s, "Eintrag 5");
  SetStringResourceLoader(saved);
}

TEST(CString, OemConversionInPlace) {
  CString s(
      "Gr\xFC\xDF"
      "e");
  s.AnsiToOem();
  EXPECT_EQ(s,
            "Gr\x81\xE1"
            "e");
  s.OemToAnsi();
  EXPECT_EQ(s,
            "Gr\xFC\xDF"
            "e");
}

// The position carries the scan from call to call and turns -1 when no token is left, so the loop
// tests it and not the token. Runs of separators give no empty tokens.
TEST(CString, Tokenize) {
  const CString s(",,a,bc,,d,");
  int pos = 0;
  std::string seen;
  for (CString t = s.Tokenize(",", pos); pos != -1; t = s.Tokenize(",", pos)) seen += t.str() + "|";
  EXPECT_EQ(seen, "a|bc|d|");
}

}  // namespace

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <malloc.h>
#include <sqlite3.h>

#include "lexstore_child.h"
#include "lexstore_fixture.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"

namespace lexstore_test {
namespace {

using Parts = LexstoreTest;

// Joins fields with 0x01 and records with 0x02.
std::string Records(const std::vector<std::vector<std::string>>& records) {
  std::string text;
  for (size_t r = 0; r < records.size(); ++r) {
    if (r > 0) text += '\x02';
    for (size_t f = 0; f < records[r].size(); ++f) {
      if (f > 0) text += '\x01';
      text += records[r][f];
    }
  }
  return text;
}

std::vector<std::string> Transfer(const std::string& target, const std::string& number) {
  return {target, "sg", "", "cond", "syn", "xf(a)", "sg", "nom", "goals", number};
}

TEST_F(Parts, SourcePartsAreReturnedWithoutTheirKey) {
  const std::string records =
      Records({{"12", "['Haus']", "3", "", "", "n", "", "", "sg", "1", "Haus"},
               {"13", "['Haus']", "23", "", "", "", "", "", "", "1", ""}});
  std::vector<char> text(LEX_MAX_SOURCE_PARTS);
  EXPECT_EQ(DictGetSourcePartsChar(h_, 0, 3, "Haus", text.data(), 0), 80);
  ASSERT_EQ(DictUpdateSourcePartsChar(h_, 0, ("Haus\t" + records).c_str()), 0);
  ASSERT_EQ(DictGetSourcePartsChar(h_, 0, 3, "Haus", text.data(), 0), 0);
  EXPECT_EQ(std::string(text.data()), records);
  EXPECT_EQ(DictGetSourcePartsChar(h_, 0, 3, "haus", text.data(), 0), 80) << "keys are exact";
  ASSERT_EQ(DictDeleteSourceParts(h_, 0, "Haus"), 0);
  EXPECT_EQ(DictGetSourcePartsChar(h_, 0, 3, "Haus", text.data(), 0), 80);
}

TEST_F(Parts, MalformedPartsTextsAreRefused) {
  EXPECT_EQ(DictUpdateSourcePartsChar(h_, 0, "no key separator"), LEX_E_ARGUMENT);
  EXPECT_EQ(DictUpdateSourcePartsChar(h_, 0, "\trecords without key"), LEX_E_ARGUMENT);
  EXPECT_EQ(DictUpdateTransferPartsChar(h_, 0, "twelve\tx"), LEX_E_ARGUMENT);
  EXPECT_EQ(DictUpdateTransferPartsChar(h_, 0, "99999999999\tx"), LEX_E_ARGUMENT);
  const std::string tooMany =
      "12\t" + Records({{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}});
  EXPECT_EQ(DictUpdateTransferPartsChar(h_, 0, tooMany.c_str()), LEX_E_ARGUMENT);
  EXPECT_EQ(DictUpdateSourcePartsChar(h_, 0, ""), 0) << "an empty list stores nothing";
}

TEST_F(Parts, TransferRecordsComeBackWithNumberLemmaAndSequence) {
  const std::string text =
      "12\t" +
      Records({Transfer("['house',n|sg]", "20"), Transfer("['pomme','de','terre'|f]", "21"),
               Transfer("plain", "0"), Transfer("'rock''n''roll'", "22")});
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, text.c_str()), 0);
  std::vector<char> out(LEX_MAX_TRANSFER_PARTS);
  ASSERT_EQ(DictGetTransferPartsChar(h_, 0, 12, out.data()), 0);
  auto expected = [](std::vector<std::string> fields, const std::string& field10,
                     const std::string& seq) {
    fields[9] = field10;
    fields.push_back(seq);
    return fields;
  };
  EXPECT_EQ(std::string(out.data()),
            Records({expected(Transfer("['house',n|sg]", ""), "20#house", "1"),
                     expected(Transfer("['pomme','de','terre'|f]", ""), "21#pomme de terre", "2"),
                     expected(Transfer("plain", ""), "0#plain", "3"),
                     expected(Transfer("'rock''n''roll'", ""), "22#rock'n'roll", "4")}));
  EXPECT_EQ(DictGetTransferPartsChar(h_, 0, 13, out.data()), 80);
  ASSERT_EQ(DictDeleteTransferParts(h_, 0, 12), 0);
  EXPECT_EQ(DictGetTransferPartsChar(h_, 0, 12, out.data()), 80);
  EXPECT_EQ(DictDeleteTransferParts(h_, 0, 12), 80);
}

// Each record comes back with ten fields (tabs read as field separators), its target lemma
// after the tenth and its sequence number.
TEST_F(Parts, TransferRecordsAreHandedOutInTheirFullForm) {
  const std::string k(1, '\x01');
  const auto pad = [](int n) { return std::string(static_cast<size_t>(n), '\x01'); };
  const std::string lemma100(100, 'l');
  const struct Case {
    const char* name;
    std::string stored;    // after "12\t"
    std::string returned;  // empty: refused
  } cases[] = {
      {"one field", "house", "house" + pad(9) + "#house" + k + "1"},
      {"tabs between fields", "a\tb\tc", "a" + k + "b" + k + "c" + pad(7) + "#a" + k + "1"},
      {"ten fields", "t" + pad(9) + "77", "t" + pad(9) + "77#t" + k + "1"},
      {"eleven fields", "t" + pad(10) + "x", ""},
      {"eleven fields by a tab", "t" + pad(9) + "\tx", ""},
      {"an empty record", "\x02", pad(9) + "#" + k + "1"},
      {"an empty record after one", "x\x02\x02",
       "x" + pad(9) + "#x" + k + "1\x02" + pad(9) + "#" + k + "2"},
      {"a lemma of 100 bytes", lemma100, lemma100 + pad(9) + "#" + lemma100 + k + "1"},
      {"a lemma of 101 bytes", lemma100 + "x", lemma100 + "x" + pad(9) + "#" + k + "1"},
      {"no quoted word", "[|x]", "[|x]" + pad(9) + "#" + k + "1"},
      {"1252 bytes and quoting", "['caf\xE9','<&>#'|m]",
       "['caf\xE9','<&>#'|m]" + pad(9) + "#caf\xE9 <&>#" + k + "1"},
  };
  std::vector<char> out(LEX_MAX_TRANSFER_PARTS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int stored = DictUpdateTransferPartsChar(h_, 0, ("12\t" + c.stored).c_str());
    if (c.returned.empty()) {
      EXPECT_EQ(stored, LEX_E_ARGUMENT);
      continue;
    }
    ASSERT_EQ(stored, 0);
    ASSERT_EQ(DictGetTransferPartsChar(h_, 0, 12, out.data()), 0);
    EXPECT_EQ(std::string(out.data()), c.returned);
  }
  std::string many;
  for (int i = 1; i <= 12; ++i) many += (i > 1 ? "\x02" : "") + std::to_string(i);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("12\t" + many).c_str()), 0);
  ASSERT_EQ(DictGetTransferPartsChar(h_, 0, 12, out.data()), 0);
  EXPECT_EQ(std::string(out.data()).substr(std::string(out.data()).rfind('\x02') + 1),
            "12" + pad(9) + "#12" + k + "12");
}

TEST_F(Parts, ARecordSeparatorAfterTheLastTransferAddsNoRecord) {
  const std::string one = Records({Transfer("house", "20")});
  const std::string two = Records({Transfer("house", "20"), Transfer("home", "21")});
  const struct {
    std::string stored;
    std::string expectedStart;  // the returned text up to the end of the last record
    size_t records;
  } cases[] = {
      {"12\t" + one, "house\x01", 1},
      {"12\t" + one + "\x02", "house\x01", 1},
      {"12\t" + two + "\x02", "house\x01", 2},
      {"12\t", "", 0},
  };
  std::vector<char> out(LEX_MAX_TRANSFER_PARTS);
  for (const auto& c : cases) {
    ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, c.stored.c_str()), 0);
    ASSERT_EQ(DictGetTransferPartsChar(h_, 0, 12, out.data()), 0);
    const std::string text(out.data());
    EXPECT_EQ(text.substr(0, c.expectedStart.size()), c.expectedStart);
    const size_t separators = static_cast<size_t>(std::count(text.begin(), text.end(), '\x02'));
    EXPECT_EQ(text.empty() ? 0 : separators + 1, c.records) << text;
    EXPECT_EQ(text.find("\x01#"), std::string::npos) << "no record without a number";
  }
}

TEST_F(Parts, ATargetLemmaOfMoreThan100CharactersIsLeftEmpty) {
  const std::string longTarget(101, 'w');
  const std::string text = "5\t" + Records({Transfer(longTarget, "30")});
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, text.c_str()), 0);
  std::vector<char> out(LEX_MAX_TRANSFER_PARTS);
  ASSERT_EQ(DictGetTransferPartsChar(h_, 0, 5, out.data()), 0);
  EXPECT_NE(std::string(out.data())
                .find("\x01"
                      "30#\x01"
                      "1"),
            std::string::npos);
}

TEST_F(Parts, PartsTextsThatWouldOverflowTheReadersBuffersAreRefusedWhole) {
  // Source parts: the largest text that fits is stored, one byte more is refused.
  const std::string fits(LEX_MAX_SOURCE_PARTS - 1, 'p');
  const std::string over(LEX_MAX_SOURCE_PARTS, 'p');
  EXPECT_EQ(DictUpdateSourcePartsChar(h_, 0, ("big\t" + over).c_str()), LEX_E_TOO_LONG);
  std::vector<char> text(LEX_MAX_SOURCE_PARTS);
  EXPECT_EQ(DictGetSourcePartsChar(h_, 0, 3, "big", text.data(), 0), 80);
  ASSERT_EQ(DictUpdateSourcePartsChar(h_, 0, ("big\t" + fits).c_str()), 0);
  ASSERT_EQ(DictGetSourcePartsChar(h_, 0, 3, "big", text.data(), 0), 0);
  EXPECT_EQ(std::strlen(text.data()), fits.size());

  // Transfer parts: a text under the writer's limit whose returned form (with the added
  // "#lemma" and sequence fields) would not fit is refused, and the old text stays.
  const std::string small = "7\t" + Records({Transfer("old", "1")});
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, small.c_str()), 0);
  std::vector<std::vector<std::string>> many;
  for (int i = 0; i < 200; ++i) many.push_back(Transfer(std::string(100, 'a'), "1"));
  const std::string big = "7\t" + Records(many);
  ASSERT_LT(big.size(), size_t(LEX_MAX_TRANSFER_PARTS));
  EXPECT_EQ(DictUpdateTransferPartsChar(h_, 0, big.c_str()), LEX_E_TOO_LONG);
  std::vector<char> out(LEX_MAX_TRANSFER_PARTS);
  ASSERT_EQ(DictGetTransferPartsChar(h_, 0, 7, out.data()), 0);
  EXPECT_EQ(std::string(out.data()).substr(0, 4), "old\x01");
}

// A reader ends a parts text at a line feed or NUL: a text that holds one before its end is
// refused, on writing and when a damaged file holds it, so that no record behind it is
// lost unseen (and deleted by writing back what was read).
TEST_F(Parts, PartsTextsWithRecordsBehindALineFeedOrNulAreRefused) {
  const std::string two = Records({Transfer("'a'", "1"), Transfer("'b'", "2")});
  EXPECT_EQ(DictUpdateTransferPartsChar(h_, 0, ("7\t'x\ny'" + two.substr(3)).c_str()),
            LEX_E_ARGUMENT);
  EXPECT_EQ(DictUpdateSourcePartsChar(h_, 0,
                                      "Haus\t12\x01"
                                      "a\nb\x02"
                                      "13"),
            LEX_E_ARGUMENT);
  ASSERT_EQ(DictUpdateSourcePartsChar(h_, 0,
                                      "Ende\t12\x01"
                                      "a\n"),
            0)
      << "nothing behind it";
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("7\t" + two).c_str()), 0);
  ASSERT_EQ(DictUpdateSourcePartsChar(h_, 0,
                                      "Haus\t12\x01"
                                      "a\x02"
                                      "13\x01"
                                      "b"),
            0);
  LexCloseSession(h_);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("user.lxd").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE transfer SET parts=CAST(replace(CAST(parts AS TEXT),'''a''',"
                           "'''a'||char(10)||'''') AS BLOB) WHERE num=7;"
                           "UPDATE source SET parts=CAST('12'||char(1)||'a' AS BLOB)||x'00'||"
                           "CAST(char(2)||'13' AS BLOB) WHERE key=CAST('Haus' AS BLOB);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  ASSERT_EQ(LexCreateSession(&h_), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 0, Path("user.lxd").c_str(), LEX_OPEN_WRITE), 0);
  std::vector<char> text(LEX_MAX_SOURCE_PARTS, '\x7f');
  EXPECT_EQ(DictGetTransferPartsChar(h_, 0, 7, text.data()), LEX_E_FORMAT);
  EXPECT_EQ(DictGetSourcePartsChar(h_, 0, 3, "Haus", text.data(), 0), LEX_E_FORMAT);
  EXPECT_EQ(text[0], '\x7f');
  ASSERT_EQ(DictGetSourcePartsChar(h_, 0, 3, "Ende", text.data(), 0), 0);
  EXPECT_EQ(std::string(text.data()),
            "12\x01"
            "a\n");
}

TEST_F(Parts, DescriptionsAreStoredReadAndClearedByANullText) {
  char text[LEX_MAX_DESCRIPTION];
  EXPECT_EQ(DictGetSourceDescription(h_, 0, "Haus", 12, text), 80);
  ASSERT_EQ(DictUpdateSourceDescription(h_, 0, "Haus", 12, "ein Geb\xE4ude"), 0);
  ASSERT_EQ(DictGetSourceDescription(h_, 0, "Haus", 12, text), 0);
  EXPECT_STREQ(text, "ein Geb\xE4ude");
  EXPECT_EQ(DictGetSourceDescription(h_, 0, "Haus", 13, text), 80);
  ASSERT_EQ(DictUpdateSourceDescription(h_, 0, "Haus", 12, nullptr), 0);
  EXPECT_EQ(DictGetSourceDescription(h_, 0, "Haus", 12, text), 80);

  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 40, "a building"), 0);
  ASSERT_EQ(DictGetTransferDescription(h_, 0, 40, text), 0);
  EXPECT_STREQ(text, "a building");
  ASSERT_EQ(SystemDictGetTransferDescription(h_, 0, 12, 40, 1, text), 0);
  EXPECT_STREQ(text, "a building");
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 40, nullptr), 0);
  EXPECT_EQ(DictGetTransferDescription(h_, 0, 40, text), 80);

  const std::string tooLong(LEX_MAX_DESCRIPTION, 'd');
  EXPECT_EQ(DictUpdateTransferDescription(h_, 0, 41, tooLong.c_str()), LEX_E_TOO_LONG);
  EXPECT_EQ(DictGetTransferDescription(h_, 0, 41, text), 80);
}

// A control byte would make the entry unshowable; tab, line feed and carriage return are text.
TEST_F(Parts, DescriptionsHoldingAControlByteAreRefused) {
  char text[LEX_MAX_DESCRIPTION];
  const struct Case {
    const char* text;
    int code;
  } cases[] = {
      {"a\x01house", LEX_E_ARGUMENT},
      {"a\x1Bhouse", LEX_E_ARGUMENT},
      {"\x1F", LEX_E_ARGUMENT},
      {"a\thouse", 0},
      {"two\nlines", 0},
      {"a\r\nb", 0},
      {"caf\xE9 \x7F", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DictUpdateSourceDescription(h_, 0, "Haus", 12, c.text), c.code) << c.text;
    EXPECT_EQ(DictUpdateTransferDescription(h_, 0, 40, c.text), c.code) << c.text;
    if (c.code != 0) {
      EXPECT_EQ(DictGetSourceDescription(h_, 0, "Haus", 12, text), 80) << c.text;
      continue;
    }
    ASSERT_EQ(DictGetTransferDescription(h_, 0, 40, text), 0);
    EXPECT_STREQ(text, c.text);
    ASSERT_EQ(DictUpdateSourceDescription(h_, 0, "Haus", 12, nullptr), 0);
  }
}

// A NUL would end a description early, and writing back what was read would lose its tail.
TEST_F(Parts, DescriptionsHoldingANulAreRefused) {
  ASSERT_EQ(DictUpdateSourceDescription(h_, 0, "Haus", 12, "ein Haus"), 0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 40, "a house"), 0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 41, "a home"), 0);
  DamageWith(
      "UPDATE sdesc SET text=CAST('ein' AS BLOB)||x'00'||CAST('Haus' AS BLOB);"
      "UPDATE tdesc SET text=CAST('a' AS BLOB)||x'00'||CAST('house' AS BLOB) WHERE num=40;");
  char text[LEX_MAX_DESCRIPTION] = "unchanged";
  EXPECT_EQ(DictGetSourceDescription(h_, 0, "Haus", 12, text), LEX_E_FORMAT);
  EXPECT_EQ(DictGetTransferDescription(h_, 0, 40, text), LEX_E_FORMAT);
  EXPECT_EQ(SystemDictGetTransferDescription(h_, 0, 12, 40, 1, text), LEX_E_FORMAT);
  EXPECT_STREQ(text, "unchanged");
  ASSERT_EQ(DictGetTransferDescription(h_, 0, 41, text), 0);
  EXPECT_STREQ(text, "a home");
}

// Read together, each number answers what it answers alone: a text, none, a damaged row.
TEST_F(Parts, DescriptionsReadTogetherAnswerAsEachReadAlone) {
  for (const int number : {40, 41, 42, 43, 44, 45, 47, 49, 130})
    ASSERT_EQ(DictUpdateTransferDescription(h_, 0, number, "fine"), 0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 48, "caf\xE9 \t'<&>#"), 0);
  DamageWith(
      "UPDATE tdesc SET text=CAST('a' AS BLOB)||x'00'||CAST('b' AS BLOB) WHERE num=41;"
      "UPDATE tdesc SET text=zeroblob(2048) WHERE num=42;"
      "UPDATE tdesc SET text=printf('%.2047c', 'x') WHERE num=43;"
      "UPDATE tdesc SET text=12345 WHERE num=44;"
      "UPDATE tdesc SET text=x'' WHERE num=45;"
      "INSERT INTO tdesc(num, text) VALUES(-3, 'negative'), (0, 'zero');");
  // Out of order, repeated, at the ends of the range, beside rows not asked for (49, 130).
  std::vector<int> numbers = {40, 41, 42, 43, 44, 45, 46, 47, 48, -3, 0, 40, 2147483647};
  for (int n = 100; n < 300; n += 3) numbers.push_back(n);
  numbers.push_back(47);
  numbers.push_back(-2147483647 - 1);
  numbers.push_back(48);

  struct Answer {
    int calls = 0;
    int result = -1;
    std::string text;
  };
  std::vector<Answer> answers(numbers.size());
  const auto sink = [](void* context, int index, int result, const char* text) {
    Answer& a = (*static_cast<std::vector<Answer>*>(context))[static_cast<size_t>(index)];
    ++a.calls;
    a.result = result;
    a.text = text != nullptr ? text : "(null)";
  };
  ASSERT_EQ(DictGetTransferDescriptions(h_, 0, numbers.data(), static_cast<int>(numbers.size()),
                                        sink, &answers),
            0);
  for (size_t i = 0; i < numbers.size(); ++i) {
    char text[LEX_MAX_DESCRIPTION] = "";
    const int alone = DictGetTransferDescription(h_, 0, numbers[i], text);
    EXPECT_EQ(answers[i].calls, 1) << numbers[i];
    EXPECT_EQ(answers[i].result, alone) << numbers[i];
    EXPECT_EQ(answers[i].text, alone == 0 ? std::string(text) : "(null)") << numbers[i];
  }
  EXPECT_EQ(answers[0].text, "fine");
  EXPECT_EQ(answers[1].result, LEX_E_FORMAT) << "a NUL in the text";
  EXPECT_EQ(answers[2].result, LEX_E_FORMAT) << "too long";
  EXPECT_EQ(answers[3].text, std::string(2047, 'x')) << "the longest that fits";
  EXPECT_EQ(answers[4].text, "12345");
  EXPECT_EQ(answers[5].text, "");
  EXPECT_EQ(answers[6].result, LEX_NOT_FOUND);
  EXPECT_EQ(answers[8].text, "caf\xE9 \t'<&>#");
}

// Numbers that lie close together, as a store numbers an entry's translations, are read
// with one statement however many there are.
TEST_F(Parts, DescriptionsReadTogetherTakeOneStatementForNumbersCloseTogether) {
  for (int n = 500; n < 900; n += 7) ASSERT_EQ(DictUpdateTransferDescription(h_, 0, n, "x"), 0);
  const auto run = [](int first, int count, int step) {
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(first + i * step);
    return numbers;
  };
  const struct Case {
    const char* name;
    std::vector<int> numbers;
    unsigned long long statements;
  } cases[] = {
      {"one", {500}, 1},
      {"two", run(500, 2, 1), 1},
      {"a run of 300", run(500, 300, 1), 1},
      {"gaps of eight", run(500, 40, 8), 1},
      {"backwards", {520, 512, 505, 500}, 1},
      {"far apart", {500, 5000, 50000}, 3},
      {"two runs", {500, 501, 502, 9000, 9001}, 2},
      {"none", {}, 0},
  };
  const auto ignore = [](void*, int, int, const char*) {};
  for (const Case& c : cases) {
    const unsigned long long before = lexstore::StatementsStartedForTesting(h_, 0);
    ASSERT_EQ(DictGetTransferDescriptions(h_, 0, c.numbers.data(),
                                          static_cast<int>(c.numbers.size()), ignore, nullptr),
              0);
    EXPECT_EQ(lexstore::StatementsStartedForTesting(h_, 0) - before, c.statements) << c.name;
  }
  const int numbers[] = {500, 501};
  EXPECT_EQ(DictGetTransferDescriptions(h_, 0, nullptr, 3, ignore, nullptr), LEX_E_ARGUMENT);
  EXPECT_EQ(DictGetTransferDescriptions(h_, 0, numbers, 2, nullptr, nullptr), LEX_E_ARGUMENT);
  EXPECT_EQ(DictGetTransferDescriptions(h_, 63, numbers, 2, ignore, nullptr), LEX_E_DICT);
}

TEST_F(Parts, SystemRecordStartsWithTheNewDictionaryValuesAndRoundTrips) {
  std::array<int, LEX_SYSTEM_INTS> rec{};
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, rec.data()), 0);
  EXPECT_EQ(rec[1] >> 16, 3);
  EXPECT_EQ(rec[2], 100);
  EXPECT_EQ(rec[3], 100);
  EXPECT_EQ(rec[6], 1);
  rec[2] = 150;
  rec[86] = -7;
  ASSERT_EQ(DictUpdateSystemStructEx(h_, 0, rec.data()), 0);
  std::array<int, LEX_SYSTEM_INTS> again{};
  ASSERT_EQ(DictGetSystemStructEx(h_, 0, again.data()), 0);
  EXPECT_EQ(again, rec);
}

TEST_F(Parts, ReadOnlyDictionariesRefuseEveryChange) {
  AddDictionary(5, "scratch.lxd");
  ASSERT_EQ(PutHeadword(5, "kept"), 0);
  ASSERT_EQ(LexAttachDictionary(h_, 5, Path("scratch.lxd").c_str(), LEX_OPEN_READ), 0);
  std::array<int, LEX_SYSTEM_INTS> rec{};
  ASSERT_EQ(DictGetSystemStructEx(h_, 5, rec.data()), 0);
  EXPECT_EQ(DictUpdateSystemStructEx(h_, 5, rec.data()), LEX_E_READ_ONLY);
  EXPECT_EQ(PutHeadword(5, "new"), LEX_E_READ_ONLY);
  EXPECT_EQ(DictUpdateSourcePartsChar(h_, 5, "k\tx"), LEX_E_READ_ONLY);
  EXPECT_EQ(DictUpdateTransferDescription(h_, 5, 1, "d"), LEX_E_READ_ONLY);
  EXPECT_TRUE(DoesLemmaExist(h_, 5, "kept"));
}

}  // namespace
}  // namespace lexstore_test

namespace lexstore_test {
namespace {

int Highest(long handle, int fresh = 0) {
  int highest = -1;
  EXPECT_EQ(LexGetHighestTransferNumber(handle, 0, fresh, &highest), 0);
  return highest;
}

// The number a counter must stay above is the highest any stored record carries, read as
// the lexicon reads it (atoi, up to the '#' of the stored form), whatever else is in the text.
TEST_F(Parts, TheHighestTransferNumberIsTheLargestAnyStoredRecordCarries) {
  const struct Case {
    const char* name;
    std::vector<std::vector<std::string>> records;
    int highest;
  } cases[] = {
      {"no number", {Transfer("'a'", "")}, 0},
      {"the largest of several", {Transfer("'a'", "150"), Transfer("'b'", "  4000")}, 4000},
      {"a negative one", {Transfer("'a'", "-7")}, 0},
      {"digits before other bytes", {Transfer("'a'", "321x")}, 321},
      {"beyond the int range", {Transfer("'a'", "99999999999")}, 2147483647},
      {"a record of fewer fields", {{"'a'", "sg"}, Transfer("'b'", "12")}, 12},
  };
  int part = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DictUpdateTransferPartsChar(
                  h_, 0, (std::to_string(part++) + "\t" + Records(c.records)).c_str()),
              0);
    long fresh = 0;  // reads every text anew
    ASSERT_EQ(LexCreateSession(&fresh), 0);
    ASSERT_EQ(LexAttachDictionary(fresh, 0, Path("user.lxd").c_str(), LEX_OPEN_READ), 0);
    EXPECT_EQ(Highest(fresh), c.highest);
    LexCloseSession(fresh);
    DamageWith("DELETE FROM transfer");
  }
}

// The number is the tenth field of each record (0x01 between fields, 0x02 between records),
// wherever the record and the field stand in the text.
TEST(TransferNumbersIn, TheTenthFieldOfEachRecordCounts) {
  const auto join = [](const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
      text += (i > 0 ? std::string(1, separator) : "") + parts[i];
    return text;
  };
  // A record of nine fields and then the given ones.
  const auto record = [&](std::vector<std::string> rest) {
    std::vector<std::string> fields = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    fields.insert(fields.end(), rest.begin(), rest.end());
    return join(fields, '\x01');
  };
  const struct Case {
    const char* name;
    std::vector<std::string> records;
    int highest;
  } cases[] = {
      {"empty", {}, 0},
      {"the text ends in the number", {record({"42"})}, 42},
      {"fields after the number", {record({"42#x", "77", "88"})}, 42},
      {"the number of a later record", {record({"5"}), record({"900"}), record({"7"})}, 900},
      {"a short record before", {join({"a", "b"}, '\x01'), record({"31"})}, 31},
      {"a short record after", {record({"31"}), join({"a", "b", "999"}, '\x01')}, 31},
      {"nine fields only", {join({"a", "b", "c", "d", "e", "f", "g", "h", "500"}, '\x01')}, 0},
      {"an empty tenth field", {record({"", "600"})}, 0},
      {"an empty record between", {record({"3"}), "", record({"4"})}, 4},
      {"tabs between the fields",
       {join({"a", "b", "c", "d", "e", "f", "g", "h", "i", "55"}, '\t')},
       55},
      {"tabs in a later record",
       {record({"5"}), join({"a", "b", "c", "d", "e", "f", "g", "h", "i", "66"}, '\t')},
       66},
      {"tabs and 0x01 mixed",
       {"a\tb\x01"
        "c\td\x01"
        "e\tf\x01"
        "g\th\x01"
        "i\t88\x01"
        "99"},
       88},
      {"a trailing record separator", {record({"12"}), ""}, 12},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lexstore::HighestTransferNumberIn(join(c.records, '\x02')), c.highest) << c.name;
}

// Once read, the number follows the session's own writes; a transaction that rolls back
// takes its numbers with it, and a fresh reading sees what was deleted.
TEST_F(Parts, TheHighestTransferNumberFollowsCommitsAndRollbacks) {
  EXPECT_EQ(Highest(h_), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("7\t" + Records({Transfer("'a'", "300")})).c_str()),
            0);
  EXPECT_EQ(Highest(h_), 300);

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("8\t" + Records({Transfer("'b'", "900")})).c_str()),
            0);
  EXPECT_EQ(Highest(h_), 900);
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(Highest(h_), 300);

  // Read first inside a transaction that rolls back: read again afterwards.
  DamageWith("SELECT 1");
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("9\t" + Records({Transfer("'c'", "700")})).c_str()),
            0);
  EXPECT_EQ(Highest(h_), 700);
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  EXPECT_EQ(Highest(h_), 300);

  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("8\t" + Records({Transfer("'b'", "800")})).c_str()),
            0);
  ASSERT_EQ(DictEndTransaction(h_, 0), 0);
  EXPECT_EQ(Highest(h_), 800);

  // A deletion is seen only by a fresh reading.
  ASSERT_EQ(DictDeleteTransferParts(h_, 0, 8), 0);
  EXPECT_EQ(Highest(h_), 800);
  EXPECT_EQ(Highest(h_, 1), 300);
  EXPECT_EQ(Highest(h_), 300);
}

// Runs in a child process: stores the transfer text written in the folder's file "text"
// into its dictionary and writes the engine's answer into "result".
TEST(PartsChild, DISABLED_StoreATransferText) {
  const char* folder = std::getenv("LEXSTORE_CHILD_FOLDER");
  if (folder == nullptr) GTEST_SKIP();
  const std::filesystem::path dir(folder);
  std::string text;
  std::getline(std::ifstream(dir / "text"), text, '\0');
  long h = 0;
  ASSERT_EQ(LexCreateSession(&h), 0);
  int rc = LexAttachDictionary(h, 0, (dir / "user.lxd").c_str(), LEX_OPEN_WRITE);
  if (rc == 0) rc = DictUpdateTransferPartsChar(h, 0, text.c_str());
  LexCloseSession(h);
  std::ofstream(dir / "result.part") << rc;
  std::filesystem::rename(dir / "result.part", dir / "result");
}

// A number another process stored since this session found the highest one is seen: kept
// for the life of the connection, the old value would let a counter set back among the new
// numbers hand one of them out again. So outside a transaction, and in the snapshot of a
// write transaction begun after the other commit.
TEST_F(Parts, TheHighestTransferNumberFollowsAnotherProcesssCommits) {
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("7\t" + Records({Transfer("'a'", "300")})).c_str()),
            0);
  ASSERT_EQ(Highest(h_), 300);
  const auto storeInAnotherProcess = [&](const std::string& text) {
    std::error_code ec;
    std::filesystem::remove(folder_ / "result", ec);
    std::ofstream(folder_ / "text") << text;
    const pid_t child = StartChild(folder_, "PartsChild.DISABLED_StoreATransferText");
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    int result = -1;
    std::ifstream(folder_ / "result") >> result;
    ASSERT_EQ(result, 0) << "the other process could not store " << text;
  };
  enum class Reading { kPlain, kWriteTransaction, kHeldReads };
  const struct Case {
    const char* name;
    int part;
    const char* number;
    Reading reading;
  } cases[] = {
      {"outside a transaction", 8, "900", Reading::kPlain},
      {"in a write transaction", 9, "1200", Reading::kWriteTransaction},
      {"in reads held in one snapshot", 10, "1500", Reading::kHeldReads},
  };
  int expected = 300;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Highest(h_), expected) << "known before";
    storeInAnotherProcess(std::to_string(c.part) + "\t" + Records({Transfer("'x'", c.number)}));
    expected = std::atoi(c.number);
    if (c.reading == Reading::kWriteTransaction) {
      ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
      ASSERT_EQ(PutHeadword(0, "Haus"), 0);
    }
    if (c.reading == Reading::kHeldReads) {
      ASSERT_EQ(LexBeginReads(h_), 0);
    }
    EXPECT_EQ(Highest(h_), expected);
    if (c.reading == Reading::kWriteTransaction) {
      ASSERT_EQ(DictEndTransaction(h_, 0), 0);
    }
    if (c.reading == Reading::kHeldReads) {
      ASSERT_EQ(LexEndReads(h_), 0);
    }
  }
}

// A stored record whose fields a TAB separates (as the readers take it) shows its number
// to the scan as one with 0x01 does.
TEST_F(Parts, ARecordSeparatedByTabsShowsItsNumber) {
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, ("7\t" + Records({Transfer("'a'", "300")})).c_str()),
            0);
  ASSERT_EQ(
      DictUpdateTransferPartsChar(h_, 0, ("8\t" + Records({Transfer("'b'", "4000")})).c_str()), 0);
  DamageWith("UPDATE transfer SET parts = replace(parts, X'01', X'09') WHERE num = 8");
  EXPECT_EQ(Highest(h_), 4000);
  EXPECT_EQ(Highest(h_, 1), 4000);
}

// Where the numbers that no stored row uses begin is known only where reads see one
// snapshot; read once, it is kept from one snapshot to the next, raised by this session's
// own writes, and read again after another connection's commit or an undone transaction.
TEST_F(Parts, TheNumbersNoRowUsesAreKnownAcrossSnapshotsUntilAnotherCommitOrAnUndo) {
  ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, "100\t'x'"), 0);
  ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 500, "d"), 0);
  const auto unusedFrom = [&](int counter, int first) {
    int unused = -1;
    EXPECT_EQ(LexNumbersUnusedFrom(h_, 0, counter, first, &unused), 0);
    return unused;
  };
  EXPECT_EQ(unusedFrom(2, 101), 0) << "outside one snapshot nothing is known";
  const auto started = [&] { return lexstore::StatementsStartedForTesting(h_, 0); };
  const auto otherConnection = [&](const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("user.lxd").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
  };
  const struct Step {
    const char* name;
    std::function<void()> before;  // outside the snapshot
    int counter;
    int first;
    int unused;
    bool read;  // the file asked for the answer
  } steps[] = {
      {"the first ask", [] {}, 2, 101, 1, true},
      {"asked again", [] {}, 2, 101, 1, false},
      {"a number in use", [] {}, 2, 100, 0, false},
      {"descriptions", [] {}, 3, 501, 1, true},
      {"own text above the bound",
       [&] { ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, "150\t'x'"), 0); }, 2, 150, 0, false},
      {"above the own text", [] {}, 2, 151, 1, false},
      {"own text below the bound",
       [&] { ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, "120\t'x'"), 0); }, 2, 151, 1, false},
      {"own description", [&] { ASSERT_EQ(DictUpdateTransferDescription(h_, 0, 600, "d"), 0); }, 3,
       600, 0, false},
      {"above the own description", [] {}, 3, 601, 1, false},
      {"another connection's text",
       [&] { otherConnection("INSERT INTO transfer(num, parts) VALUES(300, CAST('x' AS BLOB))"); },
       2, 151, 0, true},
      {"above the other connection's text", [] {}, 2, 301, 1, false},
      {"an undone transaction's text",
       [&] {
         ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
         ASSERT_EQ(DictUpdateTransferPartsChar(h_, 0, "400\t'x'"), 0);
         ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
       },
       2, 301, 1, true},
  };
  // An ask at the start of a snapshot confirms it (one statement), and reads where needed.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.before();
    ASSERT_EQ(LexBeginReads(h_), 0);
    const unsigned long long before = started();
    EXPECT_EQ(unusedFrom(step.counter, step.first), step.unused);
    EXPECT_EQ(started() - before, step.read ? 2U : 1U);
    ASSERT_EQ(LexEndReads(h_), 0);
  }
}

}  // namespace
}  // namespace lexstore_test

namespace transfer_counts {

// The counts kept of every source part's transfer numbers answer as counting them afresh
// from what is stored would, whatever the numbers: close together or far apart (beyond any
// array the counts keep), negative, many to a source part, stored again, deleted, and
// numbers shared between source parts. A model of source part -> numbers is counted anew
// after each step. WF_TRANSFER_COUNTS_STEPS runs more random steps by hand.
int CountIn(const std::map<int, std::vector<int>>& model, int number) {
  int count = 0;
  for (const auto& [part, numbers] : model)
    count += static_cast<int>(std::count(numbers.begin(), numbers.end(), number));
  return count;
}

std::string TextOf(const std::vector<int>& numbers) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    if (i > 0) text += '\x02';
    text +=
        "a\x01"
        "b\x01"
        "c\x01"
        "d\x01"
        "e\x01"
        "f\x01"
        "g\x01"
        "h\x01"
        "i\x01" +
        std::to_string(numbers[i]) + "#1";
  }
  return text;
}

TEST(TransferNumberCounts, AnswerAsCountingWhatIsStoredAfresh) {
  const char* steps = std::getenv("WF_TRANSFER_COUNTS_STEPS");
  const int randomSteps = steps != nullptr ? std::max(std::atoi(steps), 0) : 2000;
  // Source parts and numbers: dense ones, ones far beyond, negative ones.
  const std::vector<int> parts = {1, 2, 3, 5, 8, 40, 4095, 5000, 100000, 2147483647, -7};
  const std::vector<int> numbers = {1, 2, 3, 4, 6, 9, 4100, 9000, 1000000, -3, 0, 2147483647};
  std::mt19937 rng(104);
  std::map<int, std::vector<int>> model;
  lexstore::TransferNumberCounts counts;
  ASSERT_FALSE(counts.Known(1));
  // The first reading finds a few source parts, one stored under a far number.
  const std::vector<std::pair<int, std::vector<int>>> first = {
      {1, {1, 2}}, {2, {2}}, {100000, {3, 1000000}}, {3, {}}, {5, {4, 6, 9, 4100, -3}}};
  for (const auto& [part, found] : first) {
    counts.Add(found);
    if (!found.empty()) model[part] = found;
  }
  counts.Found(1, false);
  ASSERT_TRUE(counts.Known(1));
  const auto same = [&](const std::string& step) {
    for (const int number : numbers)
      ASSERT_EQ(counts.Count(number), CountIn(model, number)) << step << ", number " << number;
  };
  same("the first reading");
  // Stores inside write transactions that commit or roll back, and outside them: a rollback
  // puts back what the transaction's first store of each part found.
  std::map<int, std::vector<int>> committed = model;
  bool inTransaction = false;
  for (int step = 0; step < randomSteps; ++step) {
    const std::string name = "step " + std::to_string(step);
    const unsigned move = rng() % 10;
    if (inTransaction && move == 0) {
      counts.Committed();
      committed = model;
      inTransaction = false;
    } else if (inTransaction && move == 1) {
      counts.RolledBack();
      model = committed;
      inTransaction = false;
      ASSERT_TRUE(counts.Known(1)) << name;
    } else if (!inTransaction && move <= 1) {
      inTransaction = true;
    } else {
      const int part = parts[rng() % parts.size()];
      std::vector<int> stored;
      const int size = static_cast<int>(rng() % 7) - 1;  // -1: deleted
      for (int i = 0; i < size; ++i) stored.push_back(numbers[rng() % numbers.size()]);
      // What the file holds before the store, as the engine reads it for the table.
      const std::string before = model.count(part) != 0 ? TextOf(model[part]) : std::string();
      if (size < 0) {
        counts.Deleted(part, before, inTransaction);
        model.erase(part);
      } else {
        counts.Stored(part, before, TextOf(stored), inTransaction);
        if (stored.empty())
          model.erase(part);
        else
          model[part] = stored;
      }
      if (!inTransaction) committed = model;
    }
    same(name);
    if (HasFatalFailure()) return;
  }
  // Read with a transaction's change in the file: its rollback cannot put back what was
  // before, so the numbers are forgotten.
  counts.Committed();
  counts.Found(1, true);
  counts.RolledBack();
  EXPECT_FALSE(counts.Known(1));
  // Forgotten, nothing is counted until read again.
  counts.Forget();
  EXPECT_FALSE(counts.Known(1));
  counts.Found(2, false);
  for (const int number : numbers) EXPECT_EQ(counts.Count(number), 0);
  // A number more records carry than a byte counts, and fewer again, in a transaction that
  // rolls back and one that commits.
  for (int part = 1; part <= 300; ++part) counts.Stored(part, {}, TextOf({7, 8}), false);
  EXPECT_EQ(counts.Count(7), 300);
  for (int part = 1; part <= 100; ++part)
    counts.Stored(part, TextOf({7, 8}), TextOf({part + 1000}), true);
  EXPECT_EQ(counts.Count(7), 200);
  counts.RolledBack();
  EXPECT_EQ(counts.Count(7), 300);
  EXPECT_EQ(counts.Count(1001), 0);
  for (int part = 1; part <= 290; ++part) counts.Deleted(part, TextOf({7, 8}), true);
  counts.Committed();
  EXPECT_EQ(counts.Count(7), 10);
  EXPECT_EQ(counts.Count(8), 10);
}

// The counts of a dictionary of a million translations, each of a source part of its own,
// as an import of a million lines keeps them: about a byte a number, not the tens of bytes a
// source part's own numbers would take.
TEST(TransferNumberCounts, AMillionTranslationsKeepAboutAMegabyte) {
  constexpr int kParts = 1000000;
  const auto inUse = [] {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
  };
  const long long before = inUse();
  lexstore::TransferNumberCounts counts;
  std::vector<int> numbers(1);
  for (int part = 1; part <= kParts; ++part) {
    numbers[0] = part + 1;
    counts.Add(numbers);
  }
  counts.Found(1, false);
  const long long held = inUse() - before;
  EXPECT_LT(held, 4LL << 20) << held << " bytes";
  EXPECT_EQ(counts.Count(kParts / 2), 1);
  // A store in a transaction keeps its own undo, not the dictionary's.
  counts.Stored(5, TextOf({6}), TextOf({7}), true);
  EXPECT_EQ(counts.Count(7), 2);
  counts.RolledBack();
  EXPECT_EQ(counts.Count(7), 1);
}

}  // namespace transfer_counts

// A dictionary whose system record has a damaged transfer counter (set back onto the number
// of a stored translation, or beyond any number it could hand out): saving an entry that
// needs a new translation number says that the dictionary's numbering is damaged, offers
// no retry that could not succeed, and stores nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "parlorarun.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

constexpr char kDamaged[] =
    "The dictionary's numbering is damaged: the entry cannot be saved, and trying again will "
    "not help.\nbuttons: 1 ok (empty line: ok)\n";

// A counter of the dictionary's system record (int 2: source parts, int 3: transfers).
int Counter(const std::string& path, int index) {
  long h = 0;
  int record[LEX_SYSTEM_INTS] = {};
  EXPECT_EQ(LexCreateSession(&h), 0);
  EXPECT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_READ), 0);
  EXPECT_EQ(DictGetSystemStructEx(h, 0, record), 0);
  LexCloseSession(h);
  return record[index];
}

int TransferCounter(const std::string& path) { return Counter(path, 3); }

// The transfer texts of the file, in the order of their numbers.
std::string TransferTexts(const std::string& path) {
  long h = 0;
  std::string texts;
  EXPECT_EQ(LexCreateSession(&h), 0);
  EXPECT_EQ(LexAttachDictionary(h, 0, path.c_str(), LEX_OPEN_READ), 0);
  char text[LEX_MAX_TRANSFER_PARTS];
  for (int part = 1; part < 1000; ++part)
    if (DictGetTransferPartsChar(h, 0, part, text) == 0)
      texts += std::to_string(part) + ": " + text + "\n";
  LexCloseSession(h);
  return texts;
}

std::string SetTransferCounter(const std::string& path, int value) {
  char bytes[9];
  std::snprintf(bytes, sizeof bytes, "%02X%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF,
                (value >> 16) & 0xFF, (value >> 24) & 0xFF);
  return parloratest::ExecOnDictionaryFile(
      path, "UPDATE sysrec SET data = CAST(substr(data, 1, 12) || x'" + std::string(bytes) +
                "' || substr(data, 17) AS BLOB) WHERE id = 1");
}

TEST(ParloraDamagedNumbering, SavingSaysSoOffersNoRetryAndStoresNothing) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Baum@@@tree\nHaus@@@house\n");
  ASSERT_FALSE(dict.empty());
  // Haus's translation, imported last, took the number below the counter.
  const int counter = TransferCounter(dict);
  const std::string haus = std::to_string(counter - 1) + "#house";
  ASSERT_NE(TransferTexts(dict).find(haus), std::string::npos) << TransferTexts(dict);

  const struct Case {
    const char* name;
    int counter;
  } cases[] = {
      {"set back onto Haus's translation", counter - 1},
      {"negative", -40},
      {"at the int limit", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(SetTransferCounter(dict, c.counter), "");
    const std::string stored = TransferTexts(dict);
    // Sense 1 gets a second translation; 318 asks about translations without subject areas.
    const RunResult run = parlora.Run({"--user-dict", dict, "--ui", "en", "edit", "Baum"},
                                      "field 10433 2\nclick 305\ntype 1449 timber\nclick 1\n"
                                      "click 1\nyes\nok\n");
    EXPECT_NE(run.out.find(kDamaged), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("retry"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Nothing saved."), std::string::npos) << run.out;
    EXPECT_EQ(run.status, 1) << "a refused save fails the run";
    EXPECT_EQ(TransferTexts(dict), stored);
    EXPECT_EQ(TransferCounter(dict), c.counter) << "the record stays as it was";
    const RunResult look = parlora.Run({"--user-dict", dict, "look", "Baum"});
    EXPECT_EQ(look.out.find("timber"), std::string::npos) << look.out;
  }

  // An untouched save of the entry that carries the number keeps its translation: it
  // deletes the translation before numbering it anew, so the number is its own again.
  ASSERT_EQ(SetTransferCounter(dict, counter - 1), "");
  const RunResult save =
      parlora.Run({"--user-dict", dict, "--ui", "en", "edit", "Haus"}, "click 1\n");
  EXPECT_NE(save.out.find("Saved."), std::string::npos) << save.out;
  EXPECT_NE(TransferTexts(dict).find(haus), std::string::npos) << TransferTexts(dict);
  const RunResult look = parlora.Run({"--user-dict", dict, "look", "Baum"});
  EXPECT_EQ(look.out.find("timber"), std::string::npos) << look.out;
}

// A sense description left under the number the source-part counter hands out next (a
// deletion that took the sense's parts but not its description, or a counter set back): the
// new sense would draw that number and show the description as its own. The store says the
// numbering is damaged and leaves the description alone.
TEST(ParloraDamagedNumbering, ALeftoverSenseDescriptionIsNotTakenOver) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Baum@@@tree\nHaus@@@house\n");
  ASSERT_FALSE(dict.empty());
  const int next = Counter(dict, 2);
  ASSERT_EQ(parloratest::ExecOnDictionaryFile(
                dict, "INSERT INTO sdesc(key, num, text) VALUES(CAST('haus' AS BLOB), " +
                          std::to_string(next) + ", CAST('ghostly' AS BLOB))"),
            "");
  std::ofstream(parlora.Path("more.txt"), std::ios::binary) << "Haus@@@homely@@@adj\n";
  parlora.Run({"import", parlora.Path("more.txt"), "--dict", parlora.Path("mine"), "--run"});
  const RunResult look = parlora.Run({"--user-dict", dict, "look", "Haus"});
  EXPECT_EQ(look.out.find("ghostly"), std::string::npos) << look.out;
  EXPECT_NE(look.out.find("house"), std::string::npos) << look.out;
}

}  // namespace

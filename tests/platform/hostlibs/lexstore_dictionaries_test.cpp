/*
 * Exercises how the engine creates, opens, lists, swaps, converts and closes dictionary files, and
 * what it answers when a file is foreign, damaged or of a later format. The tests start from the
 * fixture's session h_, with a fresh user.lxd writable at slot 0, and add further files in the
 * same temporary folder. Damage and odd version stamps are mostly written with plain SQLite calls
 * on a closed file, which is then handed back to the engine. Slot numbers, list entries and error
 * codes are part of what is checked, so changing the slot layout or the entry struct shows up
 * here.
 */
#include <sqlite3.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

using Dictionaries = LexstoreTest;

// Reads the list as raw bytes, so a change to the layout of DictListEntry fails here even when
// code using its field names still compiles.
TEST_F(Dictionaries, ListEntriesCarryPresentFlagAtZeroAndPathAtTwenty) {
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  const auto* bytes = reinterpret_cast<const unsigned char*>(list.data());
  int present = 0;
  std::memcpy(&present, bytes, sizeof present);
  EXPECT_NE(present, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 20)), Path("user.lxd"));
  EXPECT_NE(list[0].writable, 0);
  // One entry takes 304 bytes, so this offset is the present flag of slot 1, which the fixture
  // leaves unused.
  std::memcpy(&present, bytes + 304, sizeof present);
  EXPECT_EQ(present, 0) << "slot 1 is empty";
}

TEST_F(Dictionaries, CreateRefusesAnExistingFileAndLeavesNothingWhenItFails) {
  EXPECT_EQ(DictCreateDB(h_, Path("user.lxd").c_str(), GetWhichDB()), LEX_E_EXISTS);
  // The parent folder is missing, so the create cannot succeed; no file may be left under that
  // name.
  const std::string nowhere = Path("missing-folder/new.lxd");
  EXPECT_NE(DictCreateDB(h_, nowhere.c_str(), GetWhichDB()), 0);
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

// Five files that cannot be opened, each for its own reason. Four exist but are refused as
// LEX_E_FORMAT; the absent one must answer LEX_NOT_FOUND, so a caller can tell a wrong file from a
// missing one.
TEST_F(Dictionaries, ForeignAndDamagedFilesGiveErrorCodes) {
  { std::ofstream(Path("text.lxd")) << "this is not a database at all, just some text\n"; }
  {
    // A sound SQLite database without the engine's tables: being readable by SQLite is not enough.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("foreign.lxd").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  {
    ASSERT_EQ(DictCreateDB(h_, Path("wrongmeta.lxd").c_str(), GetWhichDB()), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("wrongmeta.lxd").c_str(), &db), SQLITE_OK);
    // The schema stays as the engine made it and just the format name differs, so this case
    // reaches the check of the stored value.
    sqlite3_exec(db, "UPDATE lexmeta SET value='other' WHERE name='format'", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
  }
  {
    ASSERT_EQ(DictCreateDB(h_, Path("truncated.lxd").c_str(), GetWhichDB()), 0);
    // 1000 bytes keep the 100-byte header that SQLite puts first but cut off the pages behind it.
    std::filesystem::resize_file(Path("truncated.lxd"), 1000);
  }
  struct Case {
    const char* name;
    int result;
  } cases[] = {{"text.lxd", LEX_E_FORMAT},
               {"foreign.lxd", LEX_E_FORMAT},
               {"wrongmeta.lxd", LEX_E_FORMAT},
               {"truncated.lxd", LEX_E_FORMAT},
               {"absent.lxd", LEX_NOT_FOUND}};
  // Both ways of opening must agree on the code, whether the caller asks for a list entry or a
  // slot number.
  for (const Case& c : cases) {
    DictListEntry entry{};
    EXPECT_EQ(DictOpenDB(h_, Path(c.name).c_str(), GetWhichDB(), LEX_OPEN_READ, &entry), c.result)
        << c.name;
    int number = -1;
    EXPECT_EQ(DictOpenDBEx(h_, Path(c.name).c_str(), GetWhichDB(), LEX_OPEN_READ, &number),
              c.result)
        << c.name;
  }
}

// The file still opens for reading, so the damage is met later, by the calls that use the broken
// tables. Each must turn it into an error code or a plain "no", not a crash or a partial result.
TEST_F(Dictionaries, ADictionaryWithDamagedTablesAnswersErrorCodes) {
  const std::string path = Path("damaged.lxd");
  ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // lemma is gone, sg holds a record of two bytes, and source holds 70000 bytes under x'41', the
    // key "A" asked for below.
    ASSERT_EQ(sqlite3_exec(db,
                           "DROP TABLE lemma; DROP TABLE sg; CREATE TABLE sg(pos, rec);"
                           "INSERT INTO sg VALUES(0, x'0102');"
                           "DROP TABLE source; CREATE TABLE source(key, parts);"
                           "INSERT INTO source VALUES(x'41', zeroblob(70000));",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  // Tables made again otherwise are no schema of the engine's: the file is read, not written.
  EXPECT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_WRITE), LEX_E_SCHEMA);
  ASSERT_EQ(LexAttachDictionary(h_, 1, path.c_str(), LEX_OPEN_READ), 0);
  // The 0x7f filling makes a stray write visible: the first byte must still be 0x7f after the
  // oversized text is refused.
  std::vector<char> text(LEX_MAX_SOURCE_PARTS + 16, '\x7f');
  char hw[LEX_MAX_HEADWORD];
  EXPECT_EQ(DictGetLemmaIndexes(h_, 1, "a", LEX_MODE_AT_OR_AFTER, text.data(), hw), LEX_E_FORMAT);
  {
    // A table only missing is damage a writer meets too.
    const std::string lacking = Path("lacking.lxd");
    ASSERT_EQ(DictCreateDB(h_, lacking.c_str(), GetWhichDB()), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(lacking.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE lemma", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(LexAttachDictionary(h_, 2, lacking.c_str(), LEX_OPEN_WRITE), 0);
    EXPECT_EQ(DictUpdateLemmaIndexes(h_, 2, "a",
                                     "a\x01"
                                     "1"),
              LEX_E_FORMAT);
  }
  int count = -1;
  EXPECT_EQ(DictGetEntryCount(h_, 1, "3", &count), LEX_E_FORMAT);
  // This call answers yes or no, so a missing lemma table reads as "not there" instead of giving
  // an error code.
  EXPECT_FALSE(DoesLemmaExist(h_, 1, "a"));
  EXPECT_EQ(DictGetSourcePartsChar(h_, 1, 3, "A", text.data(), 0), LEX_E_FORMAT)
      << "a stored text longer than the caller's buffer is not copied";
  EXPECT_EQ(text[0], '\x7f');
  SGList* list = nullptr;
  EXPECT_EQ(DictGetSGList(h_, 1, &list), LEX_E_FORMAT);
  FreeSGList(list);
  EXPECT_NE(GetGlobalSGList(h_), nullptr) << "an unreadable list is left out";
}

// Slot 0 is lent to another dictionary and then given back. The order matters: open beside the
// list, save the old entry, set the new one, write, restore the old one, and close the target
// last.
TEST_F(Dictionaries, AnOpenedDictionaryBecomesActiveThroughTheListAndGoesBackAgain) {
  // What the word-list import does with its target dictionary.
  ASSERT_EQ(PutHeadword(0, "old"), 0);
  const std::string target = Path("target.lxd");
  ASSERT_EQ(DictCreateDB(h_, target.c_str(), GetWhichDB()), 0);
  DictListEntry entry{};
  ASSERT_EQ(DictOpenDB(h_, target.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &entry), 0);
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  // DictOpenDB hands back an entry without putting it in the list, so the target is open here but
  // not yet found among the slots.
  EXPECT_FALSE(DictDoesDictExist(target.c_str(), list.data()));
  // The user dictionary stays open while no slot names it; this copy is what brings it back, since
  // entries of databases that are not open are ignored when the list is set.
  const DictListEntry saved = list[0];
  list[0] = entry;
  ASSERT_EQ(DictSetDictList(h_, list.data()), 0);
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  EXPECT_TRUE(DictDoesDictExist(target.c_str(), list.data()));
  ASSERT_EQ(PutHeadword(0, "imported"), 0);
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "old"));

  // Copied before slot 0 is overwritten, because closing the target needs its entry after it has
  // left the list.
  const DictListEntry kept = list[0];
  list[0] = saved;
  ASSERT_EQ(DictSetDictList(h_, list.data()), 0);
  ASSERT_EQ(DictCloseDB(h_, kept), 0);
  EXPECT_TRUE(DoesLemmaExist(h_, 0, "old"));
  EXPECT_FALSE(DoesLemmaExist(h_, 0, "imported"));
  EXPECT_EQ(DictCloseDB(h_, kept), LEX_E_DICT) << "closed once only";

  // A separate session reads the target from disk, which shows that "imported" was stored there
  // and not merely held by the first session.
  long other = 0;
  ASSERT_EQ(LexCreateSession(&other), 0);
  ASSERT_EQ(LexAttachDictionary(other, 0, target.c_str(), LEX_OPEN_READ), 0);
  EXPECT_TRUE(DoesLemmaExist(other, 0, "imported"));
  LexCloseSession(other);
}

// A caller keeps its copy of the list while the stamp stays: every change of a slot (open
// beside the list, set, close) moves it, and asking without a change does not.
TEST_F(Dictionaries, TheListStampMovesWithEveryChangeOfTheList) {
  unsigned long long stamp = 0;
  ASSERT_EQ(LexGetDictListStamp(h_, &stamp), 0);
  unsigned long long again = 0;
  ASSERT_EQ(LexGetDictListStamp(h_, &again), 0);
  EXPECT_EQ(again, stamp);
  // Compares with the stamp of the previous step and then takes the new one as the base, so a step
  // cannot pass on an earlier step's change. Just a difference is required, not a direction.
  const auto moved = [&](const char* what) {
    unsigned long long now = 0;
    EXPECT_EQ(LexGetDictListStamp(h_, &now), 0);
    EXPECT_NE(now, stamp) << what;
    stamp = now;
  };
  const std::string source = Path("source.lxd");
  ASSERT_EQ(DictCreateDB(h_, source.c_str(), GetWhichDB()), 0);
  int number = -1;
  ASSERT_EQ(DictOpenDBEx(h_, source.c_str(), GetWhichDB(), LEX_OPEN_READ, &number), 0);
  moved("opened beside the list");
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  EXPECT_NE(list[number].present, 0);
  // The same database now stands in two slots. Closing it by its number must empty both, as the
  // last two checks of the list show.
  list[5] = list[number];
  ASSERT_EQ(DictSetDictList(h_, list.data()), 0);
  moved("set");
  ASSERT_EQ(DictCloseDBEx(h_, number), 0);
  moved("closed");
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  EXPECT_EQ(list[number].present, 0);
  EXPECT_EQ(list[5].present, 0);
  EXPECT_EQ(LexGetDictListStamp(h_ + 1000, &stamp), LEX_E_HANDLE);
}

// Setting the list succeeds even with unusable entries, which are dropped. Slot 3 has a valid path
// but an unknown id, so the path alone does not make an entry count; slot 4 has nothing but its
// present flag.
TEST_F(Dictionaries, SetDictListIgnoresEntriesOfDatabasesThatAreNotOpen) {
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  list[3] = list[0];
  list[3].id = 12345;  // made up
  list[4].present = 1;
  ASSERT_EQ(DictSetDictList(h_, list.data()), 0);
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  EXPECT_NE(list[0].present, 0);
  EXPECT_EQ(list[3].present, 0);
  EXPECT_EQ(list[4].present, 0);
}

// The path is compared with the entries of the list passed in. A "." in the middle of it must make
// no difference.
TEST_F(Dictionaries, DoesDictExistComparesFilesNotSpellings) {
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(h_, list.data()), 0);
  EXPECT_TRUE(DictDoesDictExist(Path("user.lxd").c_str(), list.data()));
  EXPECT_TRUE(DictDoesDictExist((folder_ / "." / "user.lxd").string().c_str(), list.data()));
  EXPECT_FALSE(DictDoesDictExist(Path("other.lxd").c_str(), list.data()));
}

// What an export must not write into: every open dictionary's file and companions, by
// any spelling; other files, even of the same name elsewhere, are free.
TEST_F(Dictionaries, IsDictionaryFileKnowsEveryOpenFileByAnySpelling) {
  namespace fs = std::filesystem;
  ASSERT_EQ(DictCreateDB(h_, Path("side.lxd").c_str(), GetWhichDB()), 0);
  int side = -1;  // opened, not in the sets
  ASSERT_EQ(DictOpenDBEx(h_, Path("side.lxd").c_str(), GetWhichDB(), LEX_OPEN_READ, &side), 0);
  // One opened through a link: its companions lie beside the file the link points at too.
  ASSERT_EQ(DictCreateDB(h_, Path("target.lxd").c_str(), GetWhichDB()), 0);
  // The engine is given via.lxd, but the data lies in target.lxd. Both names must count as open,
  // while companions are looked for beside target.lxd.
  fs::create_symlink(folder_ / "target.lxd", folder_ / "via.lxd");
  int via = -1;
  ASSERT_EQ(DictOpenDBEx(h_, Path("via.lxd").c_str(), GetWhichDB(), LEX_OPEN_READ, &via), 0);
  fs::create_directory(folder_ / "sub");
  fs::create_symlink(folder_ / "user.lxd", folder_ / "link.lxd");
  fs::create_hard_link(folder_ / "user.lxd", folder_ / "hard.lxd");
  { std::ofstream(Path("other.lxd")) << "x"; }
  // Companion names count when they belong to the real file of an open dictionary. So
  // target.lxd-journal is taken though the engine was given via.lxd, but via.lxd-journal and
  // link.lxd-wal are not.
  const struct {
    std::string path;
    bool open;
  } cases[] = {
      {Path("user.lxd"), true},
      {(folder_ / "." / "user.lxd").string(), true},
      {(folder_ / "sub" / ".." / "user.lxd").string(), true},
      {Path("link.lxd"), true},
      {Path("hard.lxd"), true},
      {Path("user.lxd-wal"), true},
      {Path("user.lxd-shm"), true},
      {Path("user.lxd-journal"), true},
      {Path("user.lxd-locks"), true},
      {Path("link.lxd-wal"), false},  // a new file beside the link
      {Path("side.lxd"), true},
      {Path("other.lxd"), false},
      {Path("sub/user.lxd"), false},
      {Path("user.lxd.xml"), false},
      {Path("missing.lxd"), false},
      {Path("target.lxd"), true},
      {Path("via.lxd"), true},
      {Path("target.lxd-journal"), true},
      {Path("via.lxd-journal"), false},  // a new file beside the link
      {(folder_ / "sub" / ".." / "target.lxd-locks").string(), true},
      {Path("target.lxd.xml"), false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LexIsDictionaryFile(h_, c.path.c_str()) != 0, c.open) << c.path;
  // A null path and an unknown session both answer 0, the same as a file that is free, so a caller
  // cannot tell these cases apart.
  EXPECT_EQ(LexIsDictionaryFile(h_, nullptr), 0);
  EXPECT_EQ(LexIsDictionaryFile(h_ + 1000, Path("user.lxd").c_str()), 0);
  ASSERT_EQ(DictCloseDBEx(h_, side), 0);
  EXPECT_EQ(LexIsDictionaryFile(h_, Path("side.lxd").c_str()), 0) << "closed";
  ASSERT_EQ(DictCloseDBEx(h_, via), 0);
  // Closing releases the companions too, even those found by following the link.
  EXPECT_EQ(LexIsDictionaryFile(h_, Path("target.lxd-journal").c_str()), 0) << "closed";
}

// Slots are handed out downwards from 62, the top of the passive range: the first open gets 62,
// the second 61. Such a dictionary is reached by its number, but a search over the sets passes it
// by.
TEST_F(Dictionaries, OpenDBExTakesAPassiveSlotLeftOutOfTheSets) {
  const std::string source = Path("source.lxd");
  ASSERT_EQ(DictCreateDB(h_, source.c_str(), GetWhichDB()), 0);
  int number = -1;
  ASSERT_EQ(DictOpenDBEx(h_, source.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &number), 0);
  EXPECT_EQ(number, 62);
  ASSERT_EQ(PutHeadword(number, "merged"), 0);
  int count = 0;
  ASSERT_EQ(DictGetEntryCount(h_, number, "3", &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(DoesLemmaExist(h_, number, "merged"));
  EXPECT_FALSE(DoesLemmaExist(h_, LEX_SET_ALL, "merged"));
  int second = -1;
  // The same file may be open twice in one session, and the second open gets a slot of its own.
  ASSERT_EQ(DictOpenDBEx(h_, source.c_str(), GetWhichDB(), LEX_OPEN_READ, &second), 0);
  EXPECT_EQ(second, 61);
  ASSERT_EQ(DictCloseDBEx(h_, number), 0);
  ASSERT_EQ(DictCloseDBEx(h_, second), 0);
  EXPECT_EQ(DictGetEntryCount(h_, number, "3", &count), LEX_E_DICT);
  // Slot 0 is open, so this error is about the unknown kind "7", unlike the closed slot in the
  // line before.
  EXPECT_EQ(DictGetEntryCount(h_, 0, "7", &count), LEX_E_ARGUMENT);
  EXPECT_EQ(ConvertDictVersion2(h_, source.c_str()), 0);
}

// Formats 1 and 2 are stamped 3 once and reported, so the caller reconciles their keys
// exactly once; format 3, other stamps and files that are no dictionary answer 0.
TEST_F(Dictionaries, ConvertDictVersion2StampsFormatsOneAndTwoAsThree) {
  struct Case {
    int version;
    int converted;
  };
  // The version is stamped through the engine itself, which works even for 4 because the file is
  // still of the current format when it is opened for writing.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 0}, Case{4, 0}}) {
    SCOPED_TRACE(c.version);
    const std::string path = Path("v" + std::to_string(c.version) + ".lxd");
    ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
    int number = -1;
    ASSERT_EQ(DictOpenDBEx(h_, path.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &number), 0);
    int record[LEX_SYSTEM_INTS] = {};
    ASSERT_EQ(DictGetSystemStructEx(h_, number, record), 0);
    // The version sits in the upper 16 bits and another value in the lower. For version 2 this is
    // (2 << 16) | 7 = 131079, and after conversion it must be (3 << 16) | 7 = 196615, with the 7
    // untouched.
    record[1] = (c.version << 16) | 7;
    ASSERT_EQ(DictUpdateSystemStructEx(h_, number, record), 0);
    ASSERT_EQ(DictCloseDBEx(h_, number), 0);

    EXPECT_EQ(ConvertDictVersion2(h_, path.c_str()), c.converted);
    // The second call finds the stamp already at 3 and answers 0, so the caller does not reconcile
    // the keys again.
    EXPECT_EQ(ConvertDictVersion2(h_, path.c_str()), 0);
    // Opened for reading because the file stamped 4 would be refused for writing.
    ASSERT_EQ(DictOpenDBEx(h_, path.c_str(), GetWhichDB(), LEX_OPEN_READ, &number), 0);
    ASSERT_EQ(DictGetSystemStructEx(h_, number, record), 0);
    EXPECT_EQ(record[1], ((c.converted != 0 ? 3 : c.version) << 16) | 7);
    ASSERT_EQ(DictCloseDBEx(h_, number), 0);
  }
  std::ofstream(Path("text.lxd")) << "no dictionary";
  EXPECT_EQ(ConvertDictVersion2(h_, Path("text.lxd").c_str()), 0);
  EXPECT_EQ(ConvertDictVersion2(h_, Path("missing.lxd").c_str()), 0);
  EXPECT_EQ(ConvertDictVersion2(h_, nullptr), 0);
}

// A file stamped with a later format (its own stamp or its system record's) is read as it
// stands and never opened for writing, whose records this engine might not keep; the
// stamps are told so that the refusal can name them.
TEST_F(Dictionaries, ALaterFormatIsReadButNotWritten) {
  // sql changes a fresh dictionary; the other fields give the two versions then reported and the
  // answer to opening it for writing.
  struct Case {
    const char* sql;
    int fileVersion;
    int recordVersion;
    int writeOpened;
  };
  // The sysrec updates replace bytes 5 to 8 of the record, its second int, in little-endian order.
  // x'07006300' is 0x00630007: version 0x63 = 99 above a lower half of 7. The cast is needed
  // because || yields text in SQLite. An older record version, 2, still opens for writing.
  const Case cases[] = {
      {"", 1, 3, LEX_OK},
      {"UPDATE lexmeta SET value=99 WHERE name='version'", 99, 3, LEX_E_NEWER_FORMAT},
      {"UPDATE lexmeta SET value=2 WHERE name='version'", 2, 3, LEX_E_NEWER_FORMAT},
      {"UPDATE sysrec SET data=CAST(substr(data,1,4)||x'07006300'||substr(data,9) AS BLOB)", 1, 99,
       LEX_E_NEWER_FORMAT},
      {"UPDATE sysrec SET data=CAST(substr(data,1,4)||x'07000400'||substr(data,9) AS BLOB)", 1, 4,
       LEX_E_NEWER_FORMAT},
      {"UPDATE sysrec SET data=CAST(substr(data,1,4)||x'07000200'||substr(data,9) AS BLOB)", 1, 2,
       LEX_OK},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const std::string path = Path("stamped" + std::to_string(n++) + ".lxd");
    ASSERT_EQ(DictCreateDB(h_, path.c_str(), GetWhichDB()), 0);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    int file = 0;
    int record = 0;
    // Takes a path and no session, so the versions can be asked for even when opening for writing
    // is refused.
    EXPECT_EQ(LexGetFormatVersions(path.c_str(), &file, &record), LEX_OK);
    EXPECT_EQ(file, c.fileVersion);
    EXPECT_EQ(record, c.recordVersion);
    int number = -1;
    EXPECT_EQ(DictOpenDBEx(h_, path.c_str(), GetWhichDB(), LEX_OPEN_WRITE, &number), c.writeOpened);
    // After a refusal there is nothing to close; the read-only open that follows must work in
    // either case.
    if (c.writeOpened == LEX_OK) {
      ASSERT_EQ(DictCloseDBEx(h_, number), 0);
    }
    ASSERT_EQ(DictOpenDBEx(h_, path.c_str(), GetWhichDB(), LEX_OPEN_READ, &number), 0);
    int count = -1;
    EXPECT_EQ(DictGetEntryCount(h_, number, "3", &count), 0);
    ASSERT_EQ(DictCloseDBEx(h_, number), 0);
  }
  int file = 0;
  int record = 0;
  EXPECT_EQ(LexGetFormatVersions(Path("missing.lxd").c_str(), &file, &record), LEX_NOT_FOUND);
}

// Opening a folder gives its files fixed places: user.lxd at 0 and writable, system.lxd at 63 and
// read-only, the other .lxd files from 32 upwards in name order. A file with another ending is
// passed over.
TEST_F(Dictionaries, SessionOverAFolderListsUserSystemAndPassiveFiles) {
  // b.lxd is made before a.lxd, so finding a at 32 and b at 33 shows sorting by name, not by age.
  for (const char* name : {"system.lxd", "b.lxd", "a.lxd"})
    ASSERT_EQ(DictCreateDB(h_, Path(name).c_str(), GetWhichDB()), 0);
  {
    // Attached at slot 5 just long enough to store a headword, then closed before the folder
    // session opens the file.
    ASSERT_EQ(LexAttachDictionary(h_, 5, Path("b.lxd").c_str(), LEX_OPEN_WRITE), 0);
    ASSERT_EQ(PutHeadword(5, "passiv"), 0);
    ASSERT_EQ(DictCloseDBEx(h_, 5), 0);
  }
  std::ofstream(Path("notes.txt")) << "not a dictionary";
  long folderSession = 0;
  ASSERT_EQ(LexOpenSession(folder_.string().c_str(), &folderSession), 0);
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(folderSession, list.data()), 0);
  EXPECT_EQ(std::string(list[0].path), Path("user.lxd"));
  EXPECT_NE(list[0].writable, 0);
  // Passive dictionaries lie in 32-62, where the passive set (67) looks for them.
  EXPECT_EQ(std::string(list[32].path), Path("a.lxd"));
  EXPECT_EQ(std::string(list[33].path), Path("b.lxd"));
  EXPECT_EQ(list[34].present, 0);
  EXPECT_EQ(list[1].present, 0);
  EXPECT_EQ(std::string(list[63].path), Path("system.lxd"));
  EXPECT_EQ(list[63].writable, 0);
  EXPECT_TRUE(DoesLemmaExist(folderSession, LEX_SET_PASSIVE, "passiv"));
  EXPECT_FALSE(DoesLemmaExist(folderSession, LEX_SET_0_TO_31, "passiv"));
  EXPECT_EQ(LexCloseSession(folderSession), 0);
  EXPECT_EQ(DictGetDictList(folderSession, list.data()), LEX_E_HANDLE);

  // Unlike notes.txt, a damaged file with the .lxd ending is not skipped: it makes opening the
  // whole folder fail.
  std::ofstream(Path("broken.lxd")) << "garbage";
  EXPECT_EQ(LexOpenSession(folder_.string().c_str(), &folderSession), LEX_E_FORMAT);
}

// The bounds keep a handle positive and within a 32-bit int. A closed handle must stay invalid, so
// closing it twice is reported and does not end another session.
TEST_F(Dictionaries, HandlesAreSmallDistinctIntegers) {
  long a = 0;
  long b = 0;
  ASSERT_EQ(LexCreateSession(&a), 0);
  ASSERT_EQ(LexCreateSession(&b), 0);
  EXPECT_NE(a, b);
  EXPECT_GT(a, 0);
  EXPECT_LT(b, 1L << 30);
  LexCloseSession(a);
  LexCloseSession(b);
  EXPECT_EQ(LexCloseSession(a), LEX_E_HANDLE);
}

}  // namespace
}  // namespace lexstore_test

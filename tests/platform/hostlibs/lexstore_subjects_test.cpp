/*
 * Checks the subject-area lists: how they are stored per dictionary, joined into a session's
 * global list, searched, copied, extended and turned into keys. A record hangs in its tree by its
 * parent field, which holds another record's key, or "1root" for a top-level area. The tests build
 * lists with Record and MakeList, pass them to the list functions directly or store them in a
 * dictionary first, and compare the resulting order through Keys. Dictionary 0 is the active one
 * and is used without being added; the others must be attached before a list can go into them.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lexstore_fixture.h"

namespace lexstore_test {
namespace {

using SubjectAreas = LexstoreTest;

// Lets a unique_ptr release lists through FreeSGList, so a list is also freed when a failed ASSERT
// leaves the test early.
struct ListFree {
  void operator()(SGList* l) const { FreeSGList(l); }
};
using List = std::unique_ptr<SGList, ListFree>;

// Copies without a length check, so each text must fit its field together with its terminator.
SGRecord Record(const char* parent, const char* key, const char* german, const char* english,
                int dict = 0) {
  // Zeroing the whole record leaves the mark 0, the further names empty and the bytes behind each
  // terminator equal, which the raw comparison in the round-trip test needs.
  SGRecord r{};
  std::strcpy(r.parent, parent);
  std::strcpy(r.key, key);
  std::strcpy(r.names[0], german);
  std::strcpy(r.names[1], english);
  r.dictionary = dict;
  return r;
}

// Sets no count itself: it relies on CreateSGList(n) returning a list whose count is already n. An
// empty vector gives an empty list, which serves to clear a stored one.
List MakeList(const std::vector<SGRecord>& records) {
  List list(CreateSGList(static_cast<int>(records.size())));
  for (size_t i = 0; i < records.size(); ++i) list->records[i] = records[i];
  return list;
}

// Keeps the order of the records, so a comparison with its result checks their positions as well
// as their presence. The list must not be null.
std::vector<std::string> Keys(const SGList* list) {
  std::vector<std::string> keys;
  for (int i = 0; i < list->count; ++i) keys.emplace_back(list->records[i].key);
  return keys;
}

// tech > comp > net, tech > elec; med
List Sample() {
  // The order is deliberately not that of the tree, "net" coming before both its ancestors. Tests
  // refer to the positions: net 0, tech 1, elec 2, med 3, comp 4.
  return MakeList({Record("comp", "net", "Netze", "Networks"),
                   Record("1root", "tech", "Technik", "Technology"),
                   Record("tech", "elec", "Elektrotechnik", "Electrical engineering"),
                   Record("1root", "med", "Medizin", "Medicine"),
                   Record("tech", "comp", "Computer", "Computing")});
}

TEST_F(SubjectAreas, StoredListsRoundTripWithTheirDictionaryNumber) {
  AddDictionary(7, "passive.lxd");
  SGList* read = nullptr;
  // Code 80 still hands over a list, an empty one that the caller has to free.
  EXPECT_EQ(DictGetSGList(h_, 7, &read), 80) << "no list yet";
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->count, 0);
  FreeSGList(read);

  List list = Sample();
  list->records[0].mark = 1;
  ASSERT_EQ(DictUpdateSGList(h_, 7, list.get()), 0);
  ASSERT_EQ(DictGetSGList(h_, 7, &read), 0);
  List back(read);
  ASSERT_EQ(back->count, 5);
  for (int i = 0; i < 5; ++i) {
    // Compares 512 raw bytes rather than strings, so bytes after a terminator count too.
    EXPECT_EQ(std::memcmp(back->records[i].parent, list->records[i].parent, 512), 0);
    // The records went in with dictionary 0; the number read back is that of the dictionary they
    // were read from.
    EXPECT_EQ(back->records[i].dictionary, 7);
    EXPECT_EQ(back->records[i].mark, 0) << "marks are not stored";
  }
}

TEST_F(SubjectAreas, GlobalListJoinsSystemActiveAndPassiveKeepingEachKeyOnce) {
  AddDictionary(63, "system.lxd");
  AddDictionary(3, "passive.lxd");
  // The temporary list lives until the end of the full expression, so the pointer stays valid for
  // the whole call.
  ASSERT_EQ(DictUpdateSGList(h_, 63, MakeList({Record("1root", "tech", "Technik", "")}).get()), 0);
  ASSERT_EQ(DictUpdateSGList(h_, 0,
                             MakeList({Record("1root", "TECH", "Mine", ""),
                                       Record("tech", "mine", "Eigenes", "")})
                                 .get()),
            0);
  ASSERT_EQ(DictUpdateSGList(h_, 3, MakeList({Record("1root", "law", "Recht", "")}).get()), 0);
  const SGList* global = GetGlobalSGList(h_);
  ASSERT_NE(global, nullptr);
  // The lists join in the order 63, 0, 3. Keys are compared without regard to case, so "TECH" of
  // dictionary 0 is dropped in favour of the system's "tech", while its child "mine" stays.
  EXPECT_EQ(Keys(global), (std::vector<std::string>{"tech", "mine", "law"}));
  EXPECT_EQ(global->records[0].dictionary, 63);
  EXPECT_EQ(global->records[1].dictionary, 0);
  EXPECT_EQ(global->records[2].dictionary, 3);

  ASSERT_EQ(DictUpdateSGList(h_, 3, MakeList({}).get()), 0);
  ASSERT_EQ(ReloadGlobalSGList(h_), 0);
  // Dictionary 3 now holds an empty list, so "law" is gone and two of the three areas remain.
  EXPECT_EQ(GetGlobalSGList(h_)->count, 2);
  EXPECT_EQ(GetGlobalSGList(999), nullptr);
}

TEST_F(SubjectAreas, LookUpsFindByKeyNameParentAndChild) {
  List list = Sample();
  const SGList* l = list.get();
  int i = -1;
  EXPECT_TRUE(FindInternSG(l, "TECH", &i));
  EXPECT_EQ(i, 1);
  // "Technik" is a display name, and this look-up compares keys only.
  EXPECT_FALSE(FindInternSG(l, "Technik", &i));
  EXPECT_TRUE(FindExternSG(l, "computing", &i));
  EXPECT_EQ(i, 4);
  // The last argument selects the language of the names: 1 is English, 0 German, where the same
  // area is called "Medizin".
  EXPECT_TRUE(FindIndexByExternNameSG(l, "Medicine", &i, 1));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(FindIndexByExternNameSG(l, "Medicine", &i, 0));
  // An empty parent matches under whatever parent the name stands. A given one must be the direct
  // parent: "tech" is only the grandparent of "net", so it does not match.
  EXPECT_TRUE(FindExistingSG(l, "Netze", ""));
  EXPECT_TRUE(FindExistingSG(l, "Netze", "comp"));
  EXPECT_FALSE(FindExistingSG(l, "Netze", "tech"));
  EXPECT_TRUE(FindParentSG(l, "tech", &i));
  EXPECT_EQ(i, 2) << "first child of tech";
  EXPECT_FALSE(FindParentSG(l, "net", &i));

  std::vector<int> children;
  // The search begins at the index passed in and stores the hit there, so the loop must step past
  // it to avoid finding it again: from 0 it finds 2, from 3 it finds 4, from 5 nothing.
  for (int at = 0; FindChildSG(l, "tech", &at); ++at) children.push_back(at);
  EXPECT_EQ(children, (std::vector<int>{2, 4}));

  EXPECT_TRUE(IsInListSG(l, "Med"));
  EXPECT_FALSE(IsInListSG(l, "law"));
  // Ancestors count at any distance: net leads to comp, and comp to tech.
  EXPECT_TRUE(IsSubEntrySG(l, "net", "tech"));
  EXPECT_TRUE(IsSubEntrySG(l, "comp", "comp")) << "nothing moves under itself";
  EXPECT_FALSE(IsSubEntrySG(l, "tech", "net"));
  EXPECT_FALSE(IsSubEntrySG(l, "med", "tech"));

  const SGRecord probe = Record("TECH", "Comp", "", "", 0);
  EXPECT_TRUE(IndexOfParentChildASG(l, &probe, 1, &i, 0));
  EXPECT_EQ(i, 4);
  // Same parent and key as the record at index 4, but dictionary 63 instead of 0: the dictionary
  // number has to match too.
  const SGRecord other = Record("tech", "comp", "", "", 63);
  EXPECT_FALSE(IndexOfParentChildASG(l, &other, 1, &i, 0));
}

TEST_F(SubjectAreas, ParentCyclesInAListEndTheWalks) {
  // Each record is the other's parent, so a walk upwards never arrives at "1root". It must still
  // end, and the copy must keep both records although no root leads to them.
  List list = MakeList({Record("b", "a", "A", ""), Record("a", "b", "B", "")});
  EXPECT_FALSE(IsSubEntrySG(list.get(), "a", "zzz"));
  List copy(CreateSGList(2));
  ASSERT_EQ(CopySGList(copy.get(), list.get(), 13, 0), 0);
  EXPECT_EQ(copy->count, 2);
}

TEST_F(SubjectAreas, CopyPutsEachParentsChildrenTogetherSortedByName) {
  List list = Sample();
  list->records[3].mark = 1;
  List copy(CreateSGList(list->count));
  ASSERT_EQ(CopySGList(copy.get(), list.get(), 13, 0), 0);
  // Each area is followed by its whole subtree before its next sibling. In German, Medizin sorts
  // before Technik and Computer before Elektrotechnik, with "net" directly behind its parent
  // "comp".
  EXPECT_EQ(Keys(copy.get()), (std::vector<std::string>{"med", "tech", "comp", "net", "elec"}));
  for (int i = 0; i < copy->count; ++i) EXPECT_EQ(copy->records[i].mark, 0);
  // Copying into a list that is already filled replaces its records instead of appending to them.
  ASSERT_EQ(CopySGList(copy.get(), list.get(), 13, 1), 0);
  EXPECT_EQ(Keys(copy.get()), (std::vector<std::string>{"med", "tech", "comp", "net", "elec"}))
      << "English: Computing < Electrical engineering";
  List tooSmall(CreateSGList(2));
  // Five records do not fit into a list created for two, which is reported as an error.
  EXPECT_NE(CopySGList(tooSmall.get(), list.get(), 13, 0), 0);

  // Marks come over by key.
  ASSERT_EQ(TransferSelectionsSG(copy.get(), list.get()), 0);
  int i = 0;
  // The copy has another order, so the area is looked up again: "med" is at index 3 in the source
  // and at 0 in the copy.
  ASSERT_TRUE(FindInternSG(copy.get(), "med", &i));
  EXPECT_EQ(copy->records[i].mark, 1);
}

TEST_F(SubjectAreas, HierarchyIsAddedWithTheMissingParents) {
  List working = Sample();
  SGList* target = CreateSGList(0);
  // Record 0 is "net"; its ancestors are added ahead of it, from the top down.
  ASSERT_EQ(AddSGHierarchy2List(working.get(), &target, h_, 0, working->records[0]), 0);
  List owned(target);
  EXPECT_EQ(Keys(owned.get()), (std::vector<std::string>{"tech", "comp", "net"}));
  // The call takes the address of the pointer and may put another list there, so the owner lets go
  // before the call and takes over whatever comes back.
  target = owned.release();
  // Record 2 is "elec", whose parent "tech" is already in the target, so only one record is added.
  ASSERT_EQ(AddSGHierarchy2List(working.get(), &target, h_, 0, working->records[2]), 0);
  owned.reset(target);
  EXPECT_EQ(Keys(owned.get()), (std::vector<std::string>{"tech", "comp", "net", "elec"}));

  // From a source list first, the global list second; added records become the active
  // dictionary's; an empty English name takes the German one.
  List source = MakeList({Record("med", "card", "Kardiologie", "", 40)});
  List global = MakeList({Record("1root", "med", "Medizin", "Medicine", 63)});
  SGList* active = nullptr;
  ASSERT_EQ(DictGetSGList(h_, 0, &active), 80);
  // "card" comes from the source list, and its parent "med", missing there, from the global list.
  // The record's dictionary number changes from 40 to 0.
  ASSERT_EQ(TransferHierarchySG(h_, &active, source.get(), global.get(), source->records[0], 1), 0);
  List result(active);
  ASSERT_EQ(Keys(result.get()), (std::vector<std::string>{"med", "card"}));
  EXPECT_EQ(result->records[1].dictionary, 0);
  EXPECT_STREQ(result->records[1].names[1], "Kardiologie");

  EXPECT_EQ(RemoveEntrySG(result.get(), "MED"), 0);
  // Only the named record goes; its child "card" stays in the list.
  EXPECT_EQ(Keys(result.get()), (std::vector<std::string>{"card"}));
  EXPECT_EQ(RemoveEntrySG(result.get(), "med"), 80);
}

TEST_F(SubjectAreas, InsertRegistersANameUnderAParentWithItsCodes) {
  AddDictionary(63, "system.lxd");
  ASSERT_EQ(
      DictUpdateSGList(h_, 63, MakeList({Record("1root", "tech", "Technik", "Technology")}).get()),
      0);
  // The rows run in order against the same dictionary, and later ones depend on earlier ones: the
  // second "Robotik" gets 2 because the first was registered. Code 2 also meets a name that equals
  // an existing display name or key, ignoring case; 3 is for an unknown parent, an empty name or
  // one with control characters.
  struct Case {
    const char* name;
    const char* parent;
    int code;
  } cases[] = {
      {"Robotik", "tech", 0}, {"Robotik", "tech", 2},  {"technology", "", 2}, {"tech", "", 2},
      {"Mein Gebiet", "", 0}, {"Unter", "nowhere", 3}, {"", "", 3},           {"Mit\tTab", "", 3},
      {"Zeile\n", "", 3},     {"Steuer\x01", "", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(DictInsertSG(c.name, c.parent, h_, 0), c.code) << c.name;
  SGList* read = nullptr;
  ASSERT_EQ(DictGetSGList(h_, 0, &read), 0);
  List stored(read);
  // The system dictionary's parent came along so that the active list is a whole tree.
  EXPECT_EQ(Keys(stored.get()), (std::vector<std::string>{"tech", "Robotik", "Mein Gebiet"}));
  EXPECT_STREQ(stored->records[1].parent, "tech");
  // An empty parent argument is stored as "1root".
  EXPECT_STREQ(stored->records[2].parent, "1root");
  // The single name given also fills the slots of the further languages.
  EXPECT_STREQ(stored->records[2].names[4], "Mein Gebiet");
  EXPECT_TRUE(FindInternSG(GetGlobalSGList(h_), "Robotik", nullptr)) << "global list reloaded";

  EXPECT_EQ(DictInsertSG("x", "", h_, 5), 5) << "no dictionary there";
  ASSERT_EQ(LexAttachDictionary(h_, 5, Path("system.lxd").c_str(), LEX_OPEN_READ), 0);
  EXPECT_EQ(DictInsertSG("x", "", h_, 5), 5) << "read-only";
}

// A new area is a row after the last, whatever numbers the rows carry; a list that
// cannot be read gets no row and no rewrite.
TEST_F(SubjectAreas, InsertAddsARowAfterTheLastAndNoneToADamagedList) {
  const struct {
    const char* name;
    const char* damage;
    int code;
    // Left empty where the stored list is expected to be unreadable.
    std::vector<std::string> keys;
  } cases[] = {
      {"numbers beyond 32 bits", "UPDATE sg SET pos = 4294967296 + pos", 0, {"tech", "Neu"}},
      {"a negative number", "UPDATE sg SET pos = -7", 0, {"tech", "Neu"}},
      {"the highest number", "UPDATE sg SET pos = 9223372036854775807", 4, {"tech"}},
      {"a record cut short", "UPDATE sg SET rec = x'00'", 5, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(DictUpdateSGList(h_, 0, MakeList({Record("1root", "tech", "Technik", "Tech")}).get()),
              0);
    // The damage follows the store, so the insert meets rows numbered or cut in a way that storing
    // the list did not produce. 9223372036854775807 is the largest signed 64-bit integer: no
    // higher number is left for a new row, hence code 4 and an unchanged list.
    DamageWith(c.damage);
    EXPECT_EQ(DictInsertSG("Neu", "", h_, 0), c.code);
    SGList* read = nullptr;
    const int rc = DictGetSGList(h_, 0, &read);
    // Takes ownership before the code is examined, so the list is freed in the failing case as
    // well.
    List stored(read);
    if (c.keys.empty()) {
      EXPECT_EQ(rc, LEX_E_FORMAT);
    } else {
      ASSERT_EQ(rc, 0);
      EXPECT_EQ(Keys(stored.get()), c.keys);
    }
    // Removes the rows so that the next case starts without this one's damage.
    DamageWith("DELETE FROM sg");
  }
}

TEST_F(SubjectAreas, InsertRefusesNestingDeeperThanEightLevels) {
  // The empty parent makes L1 a top-level area; each further level goes under the one before, so
  // L8 is the eighth and L9 would be the ninth.
  std::string parent = "";
  for (int level = 1; level <= 8; ++level) {
    const std::string name = "L" + std::to_string(level);
    ASSERT_EQ(DictInsertSG(name.c_str(), parent.c_str(), h_, 0), 0) << level;
    parent = name;
  }
  EXPECT_EQ(DictInsertSG("L9", parent.c_str(), h_, 0), 3);
}

TEST_F(SubjectAreas, AGlobalListHandedOutStaysReadableUntilTheNextGet) {
  ASSERT_EQ(DictUpdateSGList(h_, 0, Sample().get()), 0);
  const SGList* held = GetGlobalSGList(h_);
  ASSERT_NE(held, nullptr);
  // Copies the texts, so the later comparison would notice a change in the list still held.
  const std::vector<std::string> before = Keys(held);
  // Registering areas and storing lists while a caller holds the list.
  ASSERT_EQ(DictInsertSG("Robotik", "tech", h_, 0), 0);
  ASSERT_EQ(DictInsertSG("Optik", "", h_, 0), 0);
  ASSERT_EQ(DictUpdateSGList(h_, 0, Sample().get()), 0);
  EXPECT_EQ(Keys(held), before);
  ASSERT_EQ(DictInsertSG("Optik", "", h_, 0), 0) << "the stored list was replaced";
  // This call ends the guarantee for the list held so far, so it must not be read from here on.
  const SGList* fresh = GetGlobalSGList(h_);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(FindInternSG(fresh, "Optik", nullptr));
  EXPECT_FALSE(FindInternSG(fresh, "Robotik", nullptr));
}

TEST_F(SubjectAreas, AnAbortedRegistrationLeavesTheGlobalList) {
  ASSERT_EQ(DictUpdateSGList(h_, 0, Sample().get()), 0);
  ASSERT_EQ(DictBeginTransaction(h_, 0), 0);
  ASSERT_EQ(DictInsertSG("Robotik", "tech", h_, 0), 0);
  EXPECT_TRUE(FindInternSG(GetGlobalSGList(h_), "Robotik", nullptr)) << "seen inside";
  ASSERT_EQ(DictAbortTransaction(h_, 0), 0);
  // The list is fetched again after the abort, since the one seen inside the transaction contained
  // "Robotik".
  const SGList* global = GetGlobalSGList(h_);
  ASSERT_NE(global, nullptr);
  EXPECT_FALSE(FindInternSG(global, "Robotik", nullptr));
  EXPECT_TRUE(FindInternSG(global, "tech", nullptr));
}

TEST_F(SubjectAreas, CanDeleteOnlyWhatNoSystemOrPassiveDictionaryUses) {
  AddDictionary(63, "system.lxd");
  ASSERT_EQ(DictUpdateSGList(
                h_, 63,
                MakeList({Record("1root", "tech", "Technik", ""), Record("own", "sub", "Sub", "")})
                    .get()),
            0);
  ASSERT_EQ(DictUpdateSGList(h_, 0,
                             MakeList({Record("1root", "own", "Eigen", ""),
                                       Record("1root", "solo", "Allein", "")})
                                 .get()),
            0);
  ASSERT_EQ(ReloadGlobalSGList(h_), 0);
  EXPECT_FALSE(CanDeleteSG2(h_, "tech"));
  EXPECT_FALSE(CanDeleteSG2(h_, "own")) << "a sub-area lives in the system dictionary";
  EXPECT_TRUE(CanDeleteSG2(h_, "solo"));
}

TEST_F(SubjectAreas, IsSubEntryDBAcceptsKeysOrDisplayNames) {
  ASSERT_EQ(DictUpdateSGList(h_, 0, Sample().get()), 0);
  EXPECT_TRUE(IsSubEntryDBSG(h_, 0, "net", "tech"));
  EXPECT_TRUE(IsSubEntryDBSG(h_, 0, "Netze", "Technik"));
  EXPECT_FALSE(IsSubEntryDBSG(h_, 0, "Technik", "Netze"));
  // Unlike IsSubEntrySG, this check does not count an area as lying under itself.
  EXPECT_FALSE(IsSubEntryDBSG(h_, 0, "tech", "tech"));
  EXPECT_FALSE(IsSubEntryDBSG(h_, 0, "unknown", "tech"));
}

TEST_F(SubjectAreas, UnterminatedFieldsOfAHostileListStayInsideTheirRecords) {
  SGRecord r{};
  // Fills the field to its last byte and leaves no terminator, so a reader has to stop at the
  // field's size.
  std::memset(r.key, 'k', sizeof r.key);
  std::memset(r.parent, 'p', sizeof r.parent);
  std::strcpy(r.names[0], "Name");
  List list = MakeList({r});
  // Eight guard bytes follow the 64 of the key, to show a write beyond it.
  char key[64 + 8];
  std::memset(key, '#', sizeof key);
  ASSERT_TRUE(MakeInternFromExternSG(list.get(), key, "Name", ""));
  // The 64 characters are cut to 63 to make room for the terminator.
  EXPECT_EQ(std::string(key), std::string(63, 'k'));
  EXPECT_EQ(key[64], '#') << "nothing written past the 64-byte key";
  // The comparison uses the field's 64 characters: 65 are a different key, exactly 64 the same
  // one.
  EXPECT_FALSE(IsInListSG(list.get(), std::string(65, 'k').c_str()));
  EXPECT_TRUE(IsInListSG(list.get(), std::string(64, 'k').c_str()));
}

TEST_F(SubjectAreas, MakeInternKeysAreUniqueOrReuseTheSameArea) {
  List list = Sample();
  char key[64];
  ASSERT_TRUE(MakeInternFromExternSG(list.get(), key, "Netze", "comp"));
  // An area of this name already exists under "comp", so its key is returned instead of a new one.
  EXPECT_STREQ(key, "net");
  ASSERT_TRUE(MakeInternFromExternSG(list.get(), key, "Neue Sache", ""));
  EXPECT_STREQ(key, "Neue_Sache");
  List clash = MakeList({Record("1root", "Neue_Sache", "Anders", "")});
  ASSERT_TRUE(MakeInternFromExternSG(clash.get(), key, "Neue Sache", ""));
  // The key is taken by an area with a different name, so a number is appended.
  EXPECT_STREQ(key, "Neue_Sache_2");
  EXPECT_FALSE(MakeInternFromExternSG(list.get(), key, "", ""));
  const std::string longName(200, 'n');
  ASSERT_TRUE(MakeInternFromExternSG(list.get(), key, longName.c_str(), ""));
  // A long name is shortened so that the key and its terminator fit into 64 bytes.
  EXPECT_LT(std::strlen(key), 64u);
}

}  // namespace
}  // namespace lexstore_test

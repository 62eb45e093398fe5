// Which entries a word list's check takes again after a change: those that changed, those
// that read them by their words, and what all those read; never one that reads nothing of
// them.

#include "shell/import/recheckscope.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using recheckscope::EntryTexts;

// An entry: its headword (also its lines' source), its targets, its area names, whether it
// changed and whether it still has lines.
struct Entry {
  Entry(std::string h, std::vector<std::string> t, std::vector<std::string> a = {}, bool c = false,
        bool l = true)
      : headword(std::move(h)), targets(std::move(t)), areas(std::move(a)), changed(c), lines(l) {}
  std::string headword;
  std::vector<std::string> targets;
  std::vector<std::string> areas;
  bool changed;
  bool lines;
};

struct Search {
  std::vector<std::string> headwords;  // of the entries to check
  bool failed = false;
};

// The entries, then `others` that have nothing to do with them (so that what is taken
// stays below half the list).
Search SearchOf(std::vector<Entry> entries, std::size_t failAt = SIZE_MAX,
                std::size_t others = 10) {
  const std::size_t given = entries.size();
  for (std::size_t i = 0; i < others; ++i)
    entries.emplace_back("qx" + std::to_string(i), std::vector<std::string>{"zy"});
  std::vector<char> changed;
  std::vector<char> withLines;
  for (const Entry& e : entries) {
    changed.push_back(e.changed ? 1 : 0);
    withLines.push_back(e.lines ? 1 : 0);
  }
  Search out;
  const std::vector<std::size_t> found = recheckscope::EntriesToCheck(
      changed, withLines,
      [&](std::size_t entry, EntryTexts& texts) {
        if (entry == failAt) return false;
        texts.headword = entries[entry].headword;
        texts.sources = {entries[entry].headword};
        texts.targets = entries[entry].targets;
        texts.areas = entries[entry].areas;
        return true;
      },
      &out.failed);
  for (const std::size_t entry : found)
    out.headwords.push_back(entry < given ? entries[entry].headword : "other");
  return out;
}

TEST(RecheckScope, TextsAreComparedFoldedIntoWords) {
  const struct {
    const char* text;
    const char* folded;
  } cases[] = {
      {"Haus", "haus"},
      {"Stra\xDF"
       "e",
       "strasse"},
      {"\xD6l-Preis", "ol preis"},
      {"  etw. in  etw. bringen ", "etw in etw bringen"},
      {"\xC9t\xE9", "ete"},
      {"a\tb\x7F"
       "c\x01"
       "d",
       "a b c d"},
      {"\x8Auper \x9C"
       "uvre",
       "super oeuvre"},
      {"s.o./s.th.", "s o s th"},
      {"", ""},
      {"...", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(recheckscope::Folded(c.text), c.folded) << c.text;
}

// Each case: the entries, and those a search takes (in their order).
TEST(RecheckScope, TakesWhatChangedWhatReadsItAndWhatThoseRead) {
  const struct {
    const char* name;
    std::vector<Entry> entries;
    std::vector<std::string> taken;
  } cases[] = {
      {"nothing changed", {{"Haus", {"house"}}, {"bringen", {"bring"}}}, {}},
      {"a noun's tail and compound heads read the verb, others not",
       {{"bringen", {"bring"}, {}, true}, {"Vorbringen", {"plea"}}, {"Haus", {"house"}}},
       {"bringen", "Vorbringen"}},
      {"a form with an ending reads the entry without it, over steps",
       {{"bringen", {"bring"}, {}, true}, {"Vorbringen", {"plea"}}, {"Vorbringens", {"pleas"}}},
       {"bringen", "Vorbringen", "Vorbringens"}},
      {"over steps: what reads what reads the change",
       {{"anlauf", {"run-up"}, {}, true},
        {"Anlaufen", {"start"}},
        {"Wiederanlaufen", {"restart"}},
        {"Haus", {"house"}}},
       {"anlauf", "Anlaufen", "Wiederanlaufen"}},
      {"a changed entry without lines is not checked, what read it is",
       {{"bringen", {}, {}, true, false}, {"Vorbringen", {"plea"}}},
       {"Vorbringen"}},
      {"a word with an ending of up to three letters reads the word without it",
       {{"grand", {"big"}, {}, true},
        {"grande", {"big"}},
        {"grandes", {"big"}},
        {"grandiose", {"magnificent"}},
        {"Ding", {"grand1"}}},
       {"grand", "grande", "grandes"}},
      {"a word of a target or a frame",
       {{"look", {"schauen"}, {}, true}, {"look after", {"sich k\xFCmmern"}}, {"Haus", {"look"}}},
       {"look", "look after", "Haus"}},
      {"case and accents do not part",
       {{"\xC9t\xE9", {"summer"}, {}, true}, {"Ete", {"x"}}, {"Sp\xE4tsommer", {"late summer"}}},
       {"\xC9t\xE9", "Ete"}},
      {"what the checked read comes along",
       {{"Boot", {"boat"}},
        {"Hausboot", {"houseboat"}, {}, true},
        {"Haus", {"house"}},
        {"Bank", {"bench"}}},
       {"Boot", "Hausboot"}},
      {"an area named alike in another case, and what names it as that one does",
       {{"Haus", {"house"}, {"Recht"}, true},
        {"Bank", {"bench"}, {"recht"}},
        {"Tisch", {"table"}, {"Recht"}},
        {"Stuhl", {"chair"}, {"Medizin"}}},
       {"Haus", "Bank", "Tisch"}},
      {"an area of the same name",
       {{"Haus", {"house"}, {"Recht"}, true},
        {"Tisch", {"table"}, {"Recht"}},
        {"Stuhl", {"chair"}, {"Medizin"}},
        {"Bank", {"bench"}, {"medizin"}}},
       {"Haus"}},
  };
  for (const auto& c : cases) {
    const Search search = SearchOf(c.entries);
    EXPECT_FALSE(search.failed) << c.name;
    EXPECT_EQ(search.headwords, c.taken) << c.name;
  }
}

// Once the search takes more than half the entries with lines, it takes all of them: the
// check of the whole list costs no more than the search would save.
TEST(RecheckScope, MostOfTheListIsAllOfIt) {
  const std::vector<Entry> entries = {{"bringen", {"bring"}, {}, true},
                                      {"Vorbringen", {"plea"}},
                                      {"Mitbringen", {"bringing"}},
                                      {"Haus", {"house"}},
                                      {"Bank", {"bench"}, {}, false, false}};
  EXPECT_EQ(SearchOf(entries, SIZE_MAX, 0).headwords,
            (std::vector<std::string>{"bringen", "Vorbringen", "Mitbringen", "Haus"}));
  // Half of them is not most.
  EXPECT_EQ(SearchOf(entries, SIZE_MAX, 2).headwords,
            (std::vector<std::string>{"bringen", "Vorbringen", "Mitbringen"}));
}

// Texts that cannot be read (a damaged scratch record) end the search with nothing taken,
// wherever they are met.
TEST(RecheckScope, TextsThatCannotBeReadGiveNothing) {
  const std::vector<Entry> entries = {
      {"bringen", {"bring"}, {}, true}, {"Vorbringen", {"plea"}}, {"Haus", {"house"}}};
  for (std::size_t failAt = 0; failAt < entries.size(); ++failAt) {
    const Search search = SearchOf(entries, failAt);
    EXPECT_TRUE(search.failed) << failAt;
    EXPECT_TRUE(search.headwords.empty()) << failAt;
  }
  EXPECT_FALSE(SearchOf(entries).failed);
}

}  // namespace

namespace {

// An entry as the check recorded it: what its import and build read and wrote (keys as small
// numbers), whether it read anything, whether it changed.
struct Recorded {
  std::vector<std::uint64_t> reads;
  std::vector<std::uint64_t> writes;
  bool anything = false;
  bool changed = false;
};

// The numbers of the entries taken, with ten more that read and write keys of their own.
std::vector<std::size_t> TakenOf(std::vector<Recorded> entries) {
  for (std::uint64_t i = 0; i < 10; ++i) entries.push_back({{1000 + i}, {1000 + i}});
  std::vector<char> changed;
  std::vector<char> withLines(entries.size(), 1);
  for (const Recorded& e : entries) changed.push_back(e.changed ? 1 : 0);
  bool failed = false;
  const std::vector<std::size_t> taken = recheckscope::EntriesToCheck(
      changed, withLines,
      [&](std::size_t entry, EntryTexts& texts) {
        // The texts all name one word: only the recording may tell the entries apart.
        texts.headword = "Wort";
        texts.sources = {"Wort"};
        texts.targets = {"word"};
        texts.recorded = true;
        texts.reads = entries[entry].reads;
        texts.writes = entries[entry].writes;
        texts.readsAnything = entries[entry].anything;
        return true;
      },
      &failed);
  EXPECT_FALSE(failed);
  return taken;
}

}  // namespace

// Where the check recorded what each entry read and wrote, that decides: a reader of a key a
// changed entry wrote, the readers of those, and whatever writes what they all read; an entry
// that read anything (a walk from nowhere) takes the whole list; texts alike count for nothing.
TEST(RecheckScope, RecordedReadsAndWritesDecideWhereTheyWereRecorded) {
  // 0 changed and wrote 1; 1 read 1 and wrote 2; 2 read 2; 3 wrote 5, which 1 read; 4 wrote 1
  // too but reads nothing of theirs: it is taken only as a writer of what 1 read.
  const std::vector<std::size_t> chain = TakenOf(
      {{{}, {1}, false, true}, {{1, 5}, {2}}, {{2}, {7}}, {{}, {5}}, {{}, {1}}, {{9}, {9}}});
  EXPECT_EQ(chain, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  // Nobody reads what the changed entry writes.
  EXPECT_EQ(TakenOf({{{}, {1}, false, true}, {{2}, {2}}}), (std::vector<std::size_t>{0}));
  // A reader of anything reads every key: it and what writes anything, the whole list.
  EXPECT_EQ(TakenOf({{{}, {1}, false, true}, {{}, {2}, true}}).size(), 12u);
}

// A word list through the import into D1, D1 through the XML export (every field, the edit
// model's entry writer, headwords in the engine's order) and the tagged-line writer, the
// lines through the import into an empty D2: both hold the same entries and give the same
// lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "apps/parlora/entrywriter/editmodelwriter.h"
#include "editing/subjectareanames.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/memolex/memolex.h"
#include "platform/win/codepage.h"
#include "shell/import/keyrecording.h"
#include "shell/import/recheckscope.h"
#include "shell/import/roundtrip.h"
#include "shell/import/taggedlistwriter.h"
#include "tests/shell/import/importfixture.h"
#include "wordclasses/german/entrylookup.h"
#include "wordclasses/german/germangrammar.h"

namespace {

// The masks the export's options dialog gives with every box checked.
constexpr int kSourceFields = 0x1cf;
constexpr int kTargetFields = 0xff;

// Per headword: per part of speech and source description, the translations with their
// descriptions and area names, in order.
using Translation = std::tuple<std::string, std::string, std::string>;
using SameEntries =
    std::map<std::string, std::map<std::pair<int, std::string>, std::vector<Translation>>>;

class RoundTripTest : public importtest::ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    previous_ = MemolexSetEntryWriter(&entrywriter::EditModelEntry);
  }
  void TearDown() override {
    MemolexSetEntryWriter(previous_);
    ImportTest::TearDown();
  }

  std::vector<std::string> Headwords() {
    std::vector<std::string> out;
    char next[LEX_MAX_HEADWORD] = {};
    int rc = DictGetLemmaIndexes(handle_, 0, "", LEX_MODE_AT_OR_AFTER, nullptr, next);
    while (rc == LEX_OK) {
      out.emplace_back(next);
      rc = DictGetLemmaIndexes(handle_, 0, out.back().c_str(), LEX_MODE_EXACT, nullptr, next);
      if (rc == LEX_OK) rc = DictGetNextLemmaIndexes(handle_, 0, nullptr, next);
    }
    return out;
  }

  std::string XmlExport() {
    CStringList headwords;
    for (const std::string& word : Headwords()) headwords.AddTail(CString(word));
    XMLSetUp(0, modeltest::kGermanEnglish, kSourceFields, kTargetFields, static_cast<int>(handle_),
             0, 1, 73);
    CString xml;
    EXPECT_EQ(XMLBuild(&headwords, &xml), 0);
    return xml.str();
  }

  // The lines of dictionary 0; no refusal expected.
  std::string WordList() {
    std::vector<CString> stored;
    for (const std::string& word : Headwords()) stored.emplace_back(word);
    CTaggedListWriter writer;
    EXPECT_EQ(writer.AddExport(XmlExport(), stored), CTaggedListWriter::Outcome::kAdded)
        << writer.Mismatch().str();
    for (const auto& r : writer.Refusals())
      ADD_FAILURE() << "refused " << r.headword.str() << " / " << r.translation.str() << " "
                    << static_cast<int>(r.reason);
    return writer.Lines();
  }

  SameEntries Entries() {
    SameEntries out;
    for (const std::string& headword : Headwords()) {
      int result = 0;
      CEditLemma entry(modeltest::kGermanEnglish, 0, const_cast<char*>(headword.c_str()), &result);
      CLemma* lemma = entry.m_pLemma;
      for (int i = 0; i < lemma->m_Senses.GetSize(); ++i) {
        CSense* sense = lemma->GetSense(i);
        auto& translations =
            out[headword][{sense->m_PartOfSpeech, sense->m_pWord->m_Description.str()}];
        for (int t = 0; t < sense->m_Transfers.GetSize(); ++t) {
          CWord* word = sense->Transfer(t)->m_pWord;
          translations.emplace_back(word->m_Lemma.str(), word->m_Description.str(),
                                    RefreshedSubjectAreaNames(*word).str());
        }
      }
    }
    return out;
  }

  // Imports the lines into an empty dictionary 0 of their own; no line may fail.
  void ImportIntoEmpty(const std::string& lines, const char* name) {
    Attach(0, name);
    const importtest::Counts counts = Import(lines);
    const long total = static_cast<long>(std::count(lines.begin(), lines.end(), '\n'));
    EXPECT_EQ(counts.read, total);
    EXPECT_EQ(counts.imported, total) << Protocol();
  }

  MemolexEntryWriter previous_;
};

std::string Cp1252(const std::string& utf8) { return win::Utf8ToCp1252(utf8); }

// Lines the import takes as they are, with every field the layout has and texts that need
// escaping in XML; then generated ones: several translations, parts of speech, descriptions
// and areas per headword, and repeated lines.
std::string ListOfEveryKind() {
  std::string list = Cp1252(
      "Haus@@@house@@@n@@@Bauwesen, Recht@@@Gebäude@@@building\n"
      "Haus@@@home@@@n\n"
      "Haus@@@house@@@n@@@@@@Gebäude\n"
      "Haus@@@to house@@@v@@@@@@unterbringen@@@give shelter\n"
      "fahren@@@drive@@@v@@@Verkehr@@@@@@with a car\n"
      "fahren@@@go@@@v\n"
      "O'Brien@@@A<&>B@@@propn@@@@@@@@@\"quoted\" & <marked>\n"
      "Bank@@@bench@@@n@@@@@@Sitz\n"
      "Bank@@@bank@@@n@@@Finanzen@@@Geldinstitut@@@fin.\n"
      "Bank@@@seat@@@n\n"
      "schnell@@@fast@@@adj\n"
      "schnell@@@quickly@@@adv@@@@@@@@@l'adverbe\n"
      "Straße@@@street\n"
      "Öl@@@oil@@@n@@@Chemie, Technik, Küche\n");
  std::mt19937 rng(20261215);
  const char* const pos[] = {"n", "propn", "v", "adj", "adv"};
  const char* const areas[] = {"Recht", "Medizin", "Technik, Recht"};
  for (int i = 0; i < 300; ++i) {
    const std::string source = "wort" + std::to_string(rng() % 80);
    std::string line = source + "@@@t" + std::to_string(rng() % 7) + "@@@" + pos[rng() % 5];
    const unsigned extra = rng() % 6;
    if (extra == 1) line += std::string("@@@") + areas[rng() % 3];
    if (extra == 2) line += "@@@@@@d" + std::to_string(rng() % 3);
    if (extra == 3) line += "@@@@@@@@@z" + std::to_string(rng() % 3);
    list += line + "\n";
  }
  return list;
}

TEST_F(RoundTripTest, AListThroughExportAndImportGivesTheSameEntriesAndTheSameLines) {
  Import(ListOfEveryKind());
  const SameEntries first = Entries();
  const std::string lines = WordList();
  ASSERT_FALSE(lines.empty());

  ImportIntoEmpty(lines, "d2.lxd");
  EXPECT_EQ(Entries(), first);
  EXPECT_EQ(WordList(), lines);
  // The fields come back as the list gave them.
  EXPECT_NE(lines.find(Cp1252("<SourceTerm>O'Brien<TargetTerm>A<&>B<PartOfSpeech>propn"
                              "<SubjectAreas>,<TargetDescr>\"quoted\" & <marked>\n")),
            std::string::npos);
  EXPECT_NE(lines.find(Cp1252("<SourceTerm>Öl<TargetTerm>oil<PartOfSpeech>n<SubjectAreas>"
                              "Chemie, Technik, Küche\n")),
            std::string::npos);
}

TEST_F(RoundTripTest, SensesOfOnePartOfSpeechWithoutDescriptionsBecomeOne) {
  for (const char* translation : {"seat", "chair"}) {
    int unused = 0;
    CEditLemma draft(modeltest::kGermanEnglish, 0, const_cast<char*>("Stuhl"), &unused);
    CEditSense* sense = draft.AddSense(0, 0, 1, 1, translation, "", "", 0, "", "");
    ASSERT_NE(sense, nullptr);
    std::string headword = "Stuhl";
    ASSERT_EQ(sense->Store(headword.data()), 0);
  }
  const SameEntries first = Entries();
  ASSERT_EQ(first.at("Stuhl").size(), 1u);  // one key, two senses behind it
  EXPECT_EQ(StoredPos(modeltest::kGermanEnglish, "Stuhl").size(), 2u);
  const std::string lines = WordList();

  ImportIntoEmpty(lines, "d2.lxd");
  EXPECT_EQ(StoredPos(modeltest::kGermanEnglish, "Stuhl"), std::vector<int>{1});
  EXPECT_EQ(Entries(), first);
  EXPECT_EQ(WordList(), lines);
}

// What the read-back check of a word list gave: the lines, the refusals and the number of
// entries each round checked.
struct Checked {
  std::string lines;
  std::vector<std::string> refused;
  std::vector<std::size_t> rounds;
};

// A list whose check takes rounds after a change: a verb whose line the import reads back
// otherwise (its frame) goes, which takes the gender of the nouns ending in it; around
// them, entries that hang on nothing of that.
std::string ListOfChanges() {
  std::string list = Cp1252(
      "etw. in etw. bringen@@@infuse sth. in/into sth.@@@v\n"
      "Vorbringen@@@plea@@@n\n"
      "Wiedervorbringen@@@renewed plea@@@n\n"
      "Vorbringens@@@pleas@@@n\n"
      "laufen@@@run@@@v\n"
      "Anlaufen@@@start@@@n\n"
      "Haus@@@house@@@n@@@Bauwesen\n"
      "Bank@@@bench@@@n@@@bauwesen\n");
  for (int i = 0; i < 40; ++i)
    list += "Wort" + std::to_string(i) + "@@@word" + std::to_string(i) + "@@@n\n";
  return list;
}

// A noun's gender guess reads the entries of the dictionaries while it lives, as in the
// program.
class GermanLookupInstalled {
 public:
  GermanLookupInstalled() : m_before(SetGermanEntryLookup(nullptr)) { InstallGermanEntryLookup(); }
  ~GermanLookupInstalled() { SetGermanEntryLookup(m_before); }
  GermanLookupInstalled(const GermanLookupInstalled&) = delete;
  GermanLookupInstalled& operator=(const GermanLookupInstalled&) = delete;

 private:
  GermanEntryLookup* m_before;
};

Checked CheckRounds(const std::string& xml, const std::vector<CString>& stored,
                    std::size_t wholeUpTo, const std::string& scratchBase,
                    bool onlyWhatChanged = false, bool recorded = true,
                    const std::function<void(KeyRecording&)>& recordedAs = {}) {
  CTaggedListWriter writer({}, scratchBase);
  writer.SetWholeRechecksUpTo(wholeUpTo);
  if (onlyWhatChanged) writer.SetRecheckOnlyWhatChanged();
  Checked out;
  EXPECT_EQ(writer.AddExport(xml, stored), CTaggedListWriter::Outcome::kAdded);
  const ImportedBackSettings settings{modeltest::kGermanEnglish, 0, kSourceFields, kTargetFields};
  for (std::vector<std::size_t> entries = writer.EntriesToCheck(); !entries.empty();
       entries = writer.EntriesToCheck()) {
    out.rounds.push_back(entries.size());
    std::vector<CString> headwords;
    for (const std::size_t entry : entries) headwords.push_back(writer.Headwords()[entry]);
    KeyRecording recording = writer.RecordingFor(entries);
    const bool checked = ImportedBackEntries(
        [&](const std::function<bool(std::string_view)>& write) {
          std::string lines;
          for (const std::size_t entry : entries) writer.AppendLinesOf(entry, lines);
          return write(lines);
        },
        headwords, settings, scratchBase,
        [&](std::size_t index, std::string_view back) {
          writer.KeepWhatComesBack(entries[index], back);
        },
        {}, recorded ? &recording : nullptr);
    if (recorded && recordedAs && out.rounds.size() > 1) recordedAs(recording);
    if (recorded) writer.RoundRecorded(recording);
    EXPECT_TRUE(checked);
    if (!checked || out.rounds.size() > 20) break;
  }
  EXPECT_FALSE(writer.Failed());
  out.lines = writer.Lines();
  for (const CTaggedListWriter::Refused& r : writer.Refusals())
    out.refused.push_back(r.headword.str() + " / " + r.translation.str() + " " +
                          std::to_string(static_cast<int>(r.reason)));
  return out;
}

// The lines of a list, each without its line feed, in order.
std::vector<std::string> LinesOf(const std::string& list) {
  std::vector<std::string> out;
  for (std::size_t from = 0; from < list.size();) {
    const std::size_t end = std::min(list.find('\n', from), list.size());
    out.push_back(list.substr(from, end - from));
    from = end + 1;
  }
  return out;
}

// The same lines, in any order.
std::vector<std::string> SortedLines(const std::string& list) {
  std::vector<std::string> out = LinesOf(list);
  std::sort(out.begin(), out.end());
  return out;
}

// After a change, only the entries whose lines may come back otherwise are imported back
// again, together with what they read; the lines written and refused are those that
// importing back the whole list each time gives.
TEST_F(RoundTripTest, CheckingAgainWhatMayChangeGivesWhatCheckingTheWholeListGives) {
  const GermanLookupInstalled lookup;
  Import(ListOfChanges());
  std::vector<CString> stored;
  for (const std::string& word : Headwords()) stored.emplace_back(word);
  const std::string xml = XmlExport();
  const std::string scratch = temp_.Native("check.lxd");
  const Checked whole = CheckRounds(xml, stored, std::numeric_limits<std::size_t>::max(), scratch);
  const Checked some = CheckRounds(xml, stored, 0, scratch);

  EXPECT_EQ(some.lines, whole.lines);
  EXPECT_EQ(some.refused, whole.refused);
  // The list took rounds after a change: the verb went, then the nouns that hang on it.
  ASSERT_GE(whole.rounds.size(), 4u);
  for (const char* gone : {"bringen / ", "Vorbringen / plea", "Wiedervorbringen / renewed plea"})
    EXPECT_TRUE(std::any_of(whole.refused.begin(), whole.refused.end(), [&](const std::string& r) {
      return r.rfind(gone, 0) == 0;
    })) << gone;
  for (const char* kept : {"<SourceTerm>Vorbringens<", "<SourceTerm>Haus<", "<SourceTerm>Bank<"})
    EXPECT_NE(whole.lines.find(kept), std::string::npos) << kept;
  // The first round checks every entry; those after a change only a few: what each entry's
  // import read and wrote tells which entries read the ones that changed, and no round over
  // the whole list is owed at the end.
  ASSERT_GE(some.rounds.size(), 2u);
  EXPECT_EQ(some.rounds.front(), whole.rounds.front());
  for (std::size_t round = 1; round < some.rounds.size(); ++round)
    EXPECT_LT(some.rounds[round], 10u) << ::testing::PrintToString(some.rounds);
  const auto sum = [](const std::vector<std::size_t>& v) {
    return std::accumulate(v.begin(), v.end(), std::size_t{0});
  };
  // (A line that does not come back is tried after every entry and before every entry,
  // with what it reads, before it is refused: a few rounds of a few entries each.)
  EXPECT_LT(sum(some.rounds) - some.rounds.front(), 30u);
  EXPECT_GT(sum(whole.rounds) - whole.rounds.front(), 2 * stored.size() - 10);
  // Guessed from the texts alone, the search is not known to be whole: the list is checked
  // whole once more at the end, and gives the same.
  const Checked guessed = CheckRounds(xml, stored, 0, scratch, false, false);
  EXPECT_EQ(guessed.lines, whole.lines);
  EXPECT_EQ(guessed.refused, whole.refused);
  EXPECT_EQ(guessed.rounds.back(), whole.rounds.back());
}

// A search that misses the readers of what changed writes lines that the whole list does not
// give back (Vorbringen and Wiedervorbringen hang on the verb refused): the recording must
// find them. Without a recording, the last round over the whole list still finds them.
TEST_F(RoundTripTest, AMissedReaderWritesOtherLinesUnlessTheWholeListIsCheckedAgain) {
  const GermanLookupInstalled lookup;
  Import(ListOfChanges());
  std::vector<CString> stored;
  for (const std::string& word : Headwords()) stored.emplace_back(word);
  const std::string xml = XmlExport();
  const std::string scratch = temp_.Native("check.lxd");
  const Checked whole = CheckRounds(xml, stored, std::numeric_limits<std::size_t>::max(), scratch);
  const Checked missing = CheckRounds(xml, stored, 0, scratch, true);
  EXPECT_NE(missing.lines, whole.lines);
  EXPECT_NE(missing.lines.find("<SourceTerm>Vorbringen<"), std::string::npos);
  // The last round still finds the readers missed: no line written that the whole list does
  // not give back. (A line tried in another place without what it reads may be refused
  // where the whole list would have kept it: refused, never written otherwise.)
  const Checked missingUnrecorded = CheckRounds(xml, stored, 0, scratch, true, false);
  for (const std::string& line : LinesOf(missingUnrecorded.lines))
    EXPECT_NE(whole.lines.find(line + "\n"), std::string::npos) << line;
  for (const std::string& refused : whole.refused)
    EXPECT_EQ(
        std::count(missingUnrecorded.refused.begin(), missingUnrecorded.refused.end(), refused), 1)
        << refused;
}

// A noun's gender is guessed from the entries the import meets (a compound's from its head,
// a noun made from a verb from the verb), so it hangs on the order the lines were imported
// in, which the list's alphabetical order need not be: Abbringen was stored after bringen
// (neuter, from the verb), Zubringen before it (the default). Each line comes back as stored
// from the place where it meets what it met then, the entries before it in the list or none
// of them, and the lines are written in that order; so the share of lines refused does not
// grow with the dictionary.
TEST_F(RoundTripTest, AGuessThatHangsOnTheEntriesBeforeItComesBackWhereItMeetsThem) {
  const GermanLookupInstalled lookup;
  std::string list = Cp1252(
      "Zubringen@@@feeding@@@n\n"
      "bringen@@@bring@@@v\n"
      "Abbringen@@@dissuasion@@@n\n");
  for (int i = 0; i < 20; ++i)
    list += "Wort" + std::to_string(i) + "@@@word" + std::to_string(i) + "@@@n\n";
  Import(list);
  const SameEntries first = Entries();
  std::vector<CString> stored;
  for (const std::string& word : Headwords()) stored.emplace_back(word);
  const std::string xml = XmlExport();
  const std::string scratch = temp_.Native("check.lxd");
  const Checked whole = CheckRounds(xml, stored, std::numeric_limits<std::size_t>::max(), scratch);
  const Checked some = CheckRounds(xml, stored, 0, scratch);
  EXPECT_EQ(whole.refused, std::vector<std::string>{});
  EXPECT_EQ(some.refused, whole.refused);
  EXPECT_EQ(some.lines, whole.lines);
  // Zubringen before every other entry, Abbringen after every other.
  const std::size_t zu = whole.lines.find("<SourceTerm>Zubringen<");
  const std::size_t ab = whole.lines.find("<SourceTerm>Abbringen<");
  const std::size_t verb = whole.lines.find("<SourceTerm>bringen<");
  ASSERT_NE(zu, std::string::npos);
  ASSERT_NE(ab, std::string::npos);
  EXPECT_EQ(zu, 0u);
  EXPECT_LT(verb, ab);
  EXPECT_EQ(whole.lines.find('\n', ab), whole.lines.size() - 1);

  ImportIntoEmpty(whole.lines, "d2.lxd");
  EXPECT_EQ(Entries(), first);
  std::vector<CString> again;
  for (const std::string& word : Headwords()) again.emplace_back(word);
  const Checked second = CheckRounds(XmlExport(), again, 0, temp_.Native("check2.lxd"));
  EXPECT_EQ(second.refused, std::vector<std::string>{});
  EXPECT_EQ(second.lines, whole.lines);
}

// Where the recording of a narrower round cannot tell what the whole list gives (an index
// text that the whole list's larger part numbers might not let fit, a recording that failed),
// the list is checked whole once more when the narrower rounds came to rest.
TEST_F(RoundTripTest, ANarrowerRoundTheRecordingCannotVouchForOwesARoundOverTheWholeList) {
  const GermanLookupInstalled lookup;
  Import(ListOfChanges());
  std::vector<CString> stored;
  for (const std::string& word : Headwords()) stored.emplace_back(word);
  const std::string xml = XmlExport();
  const std::string scratch = temp_.Native("check.lxd");
  const Checked whole = CheckRounds(xml, stored, std::numeric_limits<std::size_t>::max(), scratch);
  const Checked vouched = CheckRounds(xml, stored, 0, scratch);
  EXPECT_LT(vouched.rounds.back(), whole.rounds.back());
  const std::function<void(KeyRecording&)> unvouched[] = {
      [](KeyRecording& r) { r.indexMayOverflow = true; }, [](KeyRecording& r) { r.failed = true; }};
  for (const auto& as : unvouched) {
    const Checked some = CheckRounds(xml, stored, 0, scratch, false, true, as);
    EXPECT_EQ(some.lines, whole.lines);
    EXPECT_EQ(some.refused, whole.refused);
    EXPECT_EQ(some.rounds.back(), whole.rounds.back()) << ::testing::PrintToString(some.rounds);
    EXPECT_LT(some.rounds.size(), 20u) << ::testing::PrintToString(some.rounds);
  }
}

// Two entries linked only by a target they share: a target lemma ending in a full stop is
// filed in the target-lemma index, which storing either reads and writes (and which refuses
// a store once full, so what one stores decides whether the other's line comes back). Their
// texts share no word of a headword or source, so the texts alone do not link them; what
// their import was seen to read and write does, and the search then takes the other when
// one changed.
TEST_F(RoundTripTest, EntriesSharingATargetLemmaAreLinkedByWhatTheirImportReadAndWrote) {
  std::string list = Cp1252(
      "Ding@@@s.th.@@@n\n"
      "Sache@@@s.th.@@@n\n");
  for (int i = 0; i < 10; ++i)
    list += "Wort" + std::to_string(i) + "@@@word" + std::to_string(i) + "@@@n\n";
  Import(list);
  std::vector<CString> stored;
  for (const std::string& word : Headwords()) stored.emplace_back(word);
  const std::string scratch = temp_.Native("check.lxd");
  CTaggedListWriter writer({}, scratch);
  ASSERT_EQ(writer.AddExport(XmlExport(), stored), CTaggedListWriter::Outcome::kAdded);
  std::map<std::size_t, RecordedKeys> keys;
  KeyRecording recording;
  for (std::size_t entry = 0; entry < stored.size(); ++entry) {
    std::string lines;
    writer.AppendLinesOf(entry, lines);
    recording.linesPerEntry.push_back(
        static_cast<std::size_t>(std::count(lines.begin(), lines.end(), '\n')));
  }
  recording.keysOf = [&keys](std::size_t index, const RecordedKeys& k) { keys[index] = k; };
  const ImportedBackSettings settings{modeltest::kGermanEnglish, 0, kSourceFields, kTargetFields};
  const std::string lines = writer.Lines();
  ASSERT_TRUE(ImportedBackEntries(
      [&](const std::function<bool(std::string_view)>& write) { return write(lines); }, stored,
      settings, scratch, [](std::size_t, std::string_view) {}, {}, &recording));
  ASSERT_FALSE(recording.failed);
  ASSERT_EQ(keys.size(), stored.size());
  const auto at = [&stored](const char* word) {
    return static_cast<std::size_t>(std::find(stored.begin(), stored.end(), CString(word)) -
                                    stored.begin());
  };
  const std::uint64_t shared = RecordedKeyHash(LEX_KEYS_TARGET_LEMMAS, "s.th.");
  for (const char* word : {"Ding", "Sache"}) {
    const RecordedKeys& k = keys[at(word)];
    EXPECT_TRUE(std::binary_search(k.reads.begin(), k.reads.end(), shared)) << word;
    EXPECT_TRUE(std::binary_search(k.writes.begin(), k.writes.end(), shared)) << word;
  }
  // Ding changed: the search by what was recorded takes Sache, the one by texts does not.
  for (const bool recorded : {true, false}) {
    std::vector<char> changed(stored.size(), 0);
    changed[at("Ding")] = 1;
    bool failed = false;
    const std::vector<std::size_t> taken = recheckscope::EntriesToCheck(
        changed, std::vector<char>(stored.size(), 1),
        [&](std::size_t entry, recheckscope::EntryTexts& texts) {
          texts.headword = stored[entry].str();
          texts.sources = {texts.headword};
          texts.targets = {entry == at("Ding") || entry == at("Sache") ? "s.th." : "word"};
          texts.recorded = recorded;
          texts.reads = keys[entry].reads;
          texts.writes = keys[entry].writes;
          return true;
        },
        &failed);
    EXPECT_EQ(std::count(taken.begin(), taken.end(), at("Sache")), recorded ? 1 : 0) << recorded;
  }
}

// A list in the form of generated word lists (made-up words, 1-4 translations a headword,
// five parts of speech, a description or an area now and then) where a third of the
// targets end in a frame, and many entries share one target: "look after s.o." and words
// with "s.o.", "s.th." or "s.o./s.th." after them, and English frames as outside
// dictionaries give them ("sth.", "bother sb.", "pick up sb./sth."). Such a target is filed
// in the target-lemma index, whose text takes a few hundred entries before it is full.
std::string ListSharingTargets(std::size_t count) {
  static const char* const kSyllables[] = {"ba",  "ker", "lin",  "mo",  "sta", "ren", "hau",
                                           "fe",  "dor", "wi",   "gel", "un",  "tra", "zo",
                                           "pil", "ma",  "schu", "ne",  "ro",  "te"};
  static const char* const kPos[] = {"n", "propn", "v", "adj", "adv"};
  static const char* const kFrames[] = {"s.o.", "s.th.", "s.o./s.th."};
  static const char* const kOutside[] = {"sth.", "bother sb.", "pick up sb./sth.", "sb."};
  std::mt19937 rng(20261216);
  const auto word = [&rng](int syllables, bool capital) {
    std::string out;
    for (int i = 0; i < syllables; ++i) out += kSyllables[rng() % 20];
    if (capital) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
  };
  std::set<std::string> sources;
  std::vector<std::string> lines;
  while (lines.size() < count) {
    const unsigned pos = rng() % 5;
    const std::string source = word(3 + static_cast<int>(rng() % 3), pos < 2);
    if (!sources.insert(source).second) continue;
    const unsigned translations = 1 + rng() % 4;
    for (unsigned t = 0; t < translations && lines.size() < count; ++t) {
      std::string target = word(1 + static_cast<int>(rng() % 3), false) + std::to_string(t);
      switch (rng() % 12) {
        case 0:
        case 1:
          target = "look after s.o.";
          break;
        case 2:
        case 3:
          target += std::string(" ") + kFrames[rng() % 3];
          break;
        case 4:
          target = kOutside[rng() % 4];
          break;
        default:
          // Most nouns, adjectives and adverbs share one target, filed under its full stop.
          if (pos != 2 && rng() % 3 != 0) target = "s.th.";
          break;
      }
      std::string line = source + "@@@" + target + "@@@" + kPos[pos];
      const unsigned extras = rng() % 20;
      if (extras == 0) line += "@@@Medizin";
      if (extras == 1) line += "@@@@@@" + word(3, false);
      if (extras == 2) line += "@@@@@@@@@" + word(3, false);
      lines.push_back(line);
    }
  }
  std::string list;
  for (const std::string& line : lines) list += line + "\n";
  return list;
}

// The lines of a list: imported into an empty dictionary, they are stored, one each, and its
// export gives the same lines, none refused, even where many entries share a target-lemma
// index that fills up, and where the check after a change takes only the entries that may
// come back otherwise. WF_ROUNDTRIP_LINES sets the list's size (a few thousand by hand).
TEST_F(RoundTripTest, ExportedLinesImportedIntoAnEmptyDictionaryAreExportedAlike) {
  const char* size = std::getenv("WF_ROUNDTRIP_LINES");
  const std::size_t count = size != nullptr ? std::strtoul(size, nullptr, 10) : 2000;
  Import(ListSharingTargets(count));
  // The shared target's index is full: the lines after that are refused by the import.
  std::string index(LEX_MAX_INDEX, '\0');
  ASSERT_EQ(DictGetTargetLemmaIndexes(handle_, 0, "s.th.", LEX_MODE_EXACT, index.data(), 0), 0);
  EXPECT_GT(std::strlen(index.c_str()), LEX_MAX_INDEX - 16u);
  const auto check = [this](const std::string& scratch) {
    std::vector<CString> stored;
    for (const std::string& word : Headwords()) stored.emplace_back(word);
    return CheckRounds(XmlExport(), stored, 0, temp_.Native(scratch));
  };
  const Checked first = check("check1.lxd");
  // The target shared most filled its index: lines of it were refused.
  EXPECT_TRUE(std::any_of(first.refused.begin(), first.refused.end(), [](const std::string& r) {
    return r.find("look after") != std::string::npos;
  }));
  ImportIntoEmpty(first.lines, "d2.lxd");
  const Checked second = check("check2.lxd");
  EXPECT_EQ(second.refused, std::vector<std::string>{});
  // The same lines; a line the first list put before or after every other (where it meets
  // what it met when stored) may stand in its own place in the second.
  EXPECT_EQ(SortedLines(second.lines), SortedLines(first.lines))
      << ::testing::PrintToString(first.rounds);
}

// A stop asked for during the import back ends it before the next line: a round over a
// large list takes minutes, and a Ctrl-C or SIGTERM must not wait for it.
TEST_F(RoundTripTest, AStopAskedForEndsTheImportBackBeforeTheNextLine) {
  Import(ListOfChanges());
  std::vector<CString> stored;
  for (const std::string& word : Headwords()) stored.emplace_back(word);
  const std::string scratch = temp_.Native("check.lxd");
  CTaggedListWriter writer({}, scratch);
  ASSERT_EQ(writer.AddExport(XmlExport(), stored), CTaggedListWriter::Outcome::kAdded);
  const std::string lines = writer.Lines();
  const ImportedBackSettings settings{modeltest::kGermanEnglish, 0, kSourceFields, kTargetFields};
  const auto run = [&](int stopAt, std::size_t& cameBack) {
    int asked = 0;
    cameBack = 0;
    const bool checked = ImportedBackEntries(
        [&](const std::function<bool(std::string_view)>& write) { return write(lines); }, stored,
        settings, scratch, [&](std::size_t, std::string_view) { ++cameBack; },
        [&] { return ++asked == stopAt; });
    return std::make_pair(checked, asked);
  };
  std::size_t cameBack = 0;
  EXPECT_EQ(run(4, cameBack), std::make_pair(false, 4));
  EXPECT_EQ(cameBack, 0u);
  const auto whole = run(-1, cameBack);
  EXPECT_TRUE(whole.first);
  EXPECT_EQ(cameBack, stored.size());
  EXPECT_GT(whole.second, 20);  // asked before every line and every entry
}

}  // namespace

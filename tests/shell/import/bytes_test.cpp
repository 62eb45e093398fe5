// Bytes people's word lists really hold: NUL bytes, lone carriage returns, control bytes,
// UTF-16, devices; and the reasons the importer gives its host for each line it refuses.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "shell/import/importhook.h"
#include "tests/shell/import/importfixture.h"

namespace {

using importtest::Counts;
using importtest::ImportTest;
using importtest::ReportedImportTest;
using importtest::Stored;

const std::string kStoredText = "Im W\xf6rterbuch gespeichert-: ";
const std::string kRejectedText = "***Fehler im Wortlisteneintrag-: ";

// The line hook's reports of one run.
class ReportedTest : public ReportedImportTest {
 protected:
  std::vector<ImportRefusal> Refusals() const {
    std::vector<ImportRefusal> out;
    for (const ImportLineReport& r : reports_) out.push_back(r.refusal);
    return out;
  }
};

TEST_F(ReportedTest, ANulByteIsOneRefusedLineAndNeverGluesLines) {
  const std::string nul(1, '\0');
  const Counts c =
      Import("Foo" + nul + "bar@@@x\nHaus@@@house\n" + nul + "Baum@@@tree\r\nTisch@@@table");
  EXPECT_EQ(c.read, 4);
  EXPECT_EQ(c.imported, 2);
  EXPECT_EQ(Entry("Haus"), (std::vector<Stored>{{1, "", "house", "", {}}}));
  EXPECT_EQ(Entry("Tisch").size(), 1u);
  EXPECT_TRUE(Entry("FooHaus").empty());
  EXPECT_TRUE(Entry("Foo").empty());
  // The protocol shows each line's bytes as read, the NUL included.
  EXPECT_EQ(Protocol(), kRejectedText + "Foo" + nul + "bar@@@x\r\n" + kStoredText +
                            "Haus@@@house\r\n" + kRejectedText + nul + "Baum@@@tree\r\n" +
                            kStoredText + "Tisch@@@table\r\n");
  EXPECT_EQ(Refusals(),
            (std::vector<ImportRefusal>{ImportRefusal::ControlByte, ImportRefusal::None,
                                        ImportRefusal::ControlByte, ImportRefusal::None}));
  EXPECT_EQ(reports_[2].line, 3);
  EXPECT_EQ(reports_[2].status, 387);
}

TEST_F(ReportedTest, ALoneCarriageReturnEndsALine) {
  const Counts c = Import("Haus@@@house@@@n\rAuto@@@car\r\rBaum@@@tree\r");
  EXPECT_EQ(c.read, 4);
  EXPECT_EQ(c.imported, 3);
  // No field runs on into the next line.
  EXPECT_EQ(Entry("Haus"), (std::vector<Stored>{{1, "", "house", "", {}}}));
  EXPECT_EQ(Entry("Auto"), (std::vector<Stored>{{1, "", "car", "", {}}}));
  EXPECT_EQ(Protocol(), kStoredText + "Haus@@@house@@@n\r\n" + kStoredText + "Auto@@@car\r\n" +
                            kRejectedText + "\r\n" + kStoredText + "Baum@@@tree\r\n");
}

TEST_F(ReportedTest, ControlBytesInSourceOrTargetAreRefused) {
  const Counts c = Import(
      "Ha\x01us@@@house\nHaus@@@ho\x02use\nBaum@@@tr\x1b"
      "ee\nTisch@@@table@@@n@@@@@@@@@\x7f"
      "desc\nStuhl@@@chair\n");
  EXPECT_EQ(c.read, 5);
  EXPECT_EQ(c.imported, 1);
  // DEL is a control byte in every field, as the bytes below 0x20.
  EXPECT_EQ(Refusals(),
            (std::vector<ImportRefusal>{ImportRefusal::ControlByte, ImportRefusal::ControlByte,
                                        ImportRefusal::ControlByte, ImportRefusal::ControlByte,
                                        ImportRefusal::None}));
  EXPECT_TRUE(Entry("Haus").empty());
  EXPECT_TRUE(Entry("Ha\x01us").empty());
  EXPECT_EQ(Entry("Stuhl").size(), 1u);
}

TEST_F(ReportedTest, AUtf16ListIsReadLineByLineAndRefused) {
  std::string list = "\xff\xfe";
  for (const char c : std::string("Haus@@@house\r\nBaum@@@tree\r\nTisch@@@table\r\n")) {
    list += c;
    list += '\0';
  }
  const Counts c = Import(list);
  // CR and LF each end a line in UTF-16: the NUL of each code unit stands on its own line.
  EXPECT_EQ(c.read, 7);
  EXPECT_EQ(c.imported, 0);
  for (const ImportLineReport& r : reports_) EXPECT_EQ(r.refusal, ImportRefusal::ControlByte);
}

// A dictionary open for reading only stores nothing: each line that would store is named
// as failing for that reason, not as too long; a line with its own fault keeps that reason.
TEST_F(ReportedTest, AReadOnlyDictionaryIsNamedAsTheReason) {
  ASSERT_EQ(DictCloseDBEx(handle_, 0), 0);
  ASSERT_EQ(LexAttachDictionary(handle_, 0, temp_.Native("user.lxd").c_str(), LEX_OPEN_READ), 0);
  const std::size_t boxes = UiDriver::Current().MessageBoxes().size();
  const Counts c = Import("Haus@@@house\nohne Trenner\nBaum@@@tree\n");
  EXPECT_EQ(c.read, 3);
  EXPECT_EQ(c.imported, 0);
  EXPECT_EQ(Refusals(),
            (std::vector<ImportRefusal>{ImportRefusal::ReadOnly, ImportRefusal::NoSeparator,
                                        ImportRefusal::ReadOnly}));
  ASSERT_FALSE(reports_.empty());
  EXPECT_EQ(reports_[0].status, 386);
  EXPECT_EQ(UiDriver::Current().MessageBoxes().size(), boxes);  // no Retry that cannot help
}

TEST_F(ImportTest, ADeviceOrAPipeIsNoWordList) {
  const std::string fifo = temp_.Native("pipe.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {std::string("/dev/zero"), fifo}) {
    SCOPED_TRACE(path);
    CWordListImporter importer(path.c_str(), 0, ProtocolPath().c_str(), "@@@", 1, &defaults_, 0, 0,
                               nullptr);
    EXPECT_FALSE(importer.WordListOpen());
    long read = -1;
    importer.Run(&read, nullptr, nullptr);
    EXPECT_EQ(read, 0);
  }
}

struct ReasonCase {
  std::string line;
  ImportRefusal refusal;
  int status;
};

TEST_F(ReportedTest, EveryRefusedLineHasItsReason) {
  const ReasonCase cases[] = {
      {"Haus house", ImportRefusal::NoSeparator, 387},
      {"", ImportRefusal::NoSeparator, 387},
      {"@@@house", ImportRefusal::EmptySource, 387},
      {"  @@@house", ImportRefusal::EmptySource, 387},
      {"Haus@@@", ImportRefusal::EmptyTarget, 387},
      {"Haus@@@" + std::string(2000, 'h'), ImportRefusal::LineTooLong, 387},
      {"to go (away)@@@gehen", ImportRefusal::Phrase, 387},
      {"Haus@@@house", ImportRefusal::None, 385},
      {"Haus@@@house", ImportRefusal::Duplicate, 393},
      {"Bar@@@bar@@@xyz", ImportRefusal::None, 385},
  };
  std::string list;
  for (const ReasonCase& c : cases) list += c.line + "\n";
  Import(list, "@@@", 3);
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line.substr(0, 40));
    EXPECT_EQ(reports_[i].line, static_cast<long>(i + 1));
    EXPECT_EQ(reports_[i].refusal, cases[i].refusal);
    EXPECT_EQ(reports_[i].status, cases[i].status);
    EXPECT_EQ(reports_[i].posTakenAsDefault, i + 1 == std::size(cases));
  }
  // The unknown part of speech took the run's default, verbs.
  EXPECT_EQ(Entry("Bar"), (std::vector<Stored>{{3, "", "bar", "", {}}}));
}

// One rule for the bytes of every field: a control byte or a tab inside any field, or a
// byte Windows-1252 leaves undefined, refuses the line; blanks and tabs at a field's ends
// (and around area names) are white space.
TEST_F(ReportedTest, EveryFieldIsCheckedByTheSameRule) {
  const struct {
    std::string line;
    ImportRefusal refusal;
  } cases[] = {
      {"Ha\tus@@@house", ImportRefusal::ControlByte},
      {"Haus@@@ho\tuse", ImportRefusal::ControlByte},
      {"Haus@@@house@@@n@@@@@@Geb\x01äude", ImportRefusal::ControlByte},
      {"Haus@@@house@@@n@@@@@@@@@bui\x1flding", ImportRefusal::ControlByte},
      {"Haus@@@house@@@n@@@Bau\x02wesen", ImportRefusal::ControlByte},
      {"Haus@@@house@@@n\x03", ImportRefusal::ControlByte},
      {"Ha\x7Fus@@@house", ImportRefusal::ControlByte},
      {"Haus@@@house@@@n@@@@@@@@@build\x7Fing", ImportRefusal::ControlByte},
      {"Ha\x81us@@@house", ImportRefusal::UndefinedByte},
      {"Haus@@@hou\x8dse", ImportRefusal::UndefinedByte},
      {"Haus@@@house@@@n@@@Bau\x8fwesen", ImportRefusal::UndefinedByte},
      {"Haus@@@house@@@n@@@@@@Geb\x90ude", ImportRefusal::UndefinedByte},
      {"Haus@@@house@@@n@@@@@@@@@build\x9ding", ImportRefusal::UndefinedByte},
      {"\tBaum\t@@@\ttree @@@n\t@@@\tRecht,\tBauwesen\t@@@ Holz\t@@@wood\t", ImportRefusal::None},
  };
  std::string list;
  for (const auto& c : cases) list += c.line + "\n";
  const Counts counts = Import(list);
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(reports_[i].refusal, cases[i].refusal) << cases[i].line;
  EXPECT_EQ(counts.imported, 1);
  EXPECT_TRUE(Entry("Haus").empty());
  EXPECT_EQ(Entry("Baum"),
            (std::vector<Stored>{{1, "Holz", "tree", "wood", {"Recht", "Bauwesen"}}}));
  SGList* areas = nullptr;
  ASSERT_EQ(DictGetSGList(handle_, 0, &areas), 0);
  int index = 0;
  EXPECT_FALSE(FindExternSG(areas, "Bau\x02wesen", &index));
  EXPECT_FALSE(FindExternSG(areas, "Bau\x8fwesen", &index));
  FreeSGList(areas);
}

// A tagged line stores each field it gives once: a field given twice, or a term holding a
// text written as a tag of no field, refuses the line and names the tag. Descriptions are
// free text.
TEST_F(ReportedTest, ATaggedLineGivingAFieldTwiceOrATagOfNoFieldIsRefused) {
  const struct {
    std::string line;
    ImportRefusal refusal;
    std::string named;
  } cases[] = {
      {"<SourceTerm>A<SourceTerm>B<TargetTerm>x", ImportRefusal::DoubledTag, "<SourceTerm>"},
      {"<SourceTerm>Ahorn<TargetTerm>x<TargetTerm>y", ImportRefusal::DoubledTag, "<TargetTerm>"},
      {"<sourceterm>Birke<TargetTerm>x<SourceTerm>B", ImportRefusal::DoubledTag, "<SourceTerm>"},
      {"<SourceTerm>Eiche<TargetTerm>x<Foo>bar", ImportRefusal::UnknownTag, "<Foo>"},
      {"<SourceTerm>Esche</SourceTerm><TargetTerm>ash", ImportRefusal::UnknownTag, "</SourceTerm>"},
      {"<SourceTerm>Linde<TargetTerm>lime<targetterm>x", ImportRefusal::UnknownTag, "<targetterm>"},
      {"<SourceTerm>Bu<b>che<TargetTerm>beech", ImportRefusal::UnknownTag, "<b>"},
      {"<SourceTerm>Fichte<TargetTerm>spruce<SourceDescr>1 < 2 > 0 <note>", ImportRefusal::None,
       ""},
      {"<TargetTerm>fir<SourceTerm>Tanne", ImportRefusal::None, ""},
  };
  std::string list;
  for (const auto& c : cases) list += c.line + "\n";
  const Counts counts = Import(list);
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(reports_[i].refusal, cases[i].refusal);
    EXPECT_EQ(reports_[i].character, cases[i].named);
  }
  EXPECT_EQ(counts.imported, 2);
  for (const char* refused : {"A", "B", "Ahorn", "Birke", "Eiche", "Esche", "Linde", "Bu<b>che"})
    EXPECT_TRUE(Entry(refused).empty()) << refused;
  EXPECT_EQ(Entry("Tanne").size(), 1u);
  EXPECT_EQ(Entry("Fichte"), (std::vector<Stored>{{1, "1 < 2 > 0 <note>", "spruce", "", {}}}));
}

// A translation's record holds 100 characters of area keys: a line naming more is refused
// whole, and none of the areas it named is left in the list.
TEST_F(ReportedTest, AreasBeyondTheRecordRefuseTheLineAndMakeNoArea) {
  std::string names;
  for (int i = 0; i < 40; ++i)
    names += (i == 0 ? "" : ",") + std::string("Gebiet") + std::to_string(i);
  Import("Haus@@@house@@@n@@@" + names + "\nBaum@@@tree@@@n@@@Gebiet1,Gebiet2\n");
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_EQ(reports_[0].refusal, ImportRefusal::AreasDoNotFit);
  EXPECT_EQ(reports_[0].status, 387);
  // The keys (10 of 7 characters, 30 of 8) and the 39 separators of 5 between them.
  EXPECT_EQ(reports_[0].character, "505");
  EXPECT_TRUE(Entry("Haus").empty());
  EXPECT_EQ(Entry("Baum"), (std::vector<Stored>{{1, "", "tree", "", {"Gebiet1", "Gebiet2"}}}));
  SGList* areas = nullptr;
  ASSERT_EQ(DictGetSGList(handle_, 0, &areas), 0);
  int index = 0;
  EXPECT_TRUE(FindExternSG(areas, "Gebiet2", &index));
  EXPECT_FALSE(FindExternSG(areas, "Gebiet0", &index));
  EXPECT_FALSE(FindExternSG(areas, "Gebiet39", &index));
  FreeSGList(areas);
}

// A target may hold '#': the stored "number#lemma" splits at the number's end, so the
// whole target comes back, also after the entry is written again with a second one.
TEST_F(ImportTest, AHashInATargetKeepsTheWholeTarget) {
  const Counts c = Import("C-Dur@@@C# major\nC-Dur@@@C major\nFis@@@F#\n");
  EXPECT_EQ(c.imported, 3);
  EXPECT_EQ(Entry("C-Dur"),
            (std::vector<Stored>{{1, "", "C# major", "", {}}, {1, "", "C major", "", {}}}));
  EXPECT_EQ(Entry("Fis"), (std::vector<Stored>{{1, "", "F#", "", {}}}));
}

// The index texts divide their entries with 0x01, 0x02 and line feeds: the engine takes no
// headword holding one, whoever tries to store it.
TEST_F(ImportTest, TheIndexRefusesHeadwordsHoldingItsSeparators) {
  for (const char* headword : {"Ha\x01us", "Ha\x02us", "Ha\nus"}) {
    SCOPED_TRACE(headword);
    EXPECT_EQ(DictUpdateLemmaIndexes(handle_, 0, headword,
                                     "x\x01"
                                     "1"),
              LEX_E_ARGUMENT);
    ASSERT_EQ(DictBeginTransaction(handle_, 0), 0);
    int result = 0;
    std::string word(headword);
    CEditLemma entry(modeltest::kGermanEnglish, 0, word.data(), &result);
    int source = 0;
    int target = 0;
    GetLanguageCodes(modeltest::kGermanEnglish, &source, &target);
    entry.AddSense(0, source, target, 1, "house", "", "", 0, "", "");
    EXPECT_NE(entry.SaveInDB(0), 0);
    DictAbortTransaction(handle_, 0);
  }
  int count = -1;
  EXPECT_EQ(DictGetEntryCount(handle_, 0, "3", &count), 0);
  EXPECT_EQ(count, 0);
}

}  // namespace

// The merge of dictionaries as a host runs it: StartMergeDlg over an engine session with
// an active and a system dictionary, the source a dictionary file of its own, the person
// played by the UiDriver. What matters most: a merge never loses an entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/classlib/uidriver.h"
#include "shell/merge/mergedlg.h"
#include "shell/merge/mergeentrydlg.h"
#include "shell/merge/mergeexports.h"
#include "tests/shell/exportfixture.h"

namespace {

using namespace exportfixture;

constexpr int kScratch = 5;  // the slot a source file is filled through

struct Sense {
  std::string headword;
  int pos;
  std::vector<const char*> translations;
};

// What a headword holds in one dictionary: its parts of speech and translations.
std::string Fingerprint(int dictionary, const std::string& headword) {
  std::string word = headword;
  int result = 0;
  CEditLemma entry(kGermanEnglish, dictionary, word.data(), &result);
  if (result != 0) return "-";
  int pos[64] = {};
  entry.getAllPos(pos);
  std::string text;
  for (int i = 0; pos[i] != 0 && i < 63; ++i) text += std::to_string(pos[i]) + ",";
  std::vector<char> list(1 << 16);
  entry.GetTranslationList(0, list.data(), static_cast<int>(list.size()));
  return text + "|" + list.data();
}

class MergeTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    UiDriver::Current().Reset();
  }
  void TearDown() override {
    UiDriver::Current().VerifyDone();
    ExportTest::TearDown();
  }

  // A source dictionary file with the senses, closed again.
  std::string MakeSource(const std::string& name, const std::vector<Sense>& senses) {
    const std::string path = temp_.Native(name);
    EXPECT_EQ(DictCreateDB(handle_, path.c_str(), GetWhichDB()), 0);
    EXPECT_EQ(LexAttachDictionary(handle_, kScratch, path.c_str(), LEX_OPEN_WRITE), 0);
    for (const Sense& s : senses) Store(kScratch, s.headword.c_str(), s.pos, s.translations);
    EXPECT_EQ(DictCloseDBEx(handle_, kScratch), 0);
    return path;
  }

  // Plays the merge dialog: source, compare-with item, mode radio, Merge.
  void ExpectMerge(const std::string& source, int modeButton, int subMode = 0,
                   const std::string& start = "") {
    UiDriver::Current().ExpectDialog(CMergeDlg::kTemplate, [=](DialogPlayer& p) {
      p.Type(CMergeDlg::kSourceEdit, source);
      if (!start.empty()) p.Type(CMergeDlg::kStartEdit, start);
      p.Check(modeButton);
      if (subMode != 0) p.Check(subMode);
      p.Click(IDOK);
    });
  }

  std::map<std::string, std::string> Snapshot(int dictionary,
                                              const std::vector<std::string>& words) {
    std::map<std::string, std::string> out;
    for (const auto& w : words) out[w] = Fingerprint(dictionary, w);
    return out;
  }
};

TEST_F(MergeTest, WithoutActiveDictionaryReports399) {
  ASSERT_EQ(LexAttachDictionary(handle_, kActive, "", LEX_OPEN_WRITE) != 0, true);
  std::array<DictListEntry, LEX_DICT_COUNT> list{};
  ASSERT_EQ(DictGetDictList(handle_, list.data()), 0);
  list[0] = DictListEntry{};
  ASSERT_EQ(DictSetDictList(handle_, list.data()), 0);
  UiDriver::Current().ExpectMessageBox(IDOK, "Sie müssen zunächst ein aktives Wörterbuch angeben.");
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
}

TEST_F(MergeTest, ModeTwelveReplacesExistingAndCopiesNewEntries) {
  Store(kActive, "Haus", kNoun, {"house"});
  Store(kActive, "Baum", kNoun, {"tree"});
  Store(kSystem, "Haus", kNoun, {"building"});
  const std::string source =
      MakeSource("source.lxd", {{"Haus", kNoun, {"home", "dwelling"}}, {"Katze", kNoun, {"cat"}}});
  const auto systemBefore = Snapshot(kSystem, {"Haus"});
  ExpectMerge(source, CMergeDlg::kNoEntries, CMergeDlg::kAlwaysTakeSource);
  UiDriver::Current().ExpectMessageBox(IDOK, "Das Zusammenführen ist beendet.");
  EXPECT_EQ(StartMergeDlg(Handle(), nullptr), 0);
  EXPECT_EQ(Fingerprint(kActive, "Haus"), "1,|home\ndwelling\n");
  EXPECT_EQ(Fingerprint(kActive, "Katze"), "1,|cat\n");
  EXPECT_EQ(Fingerprint(kActive, "Baum"), "1,|tree\n");
  EXPECT_EQ(Snapshot(kSystem, {"Haus"}), systemBefore);
}

}  // namespace

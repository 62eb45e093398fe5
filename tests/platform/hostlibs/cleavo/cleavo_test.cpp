// The segmenter stand-in on its own data files: compounds, verbs with prefixes and endings,
// derivations, the solution protocol, and data files that are missing or malformed.
#include "platform/hostlibs/cleavo/cleavo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "tests/support/temp_folder.h"

namespace {

const std::string kData = WF_SEGDATA_DIR;

int InitFromData() {
  const std::string p = kData + "/Segdata.";
  return MorphInit((p + "mai").c_str(), (p + "mbi").c_str(), (p + "mdi").c_str(),
                   (p + "mgi").c_str(), (p + "mni").c_str(), (p + "mii").c_str());
}

// The solutions of a UTF-8 word, in UTF-8.
std::vector<std::string> Segment(const char* utf8) {
  const std::string word = win::Utf8ToCp1252(utf8);
  std::vector<std::string> out;
  MorphSegment(word.c_str());
  while (MorphMoreSolutions())
    if (const char* s = MorphNextSolution()) out.push_back(win::Cp1252ToUtf8(s));
  return out;
}

class CleavoTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InitFromData(), 0); }
  void TearDown() override { MorphExit(); }
};

TEST_F(CleavoTest, FirstSolutionOfKnownWords) {
  const struct {
    const char* word;
    const char* first;
  } cases[] = {
      {"Haustür", "=Haus=tür"},
      {"Arbeitszimmer", "=Arbeit(s)=zimmer"},
      {"Kinderzimmer", "=Kinder=zimmer"},
      {"Heizung", "=Heiz%ung"},
      {"Freiheit", "=Frei%heit"},
      {"Häuschen", "=Häus%chen"},
      {"Universität", "=Universität"},
      {"anfangen", "+an=fang%en"},
      {"vorbereiten", "+vor=bereit%en"},
      {"studieren", "=stud_ier%en"},
      {"landen", "=land%en"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> got = Segment(c.word);
    ASSERT_FALSE(got.empty()) << c.word;
    EXPECT_EQ(got.front(), c.first) << c.word;
  }
}

TEST_F(CleavoTest, AlternativesAndUnknownWords) {
  const std::vector<std::string> got = Segment("vorbereiten");
  EXPECT_NE(std::find(got.begin(), got.end(), "+vor<be=reit%en"), got.end());
  EXPECT_TRUE(Segment("Xylophqz").empty());
  EXPECT_TRUE(Segment("").empty());
  EXPECT_EQ(MorphSegment(std::string(200, 'a').c_str()), 0);  // over the length limit
  EXPECT_EQ(MorphSegment(nullptr), 0);
  EXPECT_EQ(MorphMoreSolutions(), 0);
  EXPECT_EQ(MorphNextSolution(), nullptr);
}

TEST_F(CleavoTest, LongAmbiguousWordsStayBounded) {
  std::string word;
  for (int i = 0; i < 30; ++i) word += "haus";
  const int n = MorphSegment(word.c_str());
  EXPECT_GE(n, 1);
  EXPECT_LE(n, 32);
}

TEST(CleavoInit, MissingAndMalformedFilesKeepTheOldDictionary) {
  MorphExit();
  EXPECT_EQ(MorphSegment("Haustür"), -1);
  const std::string p = kData + "/Segdata.";
  EXPECT_EQ(MorphInit(nullptr, "", "", "", "", ""), 1);
  EXPECT_EQ(MorphInit((p + "mai").c_str(), (p + "nope").c_str(), (p + "mdi").c_str(),
                      (p + "mgi").c_str(), (p + "mni").c_str(), (p + "mii").c_str()),
            2);
  ASSERT_EQ(InitFromData(), 0);
  testsupport::TempFolder folder("cleavo");
  std::ofstream(folder.Native("bad")) << "Q what\n";
  const std::string bad = folder.Native("bad");
  EXPECT_EQ(MorphInit(bad.c_str(), (p + "mbi").c_str(), (p + "mdi").c_str(), (p + "mgi").c_str(),
                      (p + "mni").c_str(), (p + "mii").c_str()),
            3);
  EXPECT_EQ(Segment("Haustür").front(), "=Haus=tür");  // still the good dictionary
  MorphExit();
}

}  // namespace

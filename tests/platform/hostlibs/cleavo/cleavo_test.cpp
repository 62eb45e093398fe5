// The segmenter stand-in on its own data files: compounds, verbs with prefixes and endings,
// derivations, the solution protocol, and data files that are missing or malformed.
#include "platform/hostlibs/cleavo/cleavo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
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

// Compounds, derivations and verbs on the data made from the German word list: the first
// solution, which has the fewest parts and among those the fewest stems.
TEST_F(CleavoTest, FirstSolutionOfCompoundsDerivationsAndVerbs) {
  const struct {
    const char* word;
    const char* first;
  } cases[] = {
      {"Haustür", "=Haus=tür"},
      {"Arbeitszimmer", "=Arbeit(s)=zimmer"},
      {"Kinderzimmer", "=Kind(er)=zimmer"},
      {"Tageszeitung", "=Tag(es)=zeit%ung"},
      {"Sonnenschein", "=Sonne(n)=schein"},
      {"Krankenhaus", "=Krank(en)=haus"},
      {"Hundehütte", "=Hund(e)=hütte"},
      {"Bahnhof", "=Bahn=hof"},
      {"Apfelbaum", "=Apfel=baum"},
      {"Handschuh", "=Hand=schuh"},
      {"Schreibtisch", "=Schreib=tisch"},
      {"Zeitung", "=Zeit%ung"},
      {"Heizung", "=Heiz%ung"},
      {"Kleidung", "=Kleid%ung"},
      {"Lehrerin", "=Lehrer%in"},
      {"Abänderung", "+Ab=änder%ung"},
      {"Freiheit", "=Freiheit"},
      {"Dokument", "=Dokument"},
      {"Mädchen", "=Mädchen"},
      {"Häuschen", "=Häuschen"},
      {"anfangen", "+an=fang%en"},
      {"aufstehen", "+auf=steh%en"},
      {"mitnehmen", "+mit=nehm%en"},
      {"zurückkommen", "+zurück=komm%en"},
      {"vorbereiten", "+vor<be=reit%en"},
      {"übersetzen", "<über=setz%en"},
      {"verstehen", "<ver=steh%en"},
      {"besuchen", "<be=such%en"},
      {"erzählen", "<er=zähl%en"},
      {"zerbrechen", "<zer=brech%en"},
      {"landen", "=land%en"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> got = Segment(c.word);
    ASSERT_FALSE(got.empty()) << c.word;
    EXPECT_EQ(got.front(), c.first) << c.word;
  }
}

// A word that is an entry of its own still shows its derivation further down, where the
// suffix rules of the gender guess find it.
TEST_F(CleavoTest, DerivationsFollowWholeWordEntries) {
  const struct {
    const char* word;
    const char* later;
  } cases[] = {
      {"Freiheit", "=Frei%heit"},         {"Häuschen", "=Häus%chen"}, {"Schönheit", "=Schön%heit"},
      {"Freundschaft", "=Freund%schaft"}, {"Liebling", "=Lieb%ling"}, {"Eigentum", "=Eigen=tum"},
      {"Sauberkeit", "=Sauber%keit"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> got = Segment(c.word);
    EXPECT_NE(std::find(got.begin(), got.end(), c.later), got.end()) << c.word;
  }
}

TEST_F(CleavoTest, UnknownWordsAndLimits) {
  EXPECT_TRUE(Segment("Xylophqz").empty());
  EXPECT_TRUE(Segment("").empty());
  EXPECT_EQ(MorphSegment(std::string(200, 'a').c_str()), 0);  // over the length limit
  EXPECT_EQ(MorphSegment(nullptr), 0);
  EXPECT_EQ(MorphMoreSolutions(), 0);
  EXPECT_EQ(MorphNextSolution(), nullptr);
}

// Words of many short ambiguous parts: the solutions stay bounded and well-formed, and a
// word whose end no part matches has none (this one took the old search seconds).
TEST_F(CleavoTest, LongAmbiguousWords) {
  EXPECT_EQ(Segment("loseinelosloslosineilosineilosloslosinenss").size(), 0u);
  std::string haus;
  for (int i = 0; i < 49; ++i) haus += "haus";  // 196 letters
  const std::vector<std::string> got = Segment(haus.c_str());
  ASSERT_GE(got.size(), 1u);
  EXPECT_LE(got.size(), 32u);
  std::string loseins;
  for (int i = 0; i < 28; ++i) loseins += "loseins";  // 196 letters of short parts
  for (const char* word : {haus.c_str(), loseins.c_str()}) {
    MorphSegment(word);
    std::size_t parts = 0;
    while (MorphMoreSolutions()) {
      const std::string s = MorphNextSolution();
      EXPECT_LE(s.size(), 255u);
      std::string letters;
      std::size_t marks = 0;
      for (const char c : s) {
        if (std::string("+<=()%_~:").find(c) == std::string::npos) letters += c;
        marks += c == '=' || c == '+' || c == '<' || c == '(' || c == '%' || c == '_';
      }
      EXPECT_EQ(letters, word);
      EXPECT_GE(marks, parts);  // fewest parts first
      parts = marks;
    }
  }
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

namespace {

// Runs the data generator; its exit status and what it wrote to the error stream.
std::pair<int, std::string> RunGenerator(const std::string& list, const std::string& out) {
  testsupport::TempFolder folder("segdata_gen");
  const std::string errors = folder.Native("errors");
  const std::string command = std::string("'") + WF_SEGDATA_GEN + "' '" + list + "' '" +
                              WF_SEGDATA_HANDWRITTEN + "' '" + out + "' >/dev/null 2>'" + errors +
                              "'";
  const int status = std::system(command.c_str());
  std::ifstream in(errors);
  return {status, std::string(std::istreambuf_iterator<char>(in), {})};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SegdataGenerator, MissingWordListFailsWithAClearMessage) {
  testsupport::TempFolder folder("segdata");
  const auto [status, errors] = RunGenerator(folder.Native("none.dic"), folder.Native("out"));
  EXPECT_NE(status, 0);
  EXPECT_NE(errors.find("German word list"), std::string::npos) << errors;
  EXPECT_NE(errors.find("hunspell-de-de"), std::string::npos) << errors;
  EXPECT_FALSE(std::filesystem::exists(folder.Native("out/Segdata.mai")));
}

// Which entries of a word list become stems of which kind.
TEST(SegdataGenerator, StemsFromAWordList) {
  testsupport::TempFolder folder("segdata");
  std::ofstream(folder.Native("de.dic"))
      << "12\nHaus/Tpmij\nHäuschen/Sm\nZeitungs/hij\nADAC\nVerstehen/Sm\nstehen/DIXW\n"
         "verstehen/BDIXW\nwandern/DIXY\nklein/ACke\nland/JTSozm\nEi/PSm\nÜbel/NSm\n";
  const auto [status, errors] = RunGenerator(folder.Native("de.dic"), folder.Native("out"));
  ASSERT_EQ(status, 0) << errors;
  EXPECT_EQ(ReadFile(folder.Native("out/Segdata.mai")),
            "# Noun stems (generated from the German word list)\nN haus häus häuschen übel\n");
  EXPECT_EQ(ReadFile(folder.Native("out/Segdata.mbi")),
            "# Verb stems (generated from the German word list)\nV steh wander\n");
  EXPECT_EQ(ReadFile(folder.Native("out/Segdata.mdi")),
            "# Other stems (generated from the German word list)\nA klein\n");
  EXPECT_EQ(ReadFile(folder.Native("out/Segdata.mni")),
            ReadFile(std::string(WF_SEGDATA_HANDWRITTEN) + "/Segdata.mni"));
  EXPECT_TRUE(std::filesystem::exists(folder.Native("out/Segdata.mii")));
  EXPECT_FALSE(std::filesystem::exists(folder.Native("out/Segdata.mai.tmp")));
}

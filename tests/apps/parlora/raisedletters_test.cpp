// parlora import counts the lines it stored with a German noun's first letter raised: the
// only change the word classes may make to a line's words, said in the summary and, with
// --verbose, by line number.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "parlorarun.h"

namespace {

using parloratest::ParloraRunner;
using parloratest::RunResult;

TEST(ParloraRaisedLetters, TheSummaryCountsNounsStoredWithTheirFirstLetterRaised) {
  const ParloraRunner parlora;
  std::filesystem::create_directory(parlora.Path("fr"));
  // Line 1 and 4 raise a noun's letter; the verb and the noun written raised do not.
  std::ofstream(parlora.Path("fr/words.txt"), std::ios::binary)
      << "chien;hund\nchat;Katze\nmanger;essen;v\nmaison;haus\n";
  const RunResult run =
      parlora.Run({"--ui", "en", "--user-dict", parlora.Path("fr/user.lxd"), "import",
                   parlora.Path("fr/words.txt"), "--pair", "fr-de", "--dict",
                   parlora.Path("fr/words"), "--separator", ";", "--verbose", "--run"});
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("4 entries imported"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("2 lines stored with a German noun's first letter raised (raised noun "
                         "letters)\n      line 1\n      line 4\n"),
            std::string::npos)
      << run.out;
}

}  // namespace

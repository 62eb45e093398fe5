// File names given with a byte that is not UTF-8: each option or word that names a file
// refuses such a name, saying so, and opens nothing, least of all the file whose name the
// byte would turn into if it were read as UTF-8 with a replacement character.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "foldersnapshot.h"
#include "parlorarun.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using parloratest::ParloraRunner;
using parloratest::RunResult;

constexpr const char* kBad = "\xFF";                  // no UTF-8
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// name with each kBad byte read as U+FFFD: the file a replacing reader would reach.
std::string ReadAsReplaced(std::string name) {
  for (std::size_t at; (at = name.find(kBad)) != std::string::npos;)
    name.replace(at, 1, kReplacement);
  return name;
}

struct NameCase {
  const char* name;
  // the arguments, given the bad name and the word list and dictionary to use beside it
  std::function<std::vector<std::string>(const std::string& bad, const std::string& list,
                                         const std::string& dict)>
      args;
};

TEST(ParloraFileNames, ANameThatIsNotUtf8IsRefusedAndNoOtherFileIsOpened) {
  const ParloraRunner parlora;
  const std::string dict = parloratest::ImportIntoMine(parlora, "Wort@@@word\n");
  ASSERT_FALSE(dict.empty());
  std::ofstream(parlora.Path("words.txt")) << "Baum@@@tree\n";
  const std::string list = parlora.Path("words.txt");
  const std::string dictBefore = parloratest::ReadFile(dict);
  const std::vector<NameCase> cases = {
      {"--user-dict",
       [](const std::string& bad, auto&, auto&) {
         return std::vector<std::string>{"--user-dict", bad, "look", "Wort"};
       }},
      {"--user-dict of an edit",
       [](const std::string& bad, auto&, auto&) {
         return std::vector<std::string>{"--user-dict", bad, "edit", "Haus"};
       }},
      {"import FILE",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d,        "import", bad,
                                         "--dict",      d + ".x", "--run"};
       }},
      {"import --dict",
       [](const std::string& bad, const std::string& l, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "import", l, "--dict", bad, "--run"};
       }},
      {"import --protocol",
       [](const std::string& bad, const std::string& l, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d,   "import", l, "--dict", d + ".y",
                                         "--protocol",  bad, "--run"};
       }},
      {"merge FILE",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "merge", bad, "--run"};
       }},
      {"look --html",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "look", "Wort", "--html", bad};
       }},
      {"xml --out",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "xml", "Wort", "--out", bad};
       }},
      {"export --out",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d,      "export", "--dialect",
                                         "plain",       "Wort", "--out",  bad};
       }},
      {"export --links",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d,       "export",   "--dialect", "tei",
                                         "Wort",        "--out", d + ".tei", "--links",   bad};
       }},
      {"export --xml",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "export", "--xml", bad};
       }},
      {"export --dic",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "export", "--dic", bad};
       }},
      {"export --wordlist",
       [](const std::string& bad, auto&, const std::string& d) {
         return std::vector<std::string>{"--user-dict", d, "export", "--wordlist", bad};
       }},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const testsupport::TempFolder place("names");
    const std::string bad = place.Native(std::string("f") + kBad + ".lxd");
    // The file a replacing reader would open instead: a sound dictionary, to be taken.
    fs::copy_file(dict, ReadAsReplaced(bad));
    const auto placeBefore = parloratest::FolderSnapshot(place.Native());
    const RunResult run = parlora.RunDefault(c.args(bad, list, dict), "yes\nclick 1\n");
    EXPECT_NE(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find("is not UTF-8"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\\xFF"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(kBad), std::string::npos) << "the raw byte reaches the terminal";
    EXPECT_EQ(parloratest::FolderSnapshot(place.Native()), placeBefore);
    EXPECT_EQ(parloratest::ReadFile(dict), dictBefore);
  }
}

// At the shell's prompt a line names its files as the command line does.
TEST(ParloraFileNames, ANameThatIsNotUtf8AtThePromptIsRefusedAndTheShellGoesOn) {
  const ParloraRunner parlora;
  const testsupport::TempFolder place("names");
  const std::string bad = place.Native(std::string("p") + kBad + ".html");
  std::ofstream(ReadAsReplaced(bad)) << "kept";
  const auto before = parloratest::FolderSnapshot(place.Native());
  const RunResult run = parlora.Run({"shell"}, "look Haus --html \"" + bad + "\"\nlook Haus\n");
  EXPECT_NE(run.err.find("is not UTF-8"), std::string::npos) << run.err;
  EXPECT_NE(run.out.find("house"), std::string::npos) << run.out;
  EXPECT_EQ(parloratest::FolderSnapshot(place.Native()), before);
}

// The default user folder comes from the environment: a path there that is not UTF-8 is
// refused too, and the folder the replacement character would name stays untouched.
TEST(ParloraFileNames, AnApplicationDataPathThatIsNotUtf8IsRefused) {
  const ParloraRunner parlora;
  const testsupport::TempFolder place("names");
  const std::string bad = place.Native(std::string("c") + kBad);
  fs::create_directory(ReadAsReplaced(bad));
  const auto before = parloratest::FolderSnapshot(place.Native());
  // The runner sets its own XDG_CONFIG_HOME last: the wrapper puts the bad one in its place.
  const RunResult run = parlora.RunWithin(
      "sh -c 'shift 2; exec env XDG_CONFIG_HOME=\"$0\" \"$@\"' '" + bad + "'", {"look", "Haus"});
  EXPECT_NE(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.err.find("is not UTF-8"), std::string::npos) << run.err;
  EXPECT_EQ(parloratest::FolderSnapshot(place.Native()), before);
}

}  // namespace

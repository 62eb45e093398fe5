// Several parlora processes on one dictionary at once, as the users of a shared dictionary
// work every day: word lists imported with and without subject areas (new ones among them,
// the same new ones from two processes), translations deleted and saved through the
// scripted entry dialog, another dictionary merged in, entries looked up. Each process
// notes only what it was told was saved. At the end every translation reported stored is
// there unless a reported deletion took it, every one reported deleted is gone, none is
// shown twice, each shows the subject area its line named (so the area is still in the
// dictionary's list), and SQLite finds the file sound. A short run by default; the
// environment variable PARLORA_MANY_USERS_ROUNDS asks for that many rounds.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "parlorarun.h"
#include "platform/hostlibs/lexstore/lexcollation.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace parloratest {
namespace {

constexpr int kLinesPerList = 4;

int Rounds() {
  const char* asked = std::getenv("PARLORA_MANY_USERS_ROUNDS");
  const int rounds = asked != nullptr ? std::atoi(asked) : 0;
  return rounds > 0 ? rounds : 6;
}

// Few, so that the processes meet on the same entries; a long run spreads over more, so
// that no entry grows past what an entry holds.
int Headwords() { return 3 + Rounds() / 25; }

std::string Headword(int h) { return "Kw" + std::to_string(h); }

// Runs parlora with args, standard input from the file input and output and errors into
// files of their own; its exit status, -1 when it could not run.
int Spawn(const std::vector<std::string>& args, const std::string& config, const std::string& input,
          const std::string& output, const std::string& errors) {
  std::vector<std::string> all = {PARLORA_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0) env.emplace_back(*e);
  env.push_back("XDG_CONFIG_HOME=" + config);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A translation and the subject area its line named ("" none).
struct Translation {
  std::string headword;
  std::string text;
  std::string area;
};

// What the processes were told, gathered from all of them.
struct Reports {
  std::mutex mutex;
  std::vector<Translation> stored;
  std::set<std::string> deleted;  // translation texts
  std::vector<std::string> problems;

  void Stored(const Translation& t) {
    const std::lock_guard<std::mutex> lock(mutex);
    stored.push_back(t);
  }
  void Deleted(const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex);
    deleted.insert(text);
  }
  void Problem(const std::string& what) {
    const std::lock_guard<std::mutex> lock(mutex);
    problems.push_back(what);
  }
};

// The translations of the first entry text a run printed, each with its subject areas as
// shown ("" none).
std::vector<std::pair<std::string, std::string>> ShownTranslations(const std::string& out) {
  std::vector<std::pair<std::string, std::string>> shown;
  const std::size_t start = out.find("entry text of 433 (fields as [N|text]):");
  if (start == std::string::npos) return shown;
  const std::size_t end = out.find("(\"help\" lists the actions)", start);
  std::istringstream text(out.substr(start, end == std::string::npos ? end : end - start));
  static const std::regex kTranslation(R"(\[\d+\|\d+\.\d+\. \]\[\d+\|([^\]]*)\])");
  static const std::regex kAreas(R"(Sachgebiet\(e\): \[\d+\|([^\]]*)\])");
  std::string line;
  std::smatch match;
  while (std::getline(text, line)) {
    if (std::regex_search(line, match, kTranslation))
      shown.emplace_back(match[1], "");
    else if (!shown.empty() && std::regex_search(line, match, kAreas))
      shown.back().second = match[1];
  }
  return shown;
}

class ManyUsers {
 public:
  explicit ManyUsers(const testsupport::TempFolder& folder) : folder_(folder) {}

  std::string Path(const std::string& name) const { return folder_.Native(name); }
  std::string Shared() const { return Path("shared.de"); }

  // One process's run in its own folder: args, the input lines; its output, "" when the
  // run failed with status other than those allowed.
  std::string Run(int worker, const std::vector<std::string>& args, const std::string& input,
                  int* status = nullptr) {
    const std::string own = Path("w" + std::to_string(worker));
    std::filesystem::create_directories(own);
    std::ofstream(own + "/in.txt", std::ios::binary) << input;
    const int rc =
        Spawn(args, own + "/config", own + "/in.txt", own + "/out.txt", own + "/err.txt");
    if (status != nullptr) *status = rc;
    return ReadFile(own + "/out.txt");
  }

  // Imports a list of lines into the shared dictionary; notes the lines stored.
  void Import(int worker, int round, std::mt19937& random) {
    const std::string own = Path("w" + std::to_string(worker));
    std::filesystem::create_directories(own);
    std::vector<Translation> lines;
    std::string list;
    for (int j = 0; j < kLinesPerList; ++j) {
      Translation t;
      t.headword = Headword(static_cast<int>(random() % Headwords()));
      t.text = "t" + std::to_string(worker) + "x" + std::to_string(round) + "y" + std::to_string(j);
      switch (random() % 4) {
        case 0:
          break;
        case 1:
          t.area = "Musik";
          break;
        case 2:
          t.area = "Neu" + std::to_string(round);  // both importers make it this round
          break;
        default:
          t.area = "Eigen" + std::to_string(worker) + "x" + std::to_string(round);
      }
      list += t.headword + "@@@" + t.text + "@@@n@@@" + t.area + "@@@@@@\n";
      lines.push_back(t);
    }
    std::ofstream(own + "/list.txt", std::ios::binary) << list;
    int status = 0;
    Run(worker,
        {"--user-dict", own + "/user.lxd", "import", own + "/list.txt", "--dict", Path("shared"),
         "--protocol", own + "/list.prt", "--run"},
        "", &status);
    if (status != 0 && status != 1)
      reports_.Problem("import of worker " + std::to_string(worker) + " ended " +
                       std::to_string(status));
    const std::string protocol = ReadFile(own + "/list.prt");
    for (const Translation& t : lines)
      if (protocol.find("Im W\xf6rterbuch gespeichert-: " + t.headword + "@@@" + t.text + "@@@") !=
          std::string::npos)
        reports_.Stored(t);
  }

  // Deletes the first translation of an entry through the entry dialog and saves.
  void DeleteFirst(int worker, std::mt19937& random) {
    const std::string headword = Headword(static_cast<int>(random() % Headwords()));
    int status = 0;
    const std::string out = Run(worker, {"--user-dict", Shared(), "edit", headword},
                                "field 433 6\nkey 433 delete\nyes\nclick 1\nyes\n", &status);
    if (status != 0 && status != 1)
      reports_.Problem("edit of " + headword + " ended " + std::to_string(status));
    // Refused (the entry being edited by another) or not saved: nothing to note.
    if (out.find("Saved. Your dictionary now holds:") == std::string::npos) return;
    const auto shown = ShownTranslations(out);
    if (shown.empty())
      reports_.Problem("saved without a translation to delete: " + out);
    else
      reports_.Deleted(shown.front().first);
  }

  // Merges the other dictionary into the shared one, or looks an entry up.
  void MergeOrLook(int worker, int round, std::mt19937& random) {
    int status = 0;
    if (round % 2 == 0) {
      Run(worker, {"--user-dict", Shared(), "merge", Path("other.de"), "--run"}, "", &status);
      if (status != 0) reports_.Problem("merge ended " + std::to_string(status));
      return;
    }
    Run(worker,
        {"--user-dict", Shared(), "look", Headword(static_cast<int>(random() % Headwords()))}, "",
        &status);
    if (status != 0 && status != 1) reports_.Problem("look ended " + std::to_string(status));
  }

  Reports& reports() { return reports_; }

 private:
  const testsupport::TempFolder& folder_;
  Reports reports_;
};

// SQLite's own check of the file, the engine's collation in place: "ok" when sound.
std::string IntegrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  sqlite3_create_collation(
      db, "LEXCOLL", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
        return lexstore::CollateHeadwords(static_cast<const unsigned char*>(a), n1,
                                          static_cast<const unsigned char*>(b), n2);
      });
  std::string answer;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        auto& text = *static_cast<std::string*>(out);
        text += (text.empty() ? "" : "; ") + std::string(values[0] != nullptr ? values[0] : "");
        return 0;
      },
      &answer, nullptr);
  sqlite3_close(db);
  return answer;
}

void RunManyUsers() {
  const testsupport::TempFolder folder("manyusers");
  if (std::getenv("MANYUSERS_KEEP")) std::cout << folder.Native("") << "\n";
  ManyUsers users(folder);
  // The other dictionary to merge: entries of their own, with a subject area each.
  std::ofstream(users.Path("other.txt"), std::ios::binary)
      << "Mg0@@@m0@@@n@@@Quelle0@@@@@@\nMg1@@@m1@@@n@@@Quelle1@@@@@@\n";
  int status = 0;
  users.Run(9,
            {"--user-dict", users.Path("w9/user.lxd"), "import", users.Path("other.txt"), "--dict",
             users.Path("other"), "--run"},
            "", &status);
  ASSERT_EQ(status, 0);
  // The shared dictionary, with a few translations of each headword to begin with.
  std::string first;
  for (int h = 0; h < Headwords(); ++h) {
    for (int k = 0; k < 3; ++k) {
      const Translation t{Headword(h), "s" + std::to_string(h) + "x" + std::to_string(k),
                          k == 1 ? "Musik" : ""};
      first += t.headword + "@@@" + t.text + "@@@n@@@" + t.area + "@@@@@@\n";
      users.reports().Stored(t);
    }
  }
  std::ofstream(users.Path("first.txt"), std::ios::binary) << first;
  users.Run(9,
            {"--user-dict", users.Path("w9/user.lxd"), "import", users.Path("first.txt"), "--dict",
             users.Path("shared"), "--run"},
            "", &status);
  ASSERT_EQ(status, 0);

  const int rounds = Rounds();
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 4; ++worker) {
    workers.emplace_back([&users, worker, rounds] {
      std::mt19937 random(static_cast<unsigned>(1000 * worker + rounds));
      for (int round = 0; round < rounds; ++round) {
        if (worker < 2)
          users.Import(worker, round, random);
        else if (worker == 2)
          users.DeleteFirst(worker, random);
        else
          users.MergeOrLook(worker, round, random);
      }
    });
  }
  for (std::thread& w : workers) w.join();

  Reports& reports = users.reports();
  EXPECT_EQ(reports.problems, std::vector<std::string>{});
  // What the dictionary holds now, entry by entry, as the entry dialog shows it.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> held;
  for (int h = 0; h < Headwords(); ++h)
    held[Headword(h)] = ShownTranslations(
        users.Run(9, {"--user-dict", users.Shared(), "edit", Headword(h)}, "escape\n"));
  for (const char* merged : {"Mg0", "Mg1"})
    held[merged] = ShownTranslations(
        users.Run(9, {"--user-dict", users.Shared(), "edit", merged}, "escape\n"));
  std::map<std::string, int> seen;
  for (const auto& [headword, translations] : held)
    for (const auto& [text, areas] : translations) ++seen[text];
  for (const auto& [text, count] : seen)
    EXPECT_EQ(count, 1) << text << " is shown " << count << " times";

  std::vector<Translation> expected = reports.stored;
  expected.push_back({"Mg0", "m0", "Quelle0"});
  expected.push_back({"Mg1", "m1", "Quelle1"});
  int kept = 0;
  for (const Translation& t : expected) {
    const auto& translations = held[t.headword];
    const auto found = std::find_if(translations.begin(), translations.end(),
                                    [&](const auto& shown) { return shown.first == t.text; });
    if (reports.deleted.count(t.text) != 0) {
      EXPECT_EQ(found, translations.end()) << t.text << " was reported deleted";
      continue;
    }
    ++kept;
    ASSERT_NE(found, translations.end()) << t.headword << ": " << t.text << " was reported stored";
    EXPECT_EQ(found->second, t.area) << t.headword << ": " << t.text;
  }
  EXPECT_EQ(IntegrityOf(users.Shared()), "ok");
  std::cout << "rounds " << rounds << ": " << reports.stored.size() << " lines stored, "
            << reports.deleted.size() << " deletions saved, " << kept << " translations kept\n";
}

TEST(ManyUsers, EveryReportedChangeHoldsOnAPlainFile) { RunManyUsers(); }

}  // namespace
}  // namespace parloratest

// Two members of a group write one dictionary in their group's folder while a user outside the
// group reads it (the read-only road), each member under a umask of its own: imports (with and
// without a subject area), merges, Saves of the entry dialog that rename a translation or delete
// an entry, beside readers' look, list and export. Writers are stalled (a write lock held, an
// importer stopped in the middle of its stores), stopped (SIGINT, SIGTERM) and killed.
//
// Each process notes what it was told and when (a count the test keeps: an operation begun
// after another was told began after that one's commit). Every reader's answer is the state of
// one commit: all that was told stored before it began (and not deleted), nothing not yet begun
// or told not stored; where it shows one operation's words it shows those of every operation
// told before that one began, an import's lines as a prefix of its list, a renamed translation
// under exactly one of its names. No reader names a sound entry damaged; every export is whole
// (every line read back, as many as it said) or absent. Two imports at once keep both their
// logs; no line is refused for another importer's store. At the end every line told stored is
// there and every one told not stored is absent, and SQLite finds the file sound.
//
// A table of what each member may do to each shared file follows: every member the same.
// The users are made for the test (root only); without them the tests are skipped. A short run
// by default; WF_LONG_ROUNDS asks for that many rounds per umask.

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "interactive.h"
#include "parlorarun.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_accounts.h"

namespace parloratest {
namespace {

int Rounds() {
  const char* asked = std::getenv("WF_LONG_ROUNDS");
  const int rounds = asked != nullptr ? std::atoi(asked) : 0;
  return rounds > 0 ? rounds : 1;
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

struct Member {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
  std::string umask = "022";
  // A program started as this account with its groups, under its umask, its errors with
  // its output.
  std::vector<std::string> Launcher() const {
    return {"/bin/sh",
            "-c",
            "umask \"$0\" && exec \"$@\" 2>&1",
            umask,
            "/usr/bin/setpriv",
            "--reuid=" + std::to_string(uid),
            "--regid=" + std::to_string(gid),
            "--init-groups"};
  }
};

using Tick = long long;

// A writer's operation and what it was told: the headwords told stored (an import's in the
// order of its list), told not stored, and those of a killed run it was told nothing of.
struct WriteOp {
  std::string what;
  Tick begun = 0;
  Tick told = 0;
  std::vector<std::string> stored;
  std::vector<std::string> refused;
  std::vector<std::string> unknown;
  std::vector<std::string> list;  // an import's lines in order ({} for others)
  std::string area;               // the subject area each stored line got ("" none)
};

// An entry deleted whole, or a translation renamed, through the entry dialog's Save.
struct EditOp {
  std::string headword;
  std::string from;  // the translation renamed ("" for a deletion)
  std::string to;
  Tick begun = 0;
  Tick told = 0;
  bool saved = false;
};

// What a reader was shown: headword -> translations (none known for list), and which
// headwords the answer covers (a look its word; list and export all).
struct Reading {
  std::string what;
  Tick begun = 0;
  Tick ended = 0;
  std::string said;
  std::map<std::string, std::set<std::string>> shown;
  bool all = false;
  std::string word;
  bool translations = true;
  bool answered = false;       // a state read, or an export stopped before its end (none)
  bool read = false;           // shown is a state of the dictionary
  std::set<std::string> held;  // entries it names as being edited (not shown)
};

class Journal {
 public:
  Tick Now() { return ++clock_; }
  void Add(WriteOp op) {
    const std::lock_guard<std::mutex> lock(mutex_);
    writes.push_back(std::move(op));
  }
  void Add(EditOp op) {
    const std::lock_guard<std::mutex> lock(mutex_);
    edits.push_back(std::move(op));
  }
  void Add(Reading reading) {
    const std::lock_guard<std::mutex> lock(mutex_);
    readings.push_back(std::move(reading));
  }
  void Problem(const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    problems.push_back(text);
  }
  void Count(const std::string& what) {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++counts[what];
  }

  std::vector<WriteOp> writes;
  std::vector<EditOp> edits;
  std::vector<Reading> readings;
  std::vector<std::string> problems;
  std::map<std::string, int> counts;

 private:
  std::atomic<Tick> clock_{0};
  std::mutex mutex_;
};

// The lines of an import's log: headword -> its status text, for the lines of list.
std::map<std::string, std::string> LogStatuses(const std::string& log) {
  std::map<std::string, std::string> statuses;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    // A status, "-", a note, ": " and the line read.
    const std::size_t end = line.find("@@@");
    const std::size_t at = end == std::string::npos ? end : line.rfind(": ", end);
    if (at == std::string::npos) continue;
    statuses[line.substr(at + 2, end - at - 2)] = line.substr(0, at);
  }
  return statuses;
}

constexpr char kStoredStatus[] = "Im W\xf6rterbuch gespeichert-";

// Notes an import's lines by what its log said of them; the lines it never reached are
// refused when the run ended on its own, unknown when it was killed.
void NoteLog(WriteOp& op, const std::string& log, bool killed, Journal& journal) {
  const auto statuses = LogStatuses(log);
  for (const std::string& headword : op.list) {
    const auto found = statuses.find(headword);
    if (found == statuses.end()) {
      (killed ? op.unknown : op.refused).push_back(headword);
    } else if (found->second == kStoredStatus) {
      op.stored.push_back(headword);
    } else {
      op.refused.push_back(headword);
      if (Holds(found->second, "anderen Anwender") || Holds(found->second, "another user"))
        journal.Problem(op.what + ": " + headword +
                        " refused for another's lock: " + found->second);
    }
  }
}

// A word list export read back: headword -> translations; nullopt when it is not whole.
std::optional<std::map<std::string, std::set<std::string>>> ReadWordList(const std::string& text,
                                                                         std::size_t* lines) {
  static const std::regex kLine(
      "<SourceTerm>([^<]*)<TargetTerm>([^<]*)<PartOfSpeech>[^<]*<SubjectAreas>[^<]*");
  std::map<std::string, std::set<std::string>> shown;
  if (!text.empty() && text.back() != '\n') return std::nullopt;
  std::istringstream in(text);
  *lines = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (!std::regex_match(line, match, kLine)) return std::nullopt;
    shown[match[1]].insert(match[2]);
    ++*lines;
  }
  return shown;
}

// The areas of each translation in an export: translation -> its areas field.
std::map<std::string, std::string> WordListAreas(const std::string& text) {
  static const std::regex kLine(
      "<SourceTerm>[^<]*<TargetTerm>([^<]*)<PartOfSpeech>[^<]*<SubjectAreas>([^<]*)");
  std::map<std::string, std::string> areas;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kLine)) areas[match[1]] = match[2];
  }
  return areas;
}

// The translations look printed for its word («text»).
std::set<std::string> LookTranslations(const std::string& out) {
  static const std::regex kShown("\xc2\xab([^\xc2]*)\xc2\xbb");
  std::set<std::string> texts;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), kShown); it != std::sregex_iterator();
       ++it)
    texts.insert((*it)[1]);
  return texts;
}

// Every test headword begins with Q.
bool Ours(const std::string& headword) { return !headword.empty() && headword[0] == 'Q'; }

class GroupWriters : public ::testing::Test {
 protected:
  friend class SharedRun;

  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "making users for the test needs root";
    const std::string tag = std::to_string(::getpid());
    group_ = "gwg" + tag;
    std::string why;
    if (!testsupport::MakeGroup(group_, &why)) GTEST_SKIP() << why;
    madeGroup_ = true;
    const std::pair<Member*, const char*> accounts[] = {
        {&a_, "gwa"}, {&b_, "gwb"}, {&c_, "gwc"}, {&d_, "gwd"}};
    for (const auto& [account, prefix] : accounts) {
      account->name = prefix + tag;
      const std::string groups = account == &c_ ? "" : group_;
      if (!testsupport::MakeUser(account->name, groups, &why)) GTEST_SKIP() << why;
      made_.push_back(account->name);
      const passwd* entry = ::getpwnam(account->name.c_str());
      ASSERT_NE(entry, nullptr);
      account->uid = entry->pw_uid;
      account->gid = entry->pw_gid;
      ASSERT_EQ(::chown(RunnerOf(*account).Path().c_str(), account->uid, account->gid), 0);
    }
    const group* entry = ::getgrnam(group_.c_str());
    ASSERT_NE(entry, nullptr);
    groupId_ = entry->gr_gid;
    ASSERT_EQ(::chmod(base_.Native().c_str(), 0755), 0);
  }

  void TearDown() override {
    for (const std::string& name : made_) testsupport::RemoveUser(name);
    if (madeGroup_) testsupport::RemoveGroup(group_);
  }

  const ParloraRunner& RunnerOf(const Member& m) const {
    return &m == &a_ ? runA_ : &m == &b_ ? runB_ : &m == &c_ ? runC_ : runD_;
  }

  // The group's folder, A's, setgid, the group's to write and open to others' reading.
  std::string GroupFolder(const std::string& name, mode_t mode = 02775) const {
    const std::string folder = base_.Native(name);
    std::filesystem::create_directory(folder);
    ::chown(folder.c_str(), a_.uid, groupId_);
    ::chmod(folder.c_str(), mode);
    return folder;
  }

  // A file of the member's own folder holding text.
  std::string Own(const Member& m, const std::string& name, const std::string& text) const {
    const std::string path = RunnerOf(m).Path(name);
    std::ofstream(path, std::ios::binary) << text;
    ::chown(path.c_str(), m.uid, m.gid);
    return path;
  }

  // parlora started as m in m's folder; its input closed unless it is to be typed.
  std::unique_ptr<Interactive> Start(const Member& m, const std::vector<std::string>& args,
                                     bool typed = false) const {
    auto run = std::make_unique<Interactive>(args, RunnerOf(m).Path(), RunnerOf(m).Path("config"),
                                             m.Launcher());
    if (!typed) run->CloseInput();
    return run;
  }

  struct Ran {
    int status = -1;
    std::string out;
  };
  Ran Run(const Member& m, const std::vector<std::string>& args) const {
    const auto run = Start(m, args);
    const int status = run->Finish();
    return {status, run->Output()};
  }

  std::vector<std::string> On(const std::string& dictionary, std::vector<std::string> more) const {
    more.insert(more.begin(), {"--user-dict", dictionary, "--pair", "de-fr"});
    return more;
  }

  // The import of lines into the dictionary D (its path without ".df") as m: the arguments.
  std::vector<std::string> ImportArgs(const Member& m, const std::string& dictionary,
                                      const std::string& list, const std::string& log) const {
    std::vector<std::string> args = {
        "--user-dict", RunnerOf(m).Path("own.df"), "--pair", "de-fr", "import", list, "--dict",
        dictionary};
    if (!log.empty()) args.insert(args.end(), {"--protocol", log});
    args.push_back("--run");
    return args;
  }

  testsupport::TempFolder base_{"groupwriters"};
  ParloraRunner runA_, runB_, runC_, runD_;
  std::string group_;
  gid_t groupId_ = 0;
  bool madeGroup_ = false;
  std::vector<std::string> made_;
  Member a_, b_;
  Member c_;  // outside the group: reads on the read-only road
  Member d_;  // a member who only reads

  // Each row of umasks in a folder of its own, read by reader meanwhile.
  void WriteAndRead(const Member& reader);
};

// Waits until the file holds text, or the run ended: a log written as the run goes.
void AwaitFileText(const std::string& path, const std::string& text, const Interactive& run) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!Holds(ReadFile(path), text) && run.Running() &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// A write lock on the dictionary held by a process of a member (as another program writing
// might hold it) until the object goes.
class HeldWriteLock {
 public:
  HeldWriteLock(const std::string& path, const Member& member) {
    int held[2] = {-1, -1};
    int go[2] = {-1, -1};
    if (::pipe(held) != 0 || ::pipe(go) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(held[0]);
      ::close(go[1]);
      ::umask(static_cast<mode_t>(std::stoi(member.umask, nullptr, 8)));
      if (::initgroups(member.name.c_str(), member.gid) != 0 ||
          ::setresgid(member.gid, member.gid, member.gid) != 0 ||
          ::setresuid(member.uid, member.uid, member.uid) != 0)
        ::_exit(120);
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        ::_exit(121);
      sqlite3_busy_timeout(db, 60000);
      if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(122);
      char byte = 'h';
      if (::write(held[1], &byte, 1) != 1) ::_exit(123);
      (void)!::read(go[0], &byte, 1);
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
      ::_exit(0);
    }
    ::close(held[1]);
    ::close(go[0]);
    go_ = go[1];
    char byte = 0;
    held_ = pid_ > 0 && ::read(held[0], &byte, 1) == 1;
    ::close(held[0]);
  }
  ~HeldWriteLock() {
    if (go_ >= 0) ::close(go_);  // its end of input: let go
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  HeldWriteLock(const HeldWriteLock&) = delete;
  HeldWriteLock& operator=(const HeldWriteLock&) = delete;
  bool Held() const { return held_; }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool held_ = false;
};

// One group folder's run: the members' umasks given, the dictionary made by A.
class SharedRun {
 public:
  SharedRun(const GroupWriters& test, const std::string& folder, const Member& a, const Member& b,
            const Member& reader, const std::string& row)
      : test_(test), folder_(folder), a_(a), b_(b), reader_(reader), row_(row) {}

  std::string Dictionary() const { return folder_ + "/words"; }
  std::string File() const { return Dictionary() + ".df"; }
  Journal& journal() { return journal_; }

  // Makes the dictionary with the entries the rounds delete and rename.
  bool Seed(int rounds) {
    WriteOp op;
    op.what = "seed";
    std::string lines;
    for (const Member* m : {&a_, &b_}) {
      lines += EditEntry(*m) + "@@@" + EditText(*m, 0) + "@@@n\n";
      op.list.push_back(EditEntry(*m));
      for (int r = 0; r < rounds; ++r) {
        lines += DeletedEntry(*m, r) + "@@@qd" + Tag(*m) + std::to_string(r) + "@@@n\n";
        op.list.push_back(DeletedEntry(*m, r));
      }
    }
    op.begun = journal_.Now();
    const std::string log = Own(a_, "seed.prt", "");
    const auto ran = Import(a_, op, lines, log);
    op.told = journal_.Now();
    NoteLog(op, ReadFile(log), false, journal_);
    const bool whole = ran.status == 0 && op.refused.empty();
    if (!whole) journal_.Problem("the seed import: " + ran.out);
    journal_.Add(std::move(op));
    renames_[EditEntry(a_)] = {EditText(a_, 0)};
    renames_[EditEntry(b_)] = {EditText(b_, 0)};
    return whole;
  }

  // One round: both members write at once while the reader reads, then a held write lock and
  // a stopped importer with readers and another importer beside them.
  void Round(int round) {
    std::atomic<int> writing{2};
    std::thread readerThread([&] {
      for (int turn = 0; writing.load() > 0 || turn < 3; ++turn) Read(turn);
    });
    std::thread other([&] {
      WriteTurn(b_, round);
      --writing;
    });
    WriteTurn(a_, round);
    --writing;
    other.join();
    readerThread.join();
    HoldWriteLock(round);
    StopImporter(round);
  }

  // Every reading against every write; the end state against what the writers were told.
  void Judge() const;

  std::string Final() const { return final_; }
  void ReadFinal() {
    const std::string out = Own(a_, "final.txt", "");
    std::filesystem::remove(out);
    const auto ran = test_.Run(a_, test_.On(File(), {"export", "--wordlist", out}));
    if (ran.status != 0) journal_.Problem("the final export: " + ran.out);
    final_ = ReadFile(out);
  }

 private:
  std::string Tag(const Member& m) const { return row_ + (&m == &a_ ? "a" : "b"); }
  std::string EditEntry(const Member& m) const { return "Qe" + Tag(m); }
  std::string EditText(const Member& m, int n) const {
    return "qe" + Tag(m) + "x" + std::to_string(n);
  }
  std::string DeletedEntry(const Member& m, int r) const {
    return "Qd" + Tag(m) + "r" + std::to_string(r);
  }
  std::string Own(const Member& m, const std::string& name, const std::string& text) const {
    const std::string path = test_.RunnerOf(m).Path(name);
    std::ofstream(path, std::ios::binary) << text;
    ::chown(path.c_str(), m.uid, m.gid);
    return path;
  }

  // Imports lines as m into the shared dictionary, to its end.
  GroupWriters::Ran Import(const Member& m, const WriteOp&, const std::string& lines,
                           const std::string& log) {
    const std::string list = Own(m, "list" + std::to_string(++files_) + ".txt", lines);
    return test_.Run(m, test_.ImportArgs(m, Dictionary(), list, log));
  }

  // A word list of count lines, each a new headword in the op's subject area: the op's list.
  std::string Lines(WriteOp& op, const std::string& prefix, int count) {
    std::string lines;
    for (int k = 0; k < count; ++k) {
      const std::string word = prefix + "k" + std::to_string(k);
      lines += word + "@@@t" + word + "@@@n@@@" + op.area + "@@@@@@\n";
      op.list.push_back(word);
    }
    return lines;
  }

  // A member's turn: an import (stopped, killed or whole), a rename Saved, a deletion Saved,
  // a merge.
  void WriteTurn(const Member& m, int round) {
    const std::string tag = Tag(m) + "r" + std::to_string(round);
    const bool first = &m == &a_;
    // Stopped by SIGINT or killed in the middle of its stores in turn; whole in between.
    const int kind = (round + (first ? 0 : 1)) % 3;
    ImportTurn(m, "Qi" + tag,
               kind == 0   ? SIGINT
               : kind == 1 ? SIGKILL
                           : 0,
               40, round % 2 == 0 ? "Gebiet" + row_ + "x" + std::to_string(round) : "");
    RenameTurn(m, round);
    DeleteTurn(m, round);
    MergeTurn(m, "Qm" + tag);
    ImportTurn(m, "Qj" + tag, 0, 40, "");
  }

  void ImportTurn(const Member& m, const std::string& prefix, int signal, int count,
                  const std::string& area) {
    WriteOp op;
    op.what = "import " + prefix;
    op.area = area;
    const std::string list = Own(m, prefix + ".txt", Lines(op, prefix, signal != 0 ? 200 : count));
    const std::string log = test_.RunnerOf(m).Path(prefix + ".prt");
    // The other member's turn may make the same new area at the same time.
    op.begun = journal_.Now();
    {
      const std::lock_guard<std::mutex> lock(lookMutex_);
      lastWord_ = op.list[op.list.size() / 2];
    }
    const auto run = test_.Start(m, test_.ImportArgs(m, Dictionary(), list, log));
    int status = 0;
    if (signal != 0) {
      AwaitFileText(log, "gespeichert-", *run);
      if (signal == SIGKILL) {
        run->Kill();
        status = -1;
        journal_.Count("imports killed");
      } else {
        run->Signal(signal);
        status = run->Finish();
        if (status == 130) journal_.Count("imports stopped");
      }
    } else {
      status = run->Finish();
    }
    op.told = journal_.Now();
    const std::string out = run->Output();
    if (signal != SIGKILL && status != 0 && status != 1 && status != 130)
      journal_.Problem(op.what + " ended " + std::to_string(status) + ": " + out);
    if (Holds(out, "locked by another user"))
      journal_.Problem(op.what + " refused a line for another's lock: " + out);
    if (Holds(out, "damaged")) journal_.Problem(op.what + " named damage: " + out);
    NoteLog(op, ReadFile(log), signal == SIGKILL, journal_);
    journal_.Add(std::move(op));
  }

  // Renames the translation of the member's own entry in the entry dialog and saves.
  void RenameTurn(const Member& m, int round) {
    EditOp op;
    op.headword = EditEntry(m);
    {
      const std::lock_guard<std::mutex> lock(renameMutex_);
      op.from = renames_[op.headword].back();
    }
    op.to = EditText(m, round + 1);
    op.begun = journal_.Now();
    const auto run = test_.Start(m, test_.On(File(), {"edit", op.headword}), true);
    bool asked = run->AwaitOutput(kEntryPrompt);
    static const std::regex kField(R"(\[(\d+)\|([^\]]*)\])");
    std::string field;
    for (auto it = std::sregex_iterator(run->Output().begin(), run->Output().end(), kField);
         it != std::sregex_iterator(); ++it)
      if ((*it)[2] == op.from) field = (*it)[1];
    if (!asked || field.empty()) {
      journal_.Problem("the entry dialog of " + op.headword + " showed no " + op.from + ": " +
                       run->Output());
    } else {
      run->Type("edit 433 " + field);
      run->Type("type 1449 " + op.to);
      run->Type("click 1");
      run->Type("click 1");
    }
    run->CloseInput();
    run->Finish();
    op.told = journal_.Now();
    op.saved = Holds(run->Output(), "Saved. Your dictionary now holds");
    if (op.saved) {
      const std::lock_guard<std::mutex> lock(renameMutex_);
      renames_[op.headword].push_back(op.to);
      journal_.Count("translations renamed");
    } else if (asked) {
      journal_.Problem("a rename was not saved: " + run->Output());
    }
    journal_.Add(std::move(op));
  }

  void DeleteTurn(const Member& m, int round) {
    EditOp op;
    op.headword = DeletedEntry(m, round);
    op.begun = journal_.Now();
    const auto run = test_.Start(m, test_.On(File(), {"edit", op.headword}), true);
    if (run->AwaitOutput(kEntryPrompt)) {
      run->Type("click 308");
      run->Type("yes");
      run->Type("click 1");
    }
    run->CloseInput();
    run->Finish();
    op.told = journal_.Now();
    op.saved = Holds(run->Output(), "Saved. Your dictionary no longer holds");
    if (!op.saved) journal_.Problem("a deletion was not saved: " + run->Output());
    journal_.Count("entries deleted");
    journal_.Add(std::move(op));
  }

  // Builds a dictionary of the member's own and merges it in, taking its entries.
  void MergeTurn(const Member& m, const std::string& prefix) {
    WriteOp op;
    op.what = "merge " + prefix;
    const std::string list = Own(m, prefix + ".txt", Lines(op, prefix, 20));
    const std::string source = test_.RunnerOf(m).Path(prefix);
    const auto built = test_.Run(m, {"--user-dict", test_.RunnerOf(m).Path("own.df"), "--pair",
                                     "de-fr", "import", list, "--dict", source, "--run"});
    if (built.status != 0) return journal_.Problem("the merge source: " + built.out);
    op.begun = journal_.Now();
    const auto ran =
        test_.Run(m, test_.On(File(), {"merge", source + ".df", "--mode", "take-source", "--run"}));
    op.told = journal_.Now();
    if (ran.status == 0 && Holds(ran.out, "Merged 20 entries")) {
      op.stored = op.list;
      journal_.Count("merges");
    } else {
      // Told busy or refused: what it did is not known line by line.
      op.unknown = op.list;
      if (Holds(ran.out, "damaged")) journal_.Problem(op.what + " named damage: " + ran.out);
      journal_.Count("merges not done: " + ran.out.substr(0, 80));
    }
    op.list.clear();  // a merge keeps no order
    journal_.Add(std::move(op));
  }

  // One reading as the outsider: look, list or export (stopped or killed now and then).
  void Read(int turn) {
    Reading reading;
    reading.begun = journal_.Now();
    switch (turn % 3) {
      case 0: {
        reading.word = LookWord(turn);
        reading.what = "look " + reading.word;
        const auto ran = test_.Run(reader_, test_.On(File(), {"look", reading.word}));
        reading.said = ran.out;
        reading.ended = journal_.Now();
        if (ran.status == 0) {
          reading.shown[reading.word] = LookTranslations(ran.out);
          reading.answered = reading.read = true;
        } else if (ran.status == 1 && Holds(ran.out, "no dictionary holds")) {
          reading.answered = reading.read = true;
        }
        break;
      }
      case 1: {
        reading.what = "list";
        reading.all = true;
        reading.translations = false;
        const auto ran = test_.Run(reader_, test_.On(File(), {"list", "Q", "--count", "100000"}));
        reading.said = ran.out;
        reading.ended = journal_.Now();
        if (ran.status == 0) {
          std::istringstream in(ran.out);
          for (std::string line; std::getline(in, line);)
            if (Ours(line)) reading.shown[line];
          reading.answered = reading.read = true;
        }
        break;
      }
      default:
        Export(reading, turn);
    }
    // An entry another member holds in the entry dialog is named, not shown.
    static const std::regex kHeld(R"((\S+) is being edited by another user)");
    for (auto it = std::sregex_iterator(reading.said.begin(), reading.said.end(), kHeld);
         it != std::sregex_iterator(); ++it)
      reading.held.insert((*it)[1]);
    if (!reading.held.empty() && !reading.answered) reading.answered = true;
    if (Holds(reading.said, "damaged"))
      journal_.Problem(reading.what + " named damage: " + reading.said);
    journal_.Add(std::move(reading));
  }

  void Export(Reading& reading, int turn) {
    const std::string out = test_.RunnerOf(reader_).Path("export.txt");
    std::filesystem::remove(out);
    reading.what = "export";
    reading.all = true;
    // Stopped or killed now and then, once it has begun: whole or absent.
    const int signal = turn % 9 == 2 ? SIGTERM : turn % 9 == 5 ? SIGKILL : 0;
    const auto run = test_.Start(reader_, test_.On(File(), {"export", "--wordlist", out}));
    int status = -1;
    if (signal == SIGKILL) {
      run->AwaitOutput("[");
      run->Kill();
    } else {
      if (signal != 0) {
        run->AwaitOutput("[");
        run->Signal(signal);
      }
      status = run->Finish();
    }
    reading.ended = journal_.Now();
    reading.said = run->Output();
    const bool exported = Holds(reading.said, "Exported ");
    if (!std::filesystem::exists(out)) {
      if (status == 0 || exported)
        journal_.Problem("an export said done but left no file: " + reading.said);
      if (signal == 0) return;
      reading.answered = true;  // absent: stopped before its end
      journal_.Count(signal == SIGTERM ? "exports stopped" : "exports killed");
      return;
    }
    if (Holds(reading.said, "cancelled") && exported)
      journal_.Problem("an export said both done and cancelled: " + reading.said);
    std::size_t lines = 0;
    const auto shown = ReadWordList(ReadFile(out), &lines);
    if (!shown) return journal_.Problem("an export not whole: " + ReadFile(out));
    static const std::regex kCount(R"(Exported (\d+) translations)");
    std::smatch count;
    if (signal != SIGKILL &&
        (!std::regex_search(reading.said, count, kCount) || std::stoul(count[1]) != lines))
      journal_.Problem("an export wrote " + std::to_string(lines) + " lines and said " +
                       reading.said);
    reading.shown = *shown;
    reading.answered = reading.read = true;
  }

  // The word a look asks for: an entry renamed, one deleted, or a line of the latest write.
  std::string LookWord(int turn) {
    const int pick = (turn / 3) % 4;
    if (pick == 0) return EditEntry(turn % 2 == 0 ? a_ : b_);
    if (pick == 1) return DeletedEntry(turn % 2 == 0 ? a_ : b_, 0);
    const std::lock_guard<std::mutex> lock(lookMutex_);
    const std::string word = lastWord_.empty() ? EditEntry(a_) : lastWord_;
    return word;
  }

  // A write lock held by a member's process: the outsider still reads, an import beside it
  // stores once it goes or is told not stored.
  void HoldWriteLock(int round) {
    const HeldWriteLock held(File(), b_);
    if (!held.Held()) return journal_.Problem("the write lock could not be taken");
    for (int turn = 0; turn < 3; ++turn) Read(turn);
    ImportTurn(a_, "Qh" + Tag(a_) + "r" + std::to_string(round), 0, 1, "");
    journal_.Count("write locks held");
  }

  // An import held stopped in the middle of its stores, its log the dictionary's own: readers
  // read and the other member's import runs its whole way meanwhile. Each run's log is kept.
  void StopImporter(int round) {
    const std::string log = Dictionary() + ".prt";
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      if (entry.path().extension() == ".prt") std::filesystem::remove(entry.path());
    WriteOp first;
    first.what = "stopped import";
    const std::string prefix = "Qs" + Tag(a_) + "r" + std::to_string(round);
    const std::string list = Own(a_, prefix + ".txt", Lines(first, prefix, 200));
    first.begun = journal_.Now();
    const auto run = test_.Start(a_, test_.ImportArgs(a_, Dictionary(), list, ""));
    AwaitFileText(log, "gespeichert-", *run);
    run->Pause();
    for (int turn = 0; turn < 3; ++turn) Read(turn);
    WriteOp second;
    second.what = "import beside a stopped one";
    const std::string other = "Qt" + Tag(b_) + "r" + std::to_string(round);
    const std::string otherList = Own(b_, other + ".txt", Lines(second, other, 1));
    second.begun = journal_.Now();
    const auto beside = test_.Run(b_, test_.ImportArgs(b_, Dictionary(), otherList, ""));
    second.told = journal_.Now();
    run->Resume();
    const int status = run->Finish();
    first.told = journal_.Now();
    if (status != 0 && status != 1)
      journal_.Problem("the stopped import ended " + std::to_string(status) + ": " + run->Output());
    journal_.Count("importers stopped");
    // The later run's log has a name of its own, said; the first keeps the dictionary's.
    static const std::regex kTaken("this run's log is \"([^\"]*)\"");
    std::smatch taken;
    std::string secondLog = log;
    if (std::regex_search(beside.out, taken, kTaken)) secondLog = taken[1];
    if (secondLog == log)
      journal_.Problem("two imports at once, one log named: " + beside.out + run->Output());
    const std::string firstLog = ReadFile(log);
    NoteLog(first, firstLog, false, journal_);
    NoteLog(second, ReadFile(secondLog), false, journal_);
    for (const std::string& word : second.list)
      if (Holds(firstLog, word + "@@@"))
        journal_.Problem("the stopped import's log holds the other's " + word);
    if (first.stored.empty() && first.refused.size() == first.list.size())
      journal_.Problem("the stopped import's log was replaced: " + firstLog.substr(0, 200));
    if (LogStatuses(ReadFile(secondLog)).size() != second.list.size())
      journal_.Problem("the other import's log is not whole: " + ReadFile(secondLog));
    journal_.Add(std::move(first));
    journal_.Add(std::move(second));
  }

  const GroupWriters& test_;
  const std::string folder_;
  const Member& a_;
  const Member& b_;
  const Member& reader_;
  const std::string row_;
  Journal journal_;
  std::mutex renameMutex_;
  std::map<std::string, std::vector<std::string>> renames_;  // entry -> its texts in turn
  std::mutex lookMutex_;
  std::string lastWord_;
  std::atomic<int> files_{0};
  std::string final_;
};

void SharedRun::Judge() const {
  for (const std::string& problem : journal_.problems) ADD_FAILURE() << problem;
  // When each headword was deleted (begun, told), by a Save told saved.
  std::map<std::string, const EditOp*> deleted;
  for (const EditOp& e : journal_.edits)
    if (e.from.empty() && e.saved) deleted[e.headword] = &e;
  const auto goneBy = [&](const std::string& h, Tick ended) {
    const auto d = deleted.find(h);
    return d != deleted.end() && d->second->begun < ended;
  };
  // Which write made each headword.
  std::map<std::string, const WriteOp*> madeBy;
  std::set<std::string> refused;
  for (const WriteOp& w : journal_.writes) {
    for (const std::string& h : w.stored) madeBy[h] = &w;
    for (const std::string& h : w.unknown) madeBy[h] = &w;
    for (const std::string& h : w.refused) refused.insert(h);
  }

  for (const Reading& r : journal_.readings) {
    if (!r.answered) {
      std::string beside;
      for (const WriteOp& w : journal_.writes)
        if (w.begun < r.ended && w.told > r.begun) beside += " [" + w.what + "]";
      for (const EditOp& e : journal_.edits)
        if (e.begun < r.ended && e.told > r.begun) beside += " [edit " + e.headword + "]";
      ADD_FAILURE() << r.what << " answered nothing beside" << beside << ": " << r.said;
    }
    if (!r.read) continue;
    SCOPED_TRACE(r.what + " read from " + std::to_string(r.begun) + " to " +
                 std::to_string(r.ended) + ": " + r.said.substr(0, 300));
    const auto covers = [&](const std::string& h) {
      return (r.all || h == r.word) && r.held.count(h) == 0;
    };
    const auto shows = [&](const std::string& h) { return r.shown.count(h) != 0; };
    // Nothing not yet begun, nothing told not stored, nothing deleted before it began.
    for (const auto& [h, texts] : r.shown) {
      if (!Ours(h)) continue;
      const auto made = madeBy.find(h);
      if (made == madeBy.end()) {
        EXPECT_TRUE(refused.count(h) == 0) << h << " was told not stored";
        continue;
      }
      EXPECT_LT(made->second->begun, r.ended) << h << " shown before its store began";
      const auto d = deleted.find(h);
      if (d != deleted.end()) {
        EXPECT_GE(d->second->told, r.begun) << h << " was deleted";
      }
    }
    for (const WriteOp& x : journal_.writes) {
      // What was told stored before it began, and not deleted meanwhile, is shown.
      if (x.told < r.begun)
        for (const std::string& h : x.stored)
          if (covers(h) && !goneBy(h, r.ended)) {
            EXPECT_TRUE(shows(h)) << h << " told stored by " << x.what << " is not shown";
          }
      // An import's lines shown are a prefix of its list.
      bool gap = false;
      for (const std::string& h : x.list) {
        if (!covers(h) || goneBy(h, r.ended) || refused.count(h) != 0) continue;
        if (!shows(h))
          gap = true;
        else if (gap)
          ADD_FAILURE() << h << " of " << x.what << " shown after a line not shown";
      }
      // Where it shows a write's words, it shows all of every write told before that began.
      if (!r.all) continue;
      for (const WriteOp& y : journal_.writes) {
        if (!(x.told < y.begun)) continue;
        const bool showsY = std::any_of(y.stored.begin(), y.stored.end(), shows) ||
                            std::any_of(y.unknown.begin(), y.unknown.end(), shows);
        if (!showsY) continue;
        for (const std::string& h : x.stored)
          if (covers(h) && !goneBy(h, r.ended)) {
            EXPECT_TRUE(shows(h)) << h << " of " << x.what << " missing where " << y.what
                                  << ", begun after it, is shown";
          }
      }
    }
    // A renamed translation under exactly one of its names, of those Saved by its end.
    if (!r.translations) continue;
    for (const auto& [entry, texts] : renames_) {
      if (!covers(entry)) continue;
      const auto shown = r.shown.find(entry);
      ASSERT_NE(shown, r.shown.end()) << entry << " not shown";
      std::vector<std::string> names;
      for (const std::string& t : texts)
        if (shown->second.count(t) != 0) names.push_back(t);
      EXPECT_EQ(names.size(), 1u) << entry << " shows " << testing::PrintToString(shown->second);
      if (names.size() != 1) continue;
      const auto at = std::find(texts.begin(), texts.end(), names.front()) - texts.begin();
      for (const EditOp& e : journal_.edits) {
        if (e.headword != entry || !e.saved) continue;
        const auto k = std::find(texts.begin(), texts.end(), e.to) - texts.begin();
        if (e.told < r.begun) {
          EXPECT_GE(at, k) << entry << " shows a name before " << e.to;
        }
        if (e.begun > r.ended) {
          EXPECT_LT(at, k) << entry << " shows " << e.to << " before it";
        }
      }
    }
  }

  // The end: every line told stored is there (unless deleted), every one told not stored
  // absent, a killed import's lines a prefix of its list; each area as its line named.
  std::size_t lines = 0;
  const auto final = ReadWordList(final_, &lines);
  ASSERT_TRUE(final.has_value()) << final_;
  const auto areas = WordListAreas(final_);
  for (const WriteOp& w : journal_.writes) {
    SCOPED_TRACE(w.what);
    for (const std::string& h : w.stored) {
      EXPECT_EQ(final->count(h), deleted.count(h) != 0 ? 0u : 1u) << h;
      if (!w.area.empty() && final->count(h) != 0) {
        const auto area = areas.find("t" + h);
        EXPECT_TRUE(area != areas.end() && Holds(area->second, w.area)) << h;
      }
    }
    for (const std::string& h : w.refused) EXPECT_EQ(final->count(h), 0u) << h;
    bool gap = false;
    for (const std::string& h : w.unknown) {
      if (final->count(h) == 0)
        gap = true;
      else if (gap && !w.list.empty())
        ADD_FAILURE() << h << " stored after a line not stored";
    }
  }
  for (const auto& [entry, texts] : renames_) {
    const auto shown = final->find(entry);
    ASSERT_NE(shown, final->end()) << entry;
    EXPECT_EQ(shown->second, std::set<std::string>{texts.back()}) << entry;
  }
}

// SQLite's own check of the file, the engine's collation taken as byte order.
std::string IntegrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  sqlite3_create_collation(
      db, "LEXCOLL", SQLITE_UTF8, nullptr, [](void*, int n1, const void* a, int n2, const void* b) {
        const int c = std::memcmp(a, b, static_cast<std::size_t>(std::min(n1, n2)));
        return c != 0 ? c : n1 - n2;
      });
  std::string result = "no answer";
  sqlite3_exec(
      db, "PRAGMA quick_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) = values[0] != nullptr ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

// The members' umasks, each of 022, 027 and 077 for each member once.
struct UmaskRow {
  const char* a;
  const char* b;
};
constexpr UmaskRow kUmasks[] = {{"022", "027"}, {"027", "077"}, {"077", "022"}};

void GroupWriters::WriteAndRead(const Member& reader) {
  int index = 0;
  for (const UmaskRow& row : kUmasks) {
    SCOPED_TRACE(std::string("umask A ") + row.a + ", B " + row.b);
    a_.umask = row.a;
    b_.umask = row.b;
    const std::string tag = std::to_string(index++);
    SharedRun run(*this, GroupFolder("g" + tag), a_, b_, reader, tag);
    ASSERT_TRUE(run.Seed(Rounds()));
    for (int round = 0; round < Rounds(); ++round) run.Round(round);
    run.ReadFinal();
    run.Judge();
    EXPECT_EQ(IntegrityOf(run.File()), "ok");
    for (const auto& [what, count] : run.journal().counts)
      std::cout << "[ umask " << row.a << "/" << row.b << " ] " << what << ": " << count << "\n";
    std::cout << "[ umask " << row.a << "/" << row.b << " ] readings "
              << run.journal().readings.size() << "\n";
  }
}

TEST_F(GroupWriters, AMemberReadsOneCommitWhileTwoOthersWrite) { WriteAndRead(d_); }

// A user outside the group reads on the read-only road, with the log and index whichever member
// made, or (none standing) under the readers' mark that keeps the members' checkpoints off.
TEST_F(GroupWriters, AnOutsiderReadsOneCommitWhileTwoMembersWrite) { WriteAndRead(c_); }

// The outsider's road at its narrowest: one owner imports batch after batch into a dictionary
// of thousands of entries, each run copying its log into the file as it ends and leaving no log
// or index behind once nobody holds the file, while a user outside the group exports, lists
// and looks up in a loop. A read that began with no log index beside the file (or none it could
// follow) is guarded by nothing in the index: every answer must still be one commit's (each
// batch shown as a prefix of its list, and only after every batch before it), and none may name
// the sound dictionary damaged.
TEST_F(GroupWriters, AnOutsiderReadsOneCommitWhileTheOwnerCopiesItsLogIntoTheFile) {
  const std::string dictionary = GroupFolder("copies", 0755) + "/words";
  const std::string file = dictionary + ".df";
  const auto batch = [](int round, int count) {
    std::vector<std::string> words;
    for (int k = 0; k < count; ++k)
      words.push_back("Qb" + std::to_string(round) + "k" + std::to_string(k));
    return words;
  };
  const auto import = [&](const std::vector<std::string>& words, const std::string& name) {
    std::string lines;
    for (const std::string& word : words) lines += word + "@@@t" + word + "@@@n\n";
    const std::string list = Own(a_, name, lines);
    return Run(a_, ImportArgs(a_, dictionary, list, ""));
  };
  const Ran seeded = import(batch(0, 3000), "seed.txt");
  ASSERT_EQ(seeded.status, 0) << seeded.out;
  const int rounds = std::max(30, Rounds());
  std::vector<std::vector<std::string>> batches = {batch(0, 3000)};
  for (int round = 1; round <= rounds; ++round) batches.push_back(batch(round, 60));

  std::atomic<bool> writing{true};
  std::mutex mutex;
  std::vector<std::string> problems;
  std::map<std::string, int> counts;
  const auto problem = [&](const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex);
    problems.push_back(text);
  };
  // A reading's words against the batches: the batches it shows whole and then at most one
  // shown as a prefix of its list, and nothing after that.
  const auto oneCommit = [&](const std::set<std::string>& shown) {
    bool ended = false;
    for (const auto& words : batches) {
      std::size_t prefix = 0;
      while (prefix < words.size() && shown.count(words[prefix]) != 0) ++prefix;
      for (std::size_t k = prefix; k < words.size(); ++k)
        if (shown.count(words[k]) != 0) return false;
      if (ended && prefix > 0) return false;
      if (prefix < words.size()) ended = true;
    }
    return true;
  };
  // The end of what a run said (an export's progress comes before).
  const auto tail = [](const std::string& said) {
    return said.size() > 400 ? said.substr(said.size() - 400) : said;
  };
  std::thread reader([&] {
    const std::string out = RunnerOf(c_).Path("export.txt");
    for (int turn = 0; writing.load() || turn < 3; ++turn) {
      std::string said;
      std::set<std::string> shown;
      bool read = false;
      if (turn % 3 == 0) {
        std::filesystem::remove(out);
        const Ran ran = Run(c_, On(file, {"export", "--wordlist", out}));
        said = ran.out;
        std::size_t lines = 0;
        const auto words = ReadWordList(ReadFile(out), &lines);
        if (ran.status == 0 && words) {
          for (const auto& [word, texts] : *words) shown.insert(word);
          read = true;
        }
        ++counts["exports"];
      } else if (turn % 3 == 1) {
        const Ran ran = Run(c_, On(file, {"list", "Q", "--count", "100000"}));
        said = ran.out;
        std::istringstream in(ran.out);
        for (std::string line; std::getline(in, line);)
          if (Ours(line)) shown.insert(line);
        read = ran.status == 0;
        ++counts["lists"];
      } else {
        const std::string word = "Qb0k" + std::to_string(turn % 3000);
        const Ran ran = Run(c_, On(file, {"look", word}));
        said = ran.out;
        if (ran.status != 0 || !Holds(ran.out, "t" + word))
          problem("look " + word + " exit " + std::to_string(ran.status) + ": " + tail(said));
        ++counts["looks"];
        continue;
      }
      if (!read)
        problem("a reading failed: " + tail(said));
      else if (!oneCommit(shown))
        problem("a reading of no one commit (" + std::to_string(shown.size()) +
                " words): " + tail(said));
      if (Holds(said, "damaged")) problem("a reading named damage: " + tail(said));
    }
  });
  for (int round = 1; round <= rounds; ++round) {
    const Ran ran = import(batches[static_cast<std::size_t>(round)], "b.txt");
    if (ran.status != 0) problem("an import: " + ran.out);
  }
  writing = false;
  reader.join();
  for (const auto& [what, count] : counts) std::cout << "[ " << what << " ] " << count << "\n";
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems, the first: " << problems[0];
  EXPECT_EQ(IntegrityOf(file), "ok");
}

// What one member may do to a file the group shares, the other may do too, under any umask of
// either: each acts in turn after the other, on what the other made last. The dictionary is
// written while the other holds it open (its log and index the other's), the import's own log
// replaced, the options file set, an output the other made and gave the group appended to, an
// entry Saved and read. Each file stays the group's, its members' to write.
TEST_F(GroupWriters, EveryMemberMayDoToEachSharedFileWhatTheOtherMayDo) {
  int index = 0;
  for (const UmaskRow& row : kUmasks) {
    SCOPED_TRACE(std::string("umask A ") + row.a + ", B " + row.b);
    a_.umask = row.a;
    b_.umask = row.b;
    const std::string folder = GroupFolder("t" + std::to_string(index++));
    const std::string dictionary = folder + "/words";
    const std::string file = dictionary + ".df";
    const std::string out = folder + "/out.xml";
    const auto groups = [&](const std::string& path) {
      struct stat status {};
      return ::stat(path.c_str(), &status) == 0 && status.st_gid == groupId_ &&
             (status.st_mode & 0060) == 0060 && (status.st_mode & 0002) == 0;
    };
    const char* languages[] = {"en", "fr", "de"};
    // The entry dialog's prompt in each interface language (433, 10433, ...).
    constexpr char kAnyEntryPrompt[] = "433> ";
    // Action -> what each member was let do, in turn.
    std::map<std::string, std::vector<bool>> done;
    int turn = 0;
    for (const Member* member : {&a_, &b_, &a_, &b_}) {
      const Member& other = member == &a_ ? b_ : a_;
      const std::string word = "Qp" + std::to_string(turn);
      const std::string list = RunnerOf(*member).Path("p.txt");
      std::ofstream(list, std::ios::binary) << word << "@@@t" << word << "@@@n\n";
      ::chown(list.c_str(), member->uid, member->gid);
      // The other holds the dictionary open in the entry dialog (from the second turn on).
      std::unique_ptr<Interactive> holding;
      if (turn > 0) {
        holding = Start(other, On(file, {"edit", "Qp0"}), true);
        if (!holding->AwaitOutput(kAnyEntryPrompt)) ADD_FAILURE() << holding->Output();
      }
      const Ran imported = Run(*member, ImportArgs(*member, dictionary, list, ""));
      done["import beside the other's open dictionary"].push_back(
          imported.status == 0 && groups(file) && (turn == 0 || groups(file + "-wal")) &&
          (turn == 0 || groups(file + "-shm")) && groups(file + "-locks"));
      done["the import's log replaced"].push_back(groups(dictionary + ".prt") &&
                                                  Holds(ReadFile(dictionary + ".prt"), word));
      if (holding) {
        holding->CloseInput();
        holding->Finish();
      }
      const Ran options = Run(*member, On(file, {"options", "--ui", languages[turn % 3]}));
      done["the options file set"].push_back(options.status == 0 &&
                                             groups(folder + "/parlora.ini"));
      const bool made = !std::filesystem::exists(out);
      const Ran xml = Run(*member, On(file, {"xml", word, "--out", out}));
      // Its maker gives the group the output, as a person shares a file.
      if (made) ::chmod(out.c_str(), 0660);
      done["an output appended to"].push_back(xml.status == 0 && groups(out) &&
                                              Holds(ReadFile(out), "t" + word));
      const auto edit = Start(*member, On(file, {"edit", word}), true);
      edit->AwaitOutput(kAnyEntryPrompt);
      edit->Type("click 1");
      edit->CloseInput();
      edit->Finish();
      done["an entry Saved"].push_back(Holds(edit->Output(), "Saved.") && groups(file));
      const Ran look = Run(*member, On(file, {"look", "Qp0"}));
      done["read"].push_back(look.status == 0 && Holds(look.out, "tQp0"));
      ++turn;
    }
    for (const auto& [action, turns] : done)
      EXPECT_EQ(turns, std::vector<bool>(4, true)) << action << " (turns of A, B, A, B)";
  }
}

// The log and its index are whichever member's process opened the dictionary first: a user
// outside the group reads the commits they hold as it reads the owner's.
TEST_F(GroupWriters, AnOutsiderReadsTheLogAnotherMemberMade) {
  const std::string dictionary = GroupFolder("made") + "/words";
  const std::string file = dictionary + ".df";
  const auto import = [&](const Member& m, const std::string& word) {
    const std::string list = RunnerOf(m).Path(word + ".txt");
    std::ofstream(list, std::ios::binary) << word << "@@@t" << word << "@@@n\n";
    ::chown(list.c_str(), m.uid, m.gid);
    return Run(m, ImportArgs(m, dictionary, list, ""));
  };
  ASSERT_EQ(import(a_, "Qalt").status, 0);
  // B opens it first now, and keeps it open: the log and index are B's.
  const auto holding = Start(b_, On(file, {"edit", "Qalt"}), true);
  ASSERT_TRUE(holding->AwaitOutput(kEntryPrompt)) << holding->Output();
  struct stat index {};
  ASSERT_EQ(::stat((file + "-shm").c_str(), &index), 0);
  ASSERT_EQ(index.st_uid, b_.uid);
  ASSERT_EQ(import(a_, "Qneu").status, 0);
  for (const char* word : {"Qalt", "Qneu"}) {
    const Ran look = Run(c_, On(file, {"look", word}));
    EXPECT_EQ(look.status, 0) << look.out;
    EXPECT_TRUE(Holds(look.out, std::string("t") + word)) << look.out;
  }
  holding->CloseInput();
  holding->Finish();
}

}  // namespace
}  // namespace parloratest

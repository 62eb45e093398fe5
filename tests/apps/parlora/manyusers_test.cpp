// Several parlora processes on one dictionary at once, as the users of a shared dictionary work
// every day: word lists imported with and without subject areas (new ones among them, the same new
// ones from two processes), some imports killed in the middle of their stores; entries edited
// through the entry dialog (a translation renamed, one deleted, a whole entry deleted, a change
// cancelled); another dictionary merged in; a dictionary whose headwords the others are changing
// merged in each round, taking its entries or keeping the target's by turns, and a new headword it
// brings made by an importer at the same time; a demo entry copied; a long-lived shell session that
// renames translations after the others committed; two processes adding, removing and moving
// subject areas about in the tree; and a process that exports the whole dictionary while the others
// write. When asked, now and then one holds the file's write lock as another program might, and
// an importer is stopped, each until an import beside it has ended (told stored or busy); an entry
// nobody else changes has its headword renamed; a merge is killed once its progress shows an entry
// done, a Save as soon as it is asked for (each then whole or not made). Every script answers the
// boxes the program puts up as a person who goes on does, and stores again where told another
// program is writing.
//
// Each process notes only what it was told, and when (a count the test keeps: an operation begun
// after another was told began after that one's commit). At the end, read through the program and
// with SQLite alone: every translation told stored is there, unless a deletion told saved took it
// or a take-source merge that began before it was told may have replaced its entry whole (one that
// began after it was told did: it is gone); every one told not stored or deleted is absent; an
// entry dialog's Save of a version read before a merge replaced the entry is gone, one of a version
// holding the merge's entry stays; a keep-target merge changes no entry the target held; a merge
// that met an entry made meanwhile never adds its sense after the other's. Each translation's
// subject area is the one its line named in the entry dialog, look and the word list alike, or,
// where that area's removal was asked for after the store, no reader shows it; no reader shows an
// area no list holds. Something was stored at all; a deleted entry is gone; the tree has no cycle
// and no orphan, and keeps every area that nobody removed; SQLite finds the file sound. Every
// export holds each translation told stored before it began once (but those whose deletion or
// rename had begun by its end, those a merge may have replaced, and the entries it names as being
// edited) under its own headword, and no translation twice. The table of which transfer
// text holds which translation number and the spelling table agree with a plain reading of the
// texts and headwords. Each kind of change happened at least once: where that needs two
// processes to meet (an edit begun before a merge ends, an entry free for a dialog), one
// waits for the other's word instead of hoping the scheduler brings them together. A short
// run by default; the environment variable PARLORA_MANY_USERS_ROUNDS asks for that many
// rounds, and PARLORA_MANY_USERS_STALLS=1 also stalls writers (a held write lock, a stopped
// importer).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "answeringsession.h"
#include "interactive.h"
#include "parlorarun.h"
#include "plainreader.h"
#include "platform/hostlibs/lexstore/lexcollation.h"
#include "platform/hostlibs/lexstore/lexspelling.h"
#include "platform/hostlibs/lexstore/transfernumbers.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace parloratest {
namespace {

constexpr int kLinesPerList = 12;
// How often an entry dialog is asked for again while others hold the entries: each holds
// one only for the time of its own dialog.
constexpr int kEditTries = 200;
constexpr int kWorkers = 10;
constexpr int kTreeWorkers[] = {6, 7};
constexpr int kExporter = 8;
constexpr int kMerger = 9;   // merges onto the entries the others edit
constexpr int kReader = 10;  // sets the dictionaries up and reads them at the end

// What a store is told while another program holds the dictionary's write lock (a box of the
// entry dialog; the commands' own line on standard error).
constexpr char kBusyWriting[] = "von einem anderen Programm geschrieben";
constexpr char kBusyEngine[] = "engine result 116";

bool ToldBusy(const std::string& said) {
  return said.find(kBusyWriting) != std::string::npos ||
         said.find(kBusyEngine) != std::string::npos;
}

int Rounds() {
  const char* asked = std::getenv("PARLORA_MANY_USERS_ROUNDS");
  const int rounds = asked != nullptr ? std::atoi(asked) : 0;
  return rounds > 0 ? rounds : 6;
}

// Whether writers are stalled: one holds the file's write lock until an import beside it has
// ended, and an importer is stopped (SIGSTOP) in the middle of its stores until the same.
// Asked for by PARLORA_MANY_USERS_STALLS=1.
bool Stalls() {
  const char* asked = std::getenv("PARLORA_MANY_USERS_STALLS");
  return asked != nullptr && std::string(asked) == "1";
}

// Few, so that the processes meet on the same entries; a long run spreads over more, so
// that no entry grows past what an entry holds.
int Headwords() { return 3 + Rounds() / 25; }

std::string Headword(int h) { return "Kw" + std::to_string(h); }

// The entries deleted whole, one a round, and the entries whose areas the tree workers
// change (each its own, so that both are in their dialogs at once).
std::string WholeEntry(int round) { return "Ganz" + std::to_string(round); }
std::string WholeEntryText(int round) { return "g" + std::to_string(round); }
// The headword such an entry is renamed to, in the rounds it is renamed instead.
std::string RenamedEntry(int round) { return "Umb" + std::to_string(round); }
std::string TreeEntry(int worker) { return "Baum" + std::to_string(worker); }
std::string Branch(int k) { return "Ast" + std::to_string(k); }
// A headword nobody holds until both the first importer and the merger make it in their
// round.
std::string NewHeadword(int round) { return "Mn" + std::to_string(round); }

// Starts parlora with args, standard input from the file input and output and errors into
// files of their own; its process id, -1 when it could not start.
pid_t Start(const std::vector<std::string>& args, const std::string& config,
            const std::string& input, const std::string& output, const std::string& errors) {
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
  return spawned == 0 ? pid : -1;
}

// Waits for a process Start started: its exit status, -1 when it did not exit.
int Reap(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs parlora as Start does and waits for it: its exit status, -1 when it could not run.
int Spawn(const std::vector<std::string>& args, const std::string& config, const std::string& input,
          const std::string& output, const std::string& errors) {
  return Reap(Start(args, config, input, output, errors));
}

// Moments as the test saw them, counted: an operation begun after another was told its
// result began after that one's commit.
using Tick = long long;

// A translation and the subject area its line named ("" none); when the operation that
// stored it began and when it was told, and the merge whose source it came from (-1 none).
struct Translation {
  std::string headword;
  std::string text;
  std::string area;
  Tick begun = 0;
  Tick told = 0;
  int merge = -1;
};

// A translation renamed in an entry dialog and told saved: the entry as the dialog showed
// it when it opened (the version the Save replaced), and when the edit began and was told.
struct Renamed {
  std::string headword;
  std::string from;
  std::string to;
  Tick begun = 0;
  Tick told = 0;
  std::vector<std::string> version;
};

// One merge of a source whose headwords the others edit: take-source replaces each entry
// whole with the source's, keep-target leaves each entry the target holds as it was.
struct MergeRun {
  int index = 0;
  bool takeSource = false;
  Tick begun = 0;
  Tick told = 0;                    // 0 while it runs
  std::set<std::string> headwords;  // the source's
  std::set<std::string> skipped;    // named as left as they were
  std::vector<Translation> source;
  bool finished = false;
  int merged = -1;  // the entries it said it stored ("Merged N entries")
  // False when it was killed, or told a store failed while another program wrote: each
  // entry was then replaced whole or not at all, which is not known.
  bool complete = true;
};

// What the processes were told, gathered from all of them.
struct Reports {
  std::mutex mutex;
  std::atomic<Tick> clock{0};
  std::vector<Translation> stored;  // lines told stored
  // Translations told renamed, in the order told: the new text keeps the area of the old
  // one's line (known once every import's log is read).
  std::vector<Renamed> renamed;
  std::vector<MergeRun> merges;   // onto the edited entries, in the order run
  std::set<std::string> deleted;  // translation texts told deleted or renamed away
  // Translation texts whose deletion or rename was begun (told or not, saved or not).
  std::set<std::string> touched;
  std::vector<Translation> notStored;  // lines told refused, changes cancelled
  std::set<std::string> entriesDeleted;
  std::string otherMerges;  // what each merge of the other dictionary said
  // Renames whose Save was killed once asked for: from -> to, either whole.
  std::vector<std::pair<std::string, std::string>> savesKilled;
  // Headwords renamed in the entry dialog, old -> new: begun, and told saved.
  std::map<std::string, std::string> headwordRenamesBegun;
  std::map<std::string, std::string> headwordsRenamed;
  std::set<std::string> areasAdded;    // shown in the dialog once added
  std::set<std::string> areasRemoved;  // every area a removal was asked for
  std::set<std::string> areasRemovedSaved;
  // Areas that imports (their lines or their default) and merges name, whose removal was
  // asked for: a later store may make them again.
  std::set<std::string> namedAreasRemoved;
  bool demoCopySaved = false;
  // The sources of the merges onto the edited entries built (or given up), so that the
  // long session's rounds meet those merges; the rounds each importer finished, so that a
  // tree worker removes an area the importers' lines have named.
  int sourcesBuilt = 0;
  int mergesReady = 0;  // sources built and the round's edit begun: the merge goes
  // The long session's rounds whose edit has begun (or that it gave up): each round's merge
  // waits for its round, so that it ends after that edit began.
  int editsBegun = 0;
  // The editing worker's entry dialogs open now, by headword: the long session waits for
  // one to close instead of asking for the entry again and again.
  std::map<std::string, int> dialogsOpen;
  std::map<int, int> roundsDone;
  std::condition_variable progress;
  std::map<std::string, int> counts;  // what each kind of change was told, for the summary
  std::vector<std::string> problems;

  Tick Now() { return ++clock; }

  template <typename Change>
  void Note(Change change) {
    const std::lock_guard<std::mutex> lock(mutex);
    change(*this);
  }
  void SourceBuilt(int round) {
    Note([&](Reports& r) { r.sourcesBuilt = std::max(r.sourcesBuilt, round + 1); });
    progress.notify_all();
  }
  void MergeReady(int round) {
    Note([&](Reports& r) { r.mergesReady = std::max(r.mergesReady, round + 1); });
    progress.notify_all();
  }
  void AwaitMergeReady(int round) {
    std::unique_lock<std::mutex> lock(mutex);
    progress.wait(lock, [&] { return mergesReady > round; });
  }
  void AwaitSource(int round) {
    std::unique_lock<std::mutex> lock(mutex);
    progress.wait(lock, [&] { return sourcesBuilt > round; });
  }
  void EditBegun(int round) {
    Note([&](Reports& r) { r.editsBegun = std::max(r.editsBegun, round + 1); });
    progress.notify_all();
  }
  void AwaitEdit(int round) {
    std::unique_lock<std::mutex> lock(mutex);
    progress.wait(lock, [&] { return editsBegun > round; });
  }
  void DialogOpened(const std::string& headword) {
    Note([&](Reports& r) { ++r.dialogsOpen[headword]; });
  }
  void DialogClosed(const std::string& headword) {
    Note([&](Reports& r) { --r.dialogsOpen[headword]; });
    progress.notify_all();
  }
  void AwaitNoDialog(const std::string& headword) {
    std::unique_lock<std::mutex> lock(mutex);
    progress.wait(lock, [&] { return dialogsOpen[headword] == 0; });
  }
  void RoundDone(int worker, int round) {
    Note([&](Reports& r) { r.roundsDone[worker] = round + 1; });
    progress.notify_all();
  }
  void AwaitRound(int worker, int round) {
    std::unique_lock<std::mutex> lock(mutex);
    progress.wait(lock, [&] { return roundsDone[worker] > round; });
  }
  void Count(const std::string& what) {
    Note([&](Reports& r) { ++r.counts[what]; });
  }
  void Problem(const std::string& what) {
    Note([&](Reports& r) { r.problems.push_back(what); });
  }
};

// One translation of an entry as the entry dialog shows it: its field, its text and its
// subject areas ("" none).
struct Shown {
  std::string field;
  std::string text;
  std::string areas;
  int sense = 0;  // the number of its sense
};

// The translations of the first entry text a run printed from `from` on.
std::vector<Shown> ShownTranslations(const std::string& out, std::size_t from = 0) {
  std::vector<Shown> shown;
  const std::size_t start = out.find("entry text of 433 (fields as [N|text]):", from);
  if (start == std::string::npos) return shown;
  // The text ends where the dialog waits for the next action.
  const std::size_t end =
      std::min(out.find("(\"help\" lists", start), out.find(kEntryPrompt, start));
  std::istringstream text(out.substr(start, end == std::string::npos ? end : end - start));
  static const std::regex kTranslation(R"(\[\d+\|(\d+)\.\d+\. \]\[(\d+)\|([^\]]*)\])");
  static const std::regex kAreas(R"(Sachgebiet\(e\): \[\d+\|([^\]]*)\])");
  std::string line;
  std::smatch match;
  while (std::getline(text, line)) {
    if (std::regex_search(line, match, kTranslation))
      shown.push_back({match[2], match[3], "", std::stoi(match[1])});
    else if (!shown.empty() && std::regex_search(line, match, kAreas))
      shown.back().areas = match[1];
  }
  return shown;
}

std::vector<std::string> Texts(const std::vector<Shown>& shown) {
  std::vector<std::string> texts;
  for (const Shown& s : shown) texts.push_back(s.text);
  return texts;
}

bool ShowsText(const std::vector<Shown>& shown, const std::string& text) {
  return std::any_of(shown.begin(), shown.end(), [&](const Shown& s) { return s.text == text; });
}

// The translations SQLite hands out, each as the set of its record's fields (a translation's
// text stands quoted, "'house'"; a field may list several area keys, divided by ';').
std::vector<std::set<std::string>> TransferFields(const std::string& path) {
  std::vector<std::set<std::string>> records;
  for (const std::string& parts : StoredTransfers(path)) {
    std::set<std::string> fields;
    std::string field;
    for (const char c : parts + '\x02') {
      if (c != '\x01' && c != '\x02' && c != '\t' && c != ';' && c != '\0' && c != '\n') {
        field += c;
        continue;
      }
      if (field.size() >= 2 && field.front() == '\'' && field.back() == '\'')
        field = field.substr(1, field.size() - 2);
      fields.insert(field);
      field.clear();
      if (c == '\x02') records.push_back(std::exchange(fields, {}));
    }
  }
  return records;
}

// The areas a reader shows, as a list divided by ", "; "" none.
std::vector<std::string> AreaNames(const std::string& shown) {
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from < shown.size()) {
    const std::size_t end = std::min(shown.find(", ", from), shown.size());
    if (end > from) names.push_back(shown.substr(from, end - from));
    from = end + 2;
  }
  return names;
}

bool NamesArea(const std::string& shown, const std::string& area) {
  const std::vector<std::string> names = AreaNames(shown);
  return std::find(names.begin(), names.end(), area) != names.end();
}

// What a reader shows of text's areas; "(not shown)" when it does not show the text.
std::string Areas(const std::map<std::string, std::string>& shown, const std::string& text) {
  const auto found = shown.find(text);
  return found == shown.end() ? std::string("(not shown)") : found->second;
}

std::string FoldedAreaKey(std::string key) {
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The translations look printed, text -> the areas on its line ("  «house» Noun
// Sachgebiet: Bau").
std::map<std::string, std::string> LookedAreas(const std::string& out) {
  std::map<std::string, std::string> areas;
  static const std::regex kLine("^  \xc2\xab([^\xc2]*)\xc2\xbb(.*)$");
  static const std::regex kAreas("Sachgebiete?: (.*)$");
  std::istringstream lines(out);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (!std::regex_match(line, match, kLine)) continue;
    const std::string text = match[1];
    const std::string rest = match[2];
    areas[text] = std::regex_search(rest, match, kAreas) ? std::string(match[1]) : "";
  }
  return areas;
}

// The translations of a word list, text -> its areas field ("," none).
std::map<std::string, std::string> ListedAreas(const std::string& list) {
  std::map<std::string, std::string> areas;
  static const std::regex kLine("<TargetTerm>([^<]*)<PartOfSpeech>[^<]*<SubjectAreas>([^<\r]*)");
  std::istringstream lines(list);
  std::string line;
  std::smatch match;
  while (std::getline(lines, line))
    if (std::regex_search(line, match, kLine))
      areas[match[1]] = match[2] == "," ? std::string() : std::string(match[2]);
  return areas;
}

// The area keys each stored translation holds, by its text: the second field of each
// translation of a transfer record (translations divided by 0x02, fields by 0x01, keys by
// ';').
std::map<std::string, std::vector<std::string>> AreaKeys(const std::string& path) {
  std::map<std::string, std::vector<std::string>> keys;
  for (const std::string& parts : StoredTransfers(path)) {
    std::istringstream translations(parts);
    std::string translation;
    while (std::getline(translations, translation, '\x02')) {
      std::istringstream fields(translation);
      std::string text;
      std::string areaField;
      std::getline(fields, text, '\x01');
      std::getline(fields, areaField, '\x01');
      if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        text = text.substr(1, text.size() - 2);
      std::istringstream list(areaField);
      std::string key;
      while (std::getline(list, key, ';'))
        if (!key.empty()) keys[text].push_back(key);
    }
  }
  return keys;
}

class ManyUsers {
 public:
  explicit ManyUsers(const testsupport::TempFolder& folder) : folder_(folder) {}

  std::string Path(const std::string& name) const { return folder_.Native(name); }
  std::string Shared() const { return Path("shared.de"); }
  std::string Own(int worker) const {
    const std::string own = Path("w" + std::to_string(worker));
    std::filesystem::create_directories(own);
    return own;
  }

  // One process's run in its own folder: args, the input lines; its output.
  std::string Run(int worker, const std::vector<std::string>& args, const std::string& input,
                  int* status = nullptr) {
    const std::string own = Own(worker);
    std::ofstream(own + "/in.txt", std::ios::binary) << input;
    const int rc =
        Spawn(args, own + "/config", own + "/in.txt", own + "/out.txt", own + "/err.txt");
    if (status != nullptr) *status = rc;
    return ReadFile(own + "/out.txt");
  }

  // The entry dialog of headword on the shared dictionary, in a process of the worker.
  std::unique_ptr<AnsweringSession> Edit(int worker, const std::string& headword) {
    const std::string own = Own(worker);
    return std::make_unique<AnsweringSession>(
        std::vector<std::string>{"--user-dict", Shared(), "edit", headword}, own, own + "/config");
  }

  // Imports a list of lines into the shared dictionary; notes what its log says of each.
  void Import(int worker, int round, std::mt19937& random) {
    const std::string own = Own(worker);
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
          // The default area of the other importer's runs, made again where it was removed.
          t.area = round % 2 == 0 ? "Musik" : "Vorgabe";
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
    // The first importer also makes the new headword this round's merge brings, once that
    // merge's source is built, so that both make it at about the same time.
    if (worker == 0) {
      reports_.AwaitMergeReady(round);
      lines.push_back({NewHeadword(round), "i" + std::to_string(round), ""});
      list += NewHeadword(round) + "@@@i" + std::to_string(round) + "@@@n@@@@@@@@@\n";
    }
    std::ofstream(own + "/list.txt", std::ios::binary) << list;
    std::filesystem::remove(own + "/list.prt");
    std::vector<std::string> args = {"--user-dict",     own + "/user.lxd", "import",
                                     own + "/list.txt", "--dict",          Path("shared"),
                                     "--protocol",      own + "/list.prt", "--run"};
    // Every other run of the second importer gives its lines without an area a default
    // area, which the tree workers remove now and then.
    const bool withDefault = worker == 1 && round % 2 == 1;
    if (withDefault) {
      args.insert(args.end(), {"--subject-areas", "Vorgabe"});
      for (Translation& t : lines)
        if (t.area.empty()) t.area = "Vorgabe";
    }
    const Tick begun = reports_.Now();
    if (round % 3 == 2) {
      // Killed in the middle of its stores: what its log called stored must hold.
      Interactive run(args, own, own + "/config");
      AwaitFileText(own + "/list.prt", "gespeichert-", run);
      run.Kill();
      reports_.Count("imports killed");
    } else if (round % 6 == 4 && worker == 1 && Stalls()) {
      // Stopped in the middle of its stores (maybe holding the write lock) until another
      // process's import has ended beside it, then let go on.
      Interactive run(args, own, own + "/config");
      AwaitFileText(own + "/list.prt", "gespeichert-", run);
      run.Pause();
      Probe(worker, round, "a stopped import");
      run.Resume();
      const int status = run.Finish();
      if (status != 0 && status != 1)
        reports_.Problem("a stopped import ended " + std::to_string(status) + ": " + run.Output());
      reports_.Count("imports stopped and let go on");
    } else {
      int status = 0;
      Run(worker, args, "", &status);
      // A default area removed just before the run is no row of its tree: nothing is
      // imported, and the run says so.
      const bool noDefault =
          withDefault && status == 2 &&
          ReadFile(own + "/err.txt").find("no subject area is named") != std::string::npos;
      if (noDefault) reports_.Count("imports without their default area");
      if (status != 0 && status != 1 && !noDefault)
        reports_.Problem("import of worker " + std::to_string(worker) + " ended " +
                         std::to_string(status));
    }
    NoteProtocol(lines, ReadFile(own + "/list.prt"), begun, reports_.Now());
  }

  // Notes what an import's log says of each of its lines: told stored, told refused (a
  // duplicate is neither), or not reached.
  void NoteProtocol(std::vector<Translation>& lines, const std::string& protocol, Tick begun,
                    Tick told) {
    for (Translation& t : lines) {
      t.begun = begun;
      t.told = told;
      const std::string line = t.headword + "@@@" + t.text + "@@@";
      const std::size_t at = protocol.find("-: " + line);
      if (at == std::string::npos) continue;  // not reached before the kill: either way
      const std::size_t start = protocol.rfind('\n', at);
      const std::size_t from = start == std::string::npos ? 0 : start + 1;
      const std::string status = protocol.substr(from, at - from);
      if (status == "Im W\xf6rterbuch gespeichert") {
        reports_.Note([&](Reports& r) { r.stored.push_back(t); });
      } else if (status != "***Duplikat gefunden") {
        reports_.Note([&](Reports& r) { r.notStored.push_back(t); });
        reports_.Count("import lines told not stored");
      }
    }
  }

  // Another process's import of one line while this worker stalls the dictionary: the line
  // is stored once the stall ends within the engine's wait, or told not stored. Its end is
  // the message the stall waits for.
  void Probe(int worker, int round, const std::string& kind) {
    const std::string own = Own(worker);
    const std::string tag = std::to_string(worker) + "x" + std::to_string(round);
    std::vector<Translation> lines = {{Headword(round % Headwords()), "p" + tag, ""}};
    std::ofstream(own + "/probe.txt", std::ios::binary)
        << lines[0].headword << "@@@" << lines[0].text << "@@@n@@@@@@@@@\n";
    std::filesystem::remove(own + "/probe.prt");
    const Tick begun = reports_.Now();
    int status = 0;
    Run(worker,
        {"--user-dict", own + "/probe.lxd", "import", own + "/probe.txt", "--dict", Path("shared"),
         "--protocol", own + "/probe.prt", "--run"},
        "", &status);
    const std::string protocol = ReadFile(own + "/probe.prt");
    NoteProtocol(lines, protocol, begun, reports_.Now());
    if (status != 0 && status != 1)
      return reports_.Problem("an import beside " + kind + " ended " + std::to_string(status) +
                              ": " + ReadFile(own + "/err.txt") + protocol);
    reports_.Count(status == 0 ? "imports stored beside " + kind
                               : "imports told busy beside " + kind);
  }

  // Holds the dictionary's write lock, as another program writing might, until an import
  // of another process has ended (stored once the lock went, or told not stored).
  void HoldWriteLock(int worker, int round) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(Shared().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return reports_.Problem("the write lock could not be taken: cannot open");
    }
    // Waits for the writers before it as the engine's own processes do.
    sqlite3_busy_timeout(db, 60000);
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      reports_.Problem(std::string("the write lock could not be taken: ") + sqlite3_errmsg(db));
      sqlite3_close(db);
      return;
    }
    std::thread probe([&] { Probe(worker, round, "a held write lock"); });
    // Held until the probe has ended: whatever it was told, it was told while the lock held.
    probe.join();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    reports_.Count("write locks held");
  }

  // Edits an entry the others import into: deletes its first translation, renames it, or
  // renames it and cancels.
  void EditShared(int worker, int round, std::mt19937& random) {
    // Another may be editing the entry: the next headword is tried, and the first again
    // after the last, until a dialog opens, so that each kind of edit happens in every run.
    const int start = static_cast<int>(random() % Headwords());
    const Tick begun = reports_.Now();
    std::string headword;
    std::unique_ptr<AnsweringSession> edit;
    for (int k = 0; k < kEditTries * Headwords() && (edit == nullptr || !edit->At(kEntryPrompt));
         ++k) {
      headword = Headword((start + k) % Headwords());
      edit = Edit(worker, headword);
    }
    if (!edit->At(kEntryPrompt))
      return reports_.Problem("no entry dialog opened: " + edit->Output());
    // Told open until its process has ended (and let the entry go).
    reports_.DialogOpened(headword);
    const struct Closed {
      Reports& reports;
      std::unique_ptr<AnsweringSession>& edit;
      const std::string& headword;
      ~Closed() {
        edit.reset();
        reports.DialogClosed(headword);
      }
    } closed{reports_, edit, headword};
    const std::vector<Shown> shown = ShownTranslations(edit->Output());
    if (shown.empty()) return reports_.Problem("no translation shown: " + edit->Output());
    const Shown& first = shown.front();
    switch (round % 3) {
      case 0:
        reports_.Note([&](Reports& r) { r.touched.insert(first.text); });
        edit->Act("field 433 " + first.field);
        edit->Act("key 433 delete");
        Save(*edit);
        if (Saved(*edit, headword, first.text)) {
          reports_.Note([&](Reports& r) { r.deleted.insert(first.text); });
          reports_.Count("translations deleted");
        }
        return;
      case 1: {
        const std::string renamed = first.text + "r";
        reports_.Note([&](Reports& r) { r.touched.insert(first.text); });
        if (!Rename(*edit, first, renamed)) return;
        if (!saveKilled_ || round % 6 == 4) {
          saveKilled_ = true;
          // Killed as soon as Save is asked for: told nothing, the rename is whole or not made.
          reports_.Note([&](Reports& r) { r.savesKilled.push_back({first.text, renamed}); });
          edit->Process().Type("click 1");
          edit->Process().Kill();
          return reports_.Count("saves killed");
        }
        Save(*edit);
        if (Saved(*edit, headword, first.text))
          NoteRenamed({headword, first.text, renamed, begun, 0, Texts(shown)});
        return;
      }
      default: {
        const std::string cancelled = first.text + "c";
        if (!Rename(*edit, first, cancelled)) return;
        edit->EscapeTo("");
        if (edit->Output().find("Nothing saved.") == std::string::npos)
          return reports_.Problem("a cancelled edit said: " + edit->Output());
        reports_.Note([&](Reports& r) { r.notStored.push_back({headword, cancelled, ""}); });
        reports_.Count("edits cancelled");
      }
    }
  }

  // Renames an entry's headword, one of those nobody else changes, to a headword nobody
  // holds: its translations move with it.
  void RenameWhole(int worker, int round) {
    const std::string to = RenamedEntry(round);
    reports_.Note([&](Reports& r) { r.headwordRenamesBegun[WholeEntry(round)] = to; });
    const auto edit = Edit(worker, WholeEntry(round));
    if (!edit->At(kEntryPrompt)) return reports_.Problem("no dialog: " + edit->Output());
    edit->Act("edit 433 1");
    edit->Act("type 1415 " + to);
    edit->Act("click 1");
    Save(*edit);
    edit->EscapeTo("");
    if (edit->Output().find("Saved.") == std::string::npos)
      return reports_.Count("headword renames not saved");
    reports_.Note([&](Reports& r) { r.headwordsRenamed[WholeEntry(round)] = to; });
    reports_.Count("headwords renamed");
  }

  // Deletes an entry whole, one of those nobody else changes.
  void DeleteWhole(int worker, int round) {
    reports_.Note([&](Reports& r) { r.touched.insert(WholeEntryText(round)); });
    const auto edit = Edit(worker, WholeEntry(round));
    if (!edit->At(kEntryPrompt)) return reports_.Problem("no dialog: " + edit->Output());
    if (edit->Act("click 308") == kEntryPrompt) Save(*edit);
    edit->EscapeTo("");
    if (edit->Output().find("Saved. Your dictionary no longer holds") == std::string::npos) return;
    reports_.Note([&](Reports& r) {
      r.entriesDeleted.insert(WholeEntry(round));
      r.deleted.insert(WholeEntryText(round));
    });
    reports_.Count("entries deleted");
  }

  // Merges the other dictionary into the shared one, or copies a demo entry into it and
  // saves or cancels the copy.
  void MergeOrCopy(int worker, int round) {
    if (round % 2 == 0) {
      // Again while told the dictionary is busy with another program's write.
      int status = 0;
      for (int tries = 0; tries < 8; ++tries) {
        const std::string out =
            Run(worker, {"--user-dict", Shared(), "merge", Path("other.de"), "--run"}, "", &status);
        if (status == 0 && ToldBusy(out + ReadFile(Own(worker) + "/err.txt")))
          reports_.Problem("a merge told busy ended 0: " + out +
                           ReadFile(Own(worker) + "/err.txt"));
        reports_.Note([&](Reports& r) {
          r.otherMerges +=
              "[" + std::to_string(status) + ": " + out + ReadFile(Own(worker) + "/err.txt") + "]";
        });
        if (status == 0 || !ToldBusy(out + ReadFile(Own(worker) + "/err.txt"))) break;
        reports_.Count("merges told busy");
      }
      if (status != 0)
        reports_.Problem("merge ended " + std::to_string(status) + ": " +
                         ReadFile(Own(worker) + "/err.txt"));
      return reports_.Count("merges");
    }
    // The copy asked for on opening fails while another program holds the write lock; the
    // program then ends, unsaved, and is asked again.
    std::unique_ptr<AnsweringSession> edit;
    for (int tries = 0; tries < 8; ++tries) {
      edit = Edit(worker, "Haus");
      if (edit->At(kEntryPrompt) || edit->Output().find("kopieren") == std::string::npos) break;
      if (edit->Finish() == 0) return reports_.Problem("a failed copy ended 0: " + edit->Output());
      reports_.Count("copies told not made");
    }
    if (!edit->At(kEntryPrompt)) return reports_.Problem("no copy: " + edit->Output());
    if (round % 4 == 1)
      Save(*edit);
    else
      edit->EscapeTo("");
    edit->EscapeTo("");
    const std::string& out = edit->Output();
    if (out.find("Saved.") != std::string::npos ||
        out.find("stays in your dictionary") != std::string::npos) {
      reports_.Note([](Reports& r) { r.demoCopySaved = true; });
      reports_.Count("demo copies saved");
    } else if (out.find("Nothing saved.") == std::string::npos) {
      reports_.Problem("a demo copy said: " + out);
    }
  }

  // Merges a dictionary of its own into the shared one, one a round, taking the source's
  // entries or keeping the target's by turns. Its source holds the headwords the importers,
  // the entry dialogs and the long session change at the same time (all but the last, so
  // that the others' changes there are never replaced), each with three
  // translations of this round's own (one with the subject area the tree workers remove now
  // and then), and with keep-target also a headword nobody else has.
  void MergeOntoEdited(int worker, int round) {
    const std::string own = Own(worker);
    const std::string r = std::to_string(round);
    MergeRun run;
    run.index = round;
    run.takeSource = round % 2 == 0;
    for (int h = 0; h + 1 < Headwords(); ++h)
      for (const char k : {'a', 'b', 'c'})
        run.source.push_back({Headword(h), "q" + r + "h" + std::to_string(h) + k,
                              k == 'a' ? "Quelle0" : "", 0, 0, round});
    if (!run.takeSource) run.source.push_back({"Mk" + r, "k" + r, "Quelle0", 0, 0, round});
    // A headword the first importer makes in its round of the same number.
    run.source.push_back({NewHeadword(round), "n" + r, "", 0, 0, round});
    std::string list;
    for (const Translation& t : run.source) {
      list += t.headword + "@@@" + t.text + "@@@n@@@" + t.area + "@@@@@@\n";
      run.headwords.insert(t.headword);
    }
    std::ofstream(own + "/source.txt", std::ios::binary) << list;
    int status = 0;
    Run(worker,
        {"--user-dict", own + "/user.lxd", "import", own + "/source.txt", "--dict",
         own + "/source" + r, "--run"},
        "", &status);
    // The long session's edit of this round begins before the merge ends, so that merges
    // meet edited entries however the machine schedules the processes; waited for before
    // the first importer is let go, so that the importer and the merge still begin together.
    reports_.SourceBuilt(round);
    reports_.AwaitEdit(round);
    reports_.MergeReady(round);
    if (status != 0) return reports_.Problem("the merge source did not import: " + r);
    // Merges while the first importer runs the same round, so that both make the new
    // headword at about the same time.
    if (round > 0) reports_.AwaitRound(0, round - 1);
    run.begun = reports_.Now();
    reports_.Note([&](Reports& rs) { rs.merges.push_back(run); });
    const std::vector<std::string> args = {
        "--user-dict", Shared(),
        "merge",       own + "/source" + r + ".de",
        "--mode",      run.takeSource ? "take-source" : "keep-target",
        "--run"};
    std::string out;
    bool complete = true;
    if (round % 4 == 3) {
      // Killed once its progress shows an entry stored (or as it ended): told nothing.
      std::ofstream(own + "/in.txt", std::ios::binary) << "";
      const pid_t pid =
          Start(args, own + "/config", own + "/in.txt", own + "/out.txt", own + "/err.txt");
      AwaitProgress(own + "/err.txt", pid);
      kill(pid, SIGKILL);
      Reap(pid);
      status = 0;
      complete = false;
      reports_.Count("merges killed");
    } else {
      // Again while told it did not start because another program held the write lock.
      for (int tries = 0; tries < 8; ++tries) {
        out = Run(worker, args, "", &status);
        const std::string errors = ReadFile(own + "/err.txt");
        if (status == 0 || errors.find("nothing was merged") == std::string::npos ||
            !ToldBusy(out + errors))
          break;
        reports_.Count("merges told busy before they began");
      }
      // Told busy in the middle: what it stored before is not said entry by entry.
      if (status != 0 && ToldBusy(out + ReadFile(own + "/err.txt"))) {
        complete = false;
        reports_.Count("merges told busy in the middle");
      }
    }
    const Tick told = reports_.Now();
    // "Skipped N headwords, left as they were:" and a line "  HEADWORD: reason" each.
    std::set<std::string> skipped;
    const std::size_t list_at = out.find("left as they were:\n");
    if (list_at != std::string::npos) {
      std::istringstream lines(out.substr(list_at + 19));
      std::string line;
      while (std::getline(lines, line) && line.rfind("  ", 0) == 0)
        skipped.insert(line.substr(2, line.find(':') - 2));
    }
    static const std::regex kMerged(R"(Merged (\d+) entr)");
    std::smatch said;
    const int merged = std::regex_search(out, said, kMerged) ? std::stoi(said[1]) : -1;
    if (status != 0 && !(status == 1 && (!skipped.empty() || !complete)))
      reports_.Problem("merge " + r + " ended " + std::to_string(status) + ": " + out +
                       ReadFile(own + "/err.txt"));
    reports_.Note([&](Reports& rs) {
      for (MergeRun& m : rs.merges)
        if (m.index == round) {
          m.told = told;
          m.finished = true;
          m.skipped = skipped;
          m.merged = merged;
          m.complete = complete;
        }
    });
    reports_.Count(run.takeSource ? "merges taking the source" : "merges keeping the target");
    if (!skipped.empty()) reports_.Count("merges that left an entry being edited");
  }

  // A session that lives through all rounds: looks an entry up, then renames its first
  // translation and saves after other processes committed (its lists read long before).
  void LongSession(int worker, int rounds, std::mt19937& random) {
    // However the session ends, the merges waiting for its edits go on.
    const struct Release {
      Reports& reports;
      int rounds;
      ~Release() { reports.EditBegun(rounds - 1); }
    } release{reports_, rounds};
    const std::string own = Own(worker);
    AnsweringSession shell({"--user-dict", Shared(), "shell"}, own, own + "/config");
    if (!shell.At(kShellPrompt)) return reports_.Problem("no shell: " + shell.Output());
    for (int round = 0; round < rounds; ++round) {
      // Each round's edit meets that round's merge, which waits for it to begin, and holds
      // the entries the one before stored (its source is built after that one ended).
      reports_.AwaitSource(round);
      const std::string headword = Headword(static_cast<int>(random() % Headwords()));
      if (shell.Act("look " + headword) != kShellPrompt)
        return reports_.Problem("look: " + shell.Output());
      const Tick begun = reports_.Now();
      reports_.EditBegun(round);
      // Another may be editing the entry: asked for again, once the editing worker's
      // dialog on it closed, until its dialog opens.
      std::size_t from = 0;
      bool opened = false;
      for (int tries = 0; tries < kEditTries && !opened; ++tries) {
        from = shell.Output().size();
        opened = shell.Act("edit " + headword) == kEntryPrompt;
        if (opened) break;
        if (shell.EscapeTo(kShellPrompt) != kShellPrompt)
          return reports_.Problem("edit: " + shell.Output());
        reports_.AwaitNoDialog(headword);
      }
      if (!opened) return reports_.Problem("no entry dialog opened: " + shell.Output());
      const std::vector<Shown> shown = ShownTranslations(shell.Output(), from);
      if (shown.empty()) return reports_.Problem("no translation shown: " + shell.Output());
      const std::string renamed = shown.front().text + "l";
      reports_.Note([&](Reports& r) { r.touched.insert(shown.front().text); });
      if (Rename(shell, shown.front(), renamed)) Save(shell);
      if (shell.EscapeTo(kShellPrompt) != kShellPrompt)
        return reports_.Problem("save: " + shell.Output());
      if (Saved(shell, headword, shown.front().text, from)) {
        NoteRenamed({headword, shown.front().text, renamed, begun, 0, Texts(shown)});
        reports_.Count("saves of the long session");
      }
    }
    shell.Act("quit");
    if (shell.Finish() != 0) reports_.Problem("shell ended: " + shell.Output());
  }

  // Changes the tree in the translation dialog of the worker's own entry: moves one of
  // the branches under another or to the top, adds an area below one, or removes the
  // area it added last.
  void ChangeTree(int worker, int round, std::mt19937& random) {
    // The importers' new area of the round before goes once their lines named it.
    const bool removesNamed = round % 3 == 2;
    if (removesNamed && worker == kTreeWorkers[0])
      for (const int importer : {0, 1}) reports_.AwaitRound(importer, round - 1);
    const auto edit = Edit(worker, TreeEntry(worker));
    if (!edit->At(kEntryPrompt)) return reports_.Problem("no tree dialog: " + edit->Output());
    const std::vector<Shown> shown = ShownTranslations(edit->Output());
    if (shown.empty() || edit->Act("edit 433 " + shown.front().field) != kTranslationPrompt)
      return reports_.Problem("no translation dialog: " + edit->Output());
    const std::string added = "Zu" + std::to_string(worker) + "x" + std::to_string(round);
    const std::string removed = "Zu" + std::to_string(worker) + "x" + std::to_string(round - 1);
    std::string told;
    std::string kind = "tree changes saved without a change";
    if (round % 3 == 1) {
      // Again while told another program is writing the dictionary.
      for (int tries = 0; tries < 8; ++tries) {
        const std::size_t boxes = edit->Boxes().size();
        Choose(*edit, Branch(static_cast<int>(random() % 3)));
        edit->Act("click 1327");
        edit->Act("type 1629 " + added);
        edit->Act("click 1");
        if (Lists(*edit, added) || !edit->At(kTranslationPrompt) ||
            std::none_of(
                edit->Boxes().begin() + static_cast<std::ptrdiff_t>(boxes), edit->Boxes().end(),
                [](const std::string& box) { return box.find(kBusyWriting) != std::string::npos; }))
          break;
        reports_.Count("areas told busy when added");
      }
      if (Lists(*edit, added)) {
        reports_.Note([&](Reports& r) { r.areasAdded.insert(added); });
        kind = "areas added";
      }
    } else if (round % 3 == 2 && lastAdded_[static_cast<std::size_t>(worker)] == removed) {
      reports_.Note([&](Reports& r) { r.areasRemoved.insert(removed); });
      // Told removed when the tree no longer shows it (a refusal is said in a box).
      if (Choose(*edit, removed) && edit->Act("click 1328") == kTranslationPrompt &&
          !Lists(*edit, removed)) {
        told = removed;
        kind = "areas removed";
      }
    } else {
      // Another branch, or the top (3): the dialog refuses a move below the area itself.
      const int from = static_cast<int>(random() % 3);
      const int to = (from + 1 + static_cast<int>(random() % 3)) % 4;
      if (Choose(*edit, Branch(from))) {
        const std::size_t boxes = edit->Boxes().size();
        edit->Act("click 1506");
        edit->Act("type 1629 " + (to == 3 ? std::string("Sachgebiete") : Branch(to)));
        edit->Act("click 1");
        // A move the dialog refuses (below itself) is said in a box.
        kind = edit->Boxes().size() == boxes ? "areas moved" : "moves refused";
      }
    }
    if (round % 3 == 1) lastAdded_[static_cast<std::size_t>(worker)] = added;
    // Now and then an area imports and merges name goes as well: the importers' new area
    // of the round before, the merge source's area or the second importer's default area.
    std::string named;
    if (removesNamed) {
      named = worker == kTreeWorkers[0] ? "Neu" + std::to_string(round - 1)
              : round % 2 == 0          ? std::string("Quelle0")
                                        : std::string("Vorgabe");
      reports_.Note([&](Reports& r) { r.namedAreasRemoved.insert(named); });
      edit->EscapeTo(kTranslationPrompt);
      if (!(Lists(*edit, named) && Choose(*edit, named) &&
            edit->Act("click 1328") == kTranslationPrompt && !Lists(*edit, named)))
        named.clear();
    }
    edit->EscapeTo(kTranslationPrompt);
    if (edit->Act("click 1") == kEntryPrompt) Save(*edit);
    edit->EscapeTo("");
    if (edit->Output().find("Saved.") == std::string::npos)
      return reports_.Count("tree changes not saved");
    reports_.Count(kind);
    if (!named.empty()) reports_.Count("areas named by imports and merges removed");
    if (!told.empty()) reports_.Note([&](Reports& r) { r.areasRemovedSaved.insert(told); });
  }

  // Exports the whole dictionary while the others write: the export reads one state, so it
  // holds each translation told stored before it began once, unless its deletion or rename
  // had begun by the export's end or the export names its entry as being edited, and it
  // holds no translation twice.
  void Export(int worker, int round) {
    // Told stored: text -> headword, and when the store began.
    std::map<std::string, std::pair<std::string, Tick>> before;
    bool merged = false;
    reports_.Note([&](Reports& r) {
      for (const Translation& t : r.stored) before[t.text] = {t.headword, t.begun};
      for (const Renamed& n : r.renamed) before[n.to] = {n.headword, n.begun};
      merged = r.counts["merges"] > 0;
    });
    if (merged) before.insert({{"m0", {"Mg0", 0}}, {"m1", {"Mg1", 0}}});
    const std::string own = Own(worker);
    const std::string file = own + "/export" + std::to_string(round) + ".xml";
    int status = 0;
    Run(worker, {"--user-dict", Shared(), "export", "--xml", file}, "", &status);
    if (status != 0 && status != 1)
      return reports_.Problem("export ended " + std::to_string(status) + ": " +
                              ReadFile(own + "/err.txt"));
    const Tick ended = reports_.Now();
    std::set<std::string> touched;
    std::set<std::string> known;  // every text any process was told of
    std::vector<MergeRun> merges;
    std::map<std::string, std::string> renames;  // headwords whose rename had begun
    reports_.Note([&](Reports& r) {
      touched = r.touched;
      renames = r.headwordRenamesBegun;
      for (const Translation& t : r.stored) known.insert(t.text);
      for (const Renamed& n : r.renamed) known.insert(n.to);
      merges = r.merges;
    });
    for (const MergeRun& m : merges)
      for (const Translation& t : m.source) known.insert(t.text);
    // A merge that takes the source's entries may have replaced an entry whole before the
    // export began, when it began before the export ended and ended after the store began.
    const auto replaceable = [&](const std::string& headword, Tick begun) {
      return std::any_of(merges.begin(), merges.end(), [&](const MergeRun& m) {
        return m.takeSource && m.headwords.count(headword) != 0 && m.begun < ended &&
               (!m.finished || m.told > begun);
      });
    };
    // The entries the export named as left out: another user was editing them (said so, or
    // as an entry whose XML did not build once the editor had closed it).
    const std::string errors = ReadFile(own + "/err.txt");
    std::set<std::string> leftOut;
    static const std::regex kEdited(R"(\n  (\S+)(?::| is being edited by another user))");
    for (auto it = std::sregex_iterator(errors.begin(), errors.end(), kEdited);
         it != std::sregex_iterator(); ++it)
      leftOut.insert((*it)[1]);
    // Each translation under the headword of the entry that holds it.
    std::map<std::string, int> exported;
    std::map<std::string, std::set<std::string>> exportedUnder;
    const std::string xml = ReadFile(file);
    static const std::regex kLemma(
        "<sourcelemma>([^<]*)</sourcelemma>|<targetlemma>([^<]*)</targetlemma>");
    std::string entry;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), kLemma);
         it != std::sregex_iterator(); ++it) {
      if ((*it)[1].matched) {
        entry = (*it)[1];
        continue;
      }
      ++exported[(*it)[2]];
      exportedUnder[(*it)[2]].insert(entry);
    }
    for (const auto& [text, stored] : before) {
      const auto& [headword, begun] = stored;
      if (touched.count(text) != 0 || leftOut.count(headword) != 0 || replaceable(headword, begun))
        continue;
      if (exported[text] != 1)
        reports_.Problem("export " + std::to_string(round) + " holds " + text + " (" + headword +
                         ") " + std::to_string(exported[text]) + " times; it said: " + errors);
      else if (exportedUnder[text].count(headword) == 0 &&
               !(renames.count(headword) != 0 && exportedUnder[text].count(renames[headword]) != 0))
        reports_.Problem("export " + std::to_string(round) + " holds " + text + " under " +
                         *exportedUnder[text].begin() + ", told stored under " + headword);
    }
    for (const std::string& text : known)
      if (exported.count(text) != 0 && exported[text] > 1)
        reports_.Problem("export " + std::to_string(round) + " holds " + text + " " +
                         std::to_string(exported[text]) + " times");
    reports_.Count("exports checked");
  }

  Reports& reports() { return reports_; }

 private:
  // Picks area in the translation dialog's tree, opening the branches that may hold it
  // (another process may have moved it below one); false when no branch shows it.
  static bool Choose(AnsweringSession& edit, const std::string& area) {
    for (int pass = 0; pass < 4 && !Lists(edit, area); ++pass) {
      bool opened = false;
      for (const std::string& item : TreeItems(edit.Output())) {
        if (item.rfind("Ast", 0) != 0 && item.rfind("Zu", 0) != 0) continue;
        edit.Act("choose 1325 " + item);
        const std::size_t before = TreeItems(edit.Output()).size();
        edit.Act("key 1325 +");
        const std::size_t after = TreeItems(edit.Output()).size();
        if (after < before) edit.Act("key 1325 +");  // it was open: open it again
        opened = opened || after > before;
      }
      if (!opened) break;
    }
    if (!Lists(edit, area)) return false;
    const std::size_t from = edit.Output().size();
    edit.Act("choose 1325 " + area);
    return edit.Output().find("! choose", from) == std::string::npos;
  }

  static bool Lists(const AnsweringSession& edit, const std::string& area) {
    const std::vector<std::string> items = TreeItems(edit.Output());
    return std::find(items.begin(), items.end(), area) != items.end();
  }

  // The rows the translation dialog's tree shows now, as its last view printed them.
  static std::vector<std::string> TreeItems(const std::string& out) {
    std::vector<std::string> items;
    const std::size_t list = out.rfind("1325 list ");
    if (list == std::string::npos) return items;
    const std::size_t from = out.find("items=[", list);
    const std::size_t end = out.find('\n', list);
    if (from == std::string::npos || from > end) return items;
    static const std::regex kItem("\"([^\"]*)\"");
    const std::string line = out.substr(from, end - from);
    for (auto it = std::sregex_iterator(line.begin(), line.end(), kItem);
         it != std::sregex_iterator(); ++it)
      items.push_back((*it)[1]);
    return items;
  }

  // Renames a translation in its dialog, back in the entry dialog; false when that failed.
  static bool Rename(AnsweringSession& edit, const Shown& translation, const std::string& to) {
    return edit.Act("edit 433 " + translation.field) == kTranslationPrompt &&
           edit.Act("type 1449 " + to) == kTranslationPrompt && edit.Act("click 1") == kEntryPrompt;
  }

  // Presses Save; again, as a person would, while it is told another program is writing the
  // dictionary (a stalled writer) and the dialog stays open.
  static void Save(AnsweringSession& edit) {
    for (int tries = 0; tries < 8 && edit.At(kEntryPrompt); ++tries) {
      const std::size_t boxes = edit.Boxes().size();
      edit.Act("click 1");
      if (std::none_of(
              edit.Boxes().begin() + static_cast<std::ptrdiff_t>(boxes), edit.Boxes().end(),
              [](const std::string& box) { return box.find(kBusyWriting) != std::string::npos; }))
        return;
    }
  }

  // Whether the edit was told saved; a translation it changed away must then be gone from
  // the entry it shows as saved.
  bool Saved(const AnsweringSession& edit, const std::string& headword, const std::string& gone,
             std::size_t from = 0) {
    const std::size_t saved = edit.Output().find("Saved.", from);
    if (saved == std::string::npos) return false;
    const std::vector<Shown> after = ShownTranslations(edit.Output(), saved);
    if (ShowsText(after, gone)) reports_.Problem(headword + " saved still shows " + gone);
    return true;
  }

  void NoteRenamed(Renamed renamed) {
    renamed.told = reports_.Now();
    reports_.Note([&](Reports& r) {
      r.deleted.insert(renamed.from);
      r.renamed.push_back(std::move(renamed));
    });
    reports_.Count("translations renamed");
  }

  // Looks at a merge's standard error until its progress shows an entry done, or it ended.
  static void AwaitProgress(const std::string& path, pid_t pid) {
    static const std::regex kDone(R"(\] [1-9]\d*/\d+ )");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    const auto running = [pid] {
      siginfo_t info{};
      return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
             info.si_pid == 0;
    };
    while (!std::regex_search(ReadFile(path), kDone) && running() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Looks at a file until it holds text; gives up when the run ended first (a default
  // area removed before it started), or after a minute.
  static void AwaitFileText(const std::string& path, const std::string& text,
                            const Interactive& run) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (ReadFile(path).find(text) == std::string::npos && run.Running() &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  const testsupport::TempFolder& folder_;
  Reports reports_;
  std::array<std::string, kWorkers> lastAdded_;  // by worker, each touching only its own
  bool saveKilled_ = false;                      // by the one worker that kills Saves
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

// The rows a query gives, each as its columns' bytes; {} when it cannot run.
std::vector<std::vector<std::string>> Rows(const std::string& path, const char* sql) {
  std::vector<std::vector<std::string>> rows;
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int c = 0; c < sqlite3_column_count(st); ++c) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, c));
        row.emplace_back(bytes != nullptr ? bytes : "",
                         static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
      }
      rows.push_back(std::move(row));
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// The translation numbers a transfer text's records carry, read here as a reader of the
// format reads them: records divided by 0x02, fields by 0x01 (and by a tab where the text
// holds one), the tenth field up to a '#' through atoi; number -> how many records.
std::map<long long, long long> NumbersIn(const std::string& parts) {
  std::map<long long, long long> numbers;
  const bool tabs = parts.find('\t') != std::string::npos;
  std::istringstream records(parts);
  std::string record;
  while (std::getline(records, record, '\x02')) {
    std::vector<std::string> fields(1);
    for (const char c : record) {
      if (c == '\x01' || (tabs && c == '\t'))
        fields.emplace_back();
      else
        fields.back() += c;
    }
    if (fields.size() > 9) ++numbers[std::atoi(fields[9].substr(0, fields[9].find('#')).c_str())];
  }
  return numbers;
}

// Where the file's table of which transfer text holds which number disagrees with a scan of
// every text. A text another writer changed is only named as such (tnumstale), and the texts
// of the tail (from the part its row names on) are read as they stand, so the table says
// nothing of them; the tail holds fewer texts than it is written at; every other text is
// listed with each number its records carry, as often as they carry it, and with nothing else.
std::vector<std::string> NumberTableFaults(const std::string& path) {
  std::vector<std::string> faults;
  if (Rows(path, "SELECT 1 FROM sqlite_master WHERE name = 'tnum'").empty())
    return {"the file has no number table"};
  std::set<long long> stale;
  for (const auto& row : Rows(path, "SELECT part FROM tnumstale")) stale.insert(std::stoll(row[0]));
  std::map<long long, std::map<long long, long long>> scanned;
  for (const auto& row : Rows(path, "SELECT num, parts FROM transfer"))
    scanned[std::stoll(row[0])] = NumbersIn(row[1]);
  const std::string mark = std::to_string(lexstore::kTransferTailMark);
  long long tail = std::numeric_limits<long long>::max();
  for (const auto& row :
       Rows(path, ("SELECT times FROM tnum WHERE part = 0 AND num = " + mark).c_str()))
    tail = std::stoll(row[0]);
  const auto inTail = std::count_if(scanned.begin(), scanned.end(),
                                    [tail](const auto& text) { return text.first >= tail; });
  if (inTail >= lexstore::kTransferTailTexts)
    faults.push_back("the tail holds " + std::to_string(inTail) + " texts");
  std::map<long long, std::map<long long, long long>> table;
  for (const auto& row :
       Rows(path, ("SELECT part, num, times FROM tnum WHERE num > " + mark).c_str()))
    table[std::stoll(row[0])][std::stoll(row[1])] = std::stoll(row[2]);
  std::set<long long> parts;
  for (const auto& [part, numbers] : scanned) parts.insert(part);
  for (const auto& [part, numbers] : table) parts.insert(part);
  for (const long long part : parts) {
    if (stale.count(part) != 0 || part >= tail) continue;
    std::ostringstream seen;
    for (const auto& [number, times] : scanned[part]) seen << number << "x" << times << " ";
    std::ostringstream listed;
    for (const auto& [number, times] : table[part]) listed << number << "x" << times << " ";
    if (seen.str() != listed.str())
      faults.push_back("transfer text " + std::to_string(part) + " carries " + seen.str() +
                       "; the table lists " + listed.str());
  }
  return faults;
}

// Where the spelling table disagrees with the headwords: each headword once under its key.
std::vector<std::string> SpellingTableFaults(const std::string& path) {
  if (Rows(path, "SELECT 1 FROM sqlite_master WHERE name = 'spelling'").empty()) return {};
  std::set<std::vector<std::string>> expected;
  for (const std::string& headword : StoredHeadwords(path)) {
    const std::string key = lexstore::SpellingKey(headword);
    expected.insert({std::to_string(key.size()), key, headword});
  }
  std::set<std::vector<std::string>> held;
  for (const auto& row : Rows(path, "SELECT len, key, headword FROM spelling")) held.insert(row);
  std::vector<std::string> faults;
  for (const auto& row : expected)
    if (held.count(row) == 0) faults.push_back("no spelling row for " + row[2]);
  for (const auto& row : held)
    if (expected.count(row) == 0) faults.push_back("a spelling row of no headword: " + row[2]);
  return faults;
}

// The shared dictionary to begin with: a few translations of each headword the workers
// meet on, the entries deleted whole, and the tree workers' entries holding the branches.
std::string FirstList(Reports& reports, int rounds) {
  std::string first;
  const auto add = [&](const Translation& t) {
    first += t.headword + "@@@" + t.text + "@@@n@@@" + t.area + "@@@@@@\n";
    reports.stored.push_back(t);
  };
  for (int h = 0; h < Headwords(); ++h)
    for (int k = 0; k < 3; ++k)
      add({Headword(h), "s" + std::to_string(h) + "x" + std::to_string(k), k == 1 ? "Musik" : ""});
  for (int r = 0; r < rounds; ++r) add({WholeEntry(r), WholeEntryText(r), ""});
  add({"Vorg", "v0", "Vorgabe"});
  for (const int w : kTreeWorkers)
    for (int k = 0; k < 3; ++k)
      first += TreeEntry(w) + "@@@b" + std::to_string(w) + "x" + std::to_string(k) + "@@@n@@@" +
               Branch(k) + "@@@@@@\n";
  return first;
}

void RunManyUsers() {
  const testsupport::TempFolder folder("manyusers");
  if (std::getenv("MANYUSERS_KEEP")) std::cout << folder.Native("") << "\n";
  ManyUsers users(folder);
  // The other dictionary to merge: entries of their own, with a subject area each.
  std::ofstream(users.Path("other.txt"), std::ios::binary)
      << "Mg0@@@m0@@@n@@@Quelle0@@@@@@\nMg1@@@m1@@@n@@@Quelle1@@@@@@\n";
  int status = 0;
  users.Run(kReader,
            {"--user-dict", users.Path("w10/user.lxd"), "import", users.Path("other.txt"), "--dict",
             users.Path("other"), "--run"},
            "", &status);
  ASSERT_EQ(status, 0);
  const int rounds = Rounds();
  std::ofstream(users.Path("first.txt"), std::ios::binary) << FirstList(users.reports(), rounds);
  users.Run(kReader,
            {"--user-dict", users.Path("w10/user.lxd"), "import", users.Path("first.txt"), "--dict",
             users.Path("shared"), "--run"},
            "", &status);
  ASSERT_EQ(status, 0);

  Reports& reports = users.reports();
  const std::size_t firstStored = reports.stored.size();
  std::vector<std::thread> workers;
  for (int worker = 0; worker < kWorkers; ++worker) {
    workers.emplace_back([&users, worker, rounds] {
      std::mt19937 random(static_cast<unsigned>(1000 * worker + rounds));
      if (worker == 4) return users.LongSession(worker, rounds, random);
      for (int round = 0; round < rounds; ++round) {
        switch (worker) {
          case 0:
          case 1:
            users.Import(worker, round, random);
            users.reports().RoundDone(worker, round);
            break;
          case 2:
            users.EditShared(worker, round, random);
            break;
          case 3:
            if (round % 4 == 3 && Stalls()) users.HoldWriteLock(worker, round);
            if (round % 3 == 1)
              users.RenameWhole(worker, round);
            else
              users.DeleteWhole(worker, round);
            break;
          case 5:
            users.MergeOrCopy(worker, round);
            break;
          case kExporter:
            users.Export(worker, round);
            break;
          case kMerger:
            users.MergeOntoEdited(worker, round);
            break;
          default:
            users.ChangeTree(worker, round, random);
        }
      }
    });
  }
  for (std::thread& w : workers) w.join();

  EXPECT_EQ(reports.problems, std::vector<std::string>{});
  // What the dictionary holds now, entry by entry, as the entry dialog shows it.
  std::map<std::string, std::vector<Shown>> held;
  for (int h = 0; h < Headwords(); ++h)
    held[Headword(h)] = ShownTranslations(
        users.Run(kReader, {"--user-dict", users.Shared(), "edit", Headword(h)}, "escape\n"));
  std::map<std::string, std::string> readOut;  // what the reader's dialog printed
  for (const char* merged : {"Mg0", "Mg1", "Vorg"}) {
    readOut[merged] =
        users.Run(kReader, {"--user-dict", users.Shared(), "edit", merged}, "escape\n") +
        ReadFile(users.Path("w10/err.txt"));
    held[merged] = ShownTranslations(readOut[merged]);
  }
  for (const MergeRun& m : reports.merges)
    for (const Translation& t : m.source)
      if (held.count(t.headword) == 0)
        held[t.headword] = ShownTranslations(
            users.Run(kReader, {"--user-dict", users.Shared(), "edit", t.headword}, "escape\n"));
  for (int r = 0; r < rounds; ++r)
    for (const std::string& whole : {WholeEntry(r), RenamedEntry(r)})
      held[whole] = ShownTranslations(
          users.Run(kReader, {"--user-dict", users.Shared(), "edit", whole}, "escape\n"));
  std::map<std::string, int> seen;
  for (const auto& [headword, translations] : held)
    for (const Shown& t : translations) ++seen[t.text];
  for (const auto& [text, count] : seen)
    EXPECT_EQ(count, 1) << text << " is shown " << count << " times";

  // The same read with SQLite alone: the transfer records and the area list.
  const std::vector<std::set<std::string>> transfers = TransferFields(users.Shared());
  const std::vector<StoredArea> areas = StoredAreas(users.Shared());
  std::map<std::string, std::string> keyOf;
  for (const StoredArea& a : areas) keyOf[a.name] = a.key;
  // An area a translation names may be the system dictionary's: an import line finds it
  // there and makes no record of it in the shared list (an entry dialog's Save copies it in).
  std::map<std::string, std::string> areaKeyOf = keyOf;
  for (const StoredArea& a : StoredAreas(PARLORA_DEMO_DICTIONARY)) areaKeyOf.emplace(a.name, a.key);
  const auto knownAreaNames = [](const std::vector<StoredArea>& list) {
    std::vector<std::string> names;
    for (const StoredArea& a : list) names.push_back(a.name);
    return names;
  };
  const auto record = [&](const std::string& text) {
    return std::find_if(transfers.begin(), transfers.end(),
                        [&](const std::set<std::string>& f) { return f.count(text) != 0; });
  };

  // Every translation told stored: the import lines, the entries each merge was told it
  // took (a take-source merge's of every headword it did not name as left; a keep-target
  // merge's only of a headword the target lacked), and the renames' new texts.
  // The areas look and the word list show of each translation.
  std::vector<std::string> looks = {"--user-dict", users.Shared(), "look"};
  for (const auto& [headword, translations] : held)
    if (!translations.empty()) looks.push_back(headword);
  const std::map<std::string, std::string> looked = LookedAreas(users.Run(kReader, looks, ""));
  users.Run(kReader, {"--user-dict", users.Shared(), "export", "--wordlist", users.Path("all.txt")},
            "", &status);
  EXPECT_EQ(status, 0);
  const std::map<std::string, std::string> listed = ListedAreas(ReadFile(users.Path("all.txt")));

  std::vector<Translation> expected = reports.stored;
  // A renamed headword's translations are held under its new headword.
  for (Translation& t : expected)
    if (reports.headwordsRenamed.count(t.headword) != 0)
      t.headword = reports.headwordsRenamed[t.headword];
  std::vector<Translation> neverStored = reports.notStored;
  for (const MergeRun& m : reports.merges)
    for (Translation t : m.source) {
      t.begun = m.begun;
      t.told = m.told;
      if (!m.complete) continue;  // either, each entry whole (judged below)
      // Keep-target takes only what the target lacked: its own headword, and the new one
      // unless the importer made it first (judged below).
      const bool taken =
          m.skipped.count(t.headword) == 0 &&
          (m.takeSource || t.headword.rfind("Mk", 0) == 0 || t.headword == NewHeadword(m.index));
      (taken ? expected : neverStored).push_back(t);
    }
  std::map<std::string, std::string> areaOf;
  std::map<std::string, Translation> toldOf;
  for (const Translation& t : expected) {
    areaOf[t.text] = t.area;
    toldOf[t.text] = t;
  }
  std::map<std::string, const Renamed*> renameOf;
  for (const Renamed& n : reports.renamed) {
    areaOf[n.to] = areaOf[n.from];
    expected.push_back({n.headword, n.to, areaOf[n.from], n.begun, n.told, -1});
    toldOf[n.to] = expected.back();
    renameOf[n.to] = &n;
  }
  expected.push_back({"Mg0", "m0", "Quelle0"});
  expected.push_back({"Mg1", "m1", "Quelle1"});

  // A take-source merge replaces its headword's entry whole at one moment between its start
  // and its end, unless it named the headword as left as it was (an entry dialog held it).
  // A translation told stored before such a merge began is gone; one whose store began
  // after the merge ended stays; between, either. A Save of the entry dialog stores the
  // version the dialog read when it opened, and the merge cannot store while a dialog
  // holds the entry: when that version held a translation the merge would have replaced,
  // the Save came before the merge's store and is gone; when it held one the merge stored
  // (or one stored after the merge ended), the Save came after and stays.
  enum class Fate { kHeld, kGone, kEither };
  int replacedWhole = 0;
  // The importer's line on the headword a merge makes too, told stored (nullptr none).
  const auto importOf = [&](const std::string& headword) -> const Translation* {
    for (const Translation& t : reports.stored)
      if (t.headword == headword) return &t;
    return nullptr;
  };
  const auto fateOf = [&](const Translation& t) {
    if (t.merge >= 0 && t.headword == NewHeadword(t.merge) &&
        !reports.merges[static_cast<std::size_t>(t.merge)].takeSource) {
      // Keep-target stores the new headword only where the importer had not made it: gone
      // when the importer was told before the merge began, held when it began after the
      // merge ended or stored nothing (a killed run may have stored its line unsaid).
      const Translation* made = importOf(t.headword);
      if (made == nullptr) return t.merge % 3 == 2 ? Fate::kEither : Fate::kHeld;
      if (made->told <= t.begun) return Fate::kGone;
      return made->begun >= t.told ? Fate::kHeld : Fate::kEither;
    }
    const auto rename = renameOf.find(t.text);
    Fate fate = Fate::kHeld;
    for (const MergeRun& m : reports.merges) {
      if (!m.takeSource || m.index == t.merge || m.headwords.count(t.headword) == 0 ||
          m.skipped.count(t.headword) != 0 || m.told <= t.begun)
        continue;
      if (!m.complete) {
        // It may or may not have reached this entry.
        fate = Fate::kEither;
        continue;
      }
      if (rename != renameOf.end()) {
        bool after = false;
        bool before = false;
        for (const std::string& text : rename->second->version) {
          const auto it = toldOf.find(text);
          if (it == toldOf.end()) continue;
          const Translation& u = it->second;
          if (u.merge == m.index || u.begun >= m.told) after = true;
          if (u.merge != m.index && u.told <= m.begun) before = true;
        }
        EXPECT_FALSE(after && before) << t.headword << ": the entry dialog that saved " << t.text
                                      << " showed merge " << m.index << "'s entry mixed";
        if (after) continue;
        if (before) return Fate::kGone;
      }
      if (m.begun >= t.told) return Fate::kGone;
      fate = Fate::kEither;
    }
    return fate;
  };
  int kept = 0;
  for (const Translation& t : expected) {
    const auto& translations = held[t.headword];
    const auto found = std::find_if(translations.begin(), translations.end(),
                                    [&](const Shown& shown) { return shown.text == t.text; });
    Fate fate = reports.deleted.count(t.text) != 0 ? Fate::kGone : fateOf(t);
    if (fate == Fate::kHeld &&
        std::any_of(reports.savesKilled.begin(), reports.savesKilled.end(),
                    [&](const auto& killed) { return killed.first == t.text; }))
      fate = Fate::kEither;
    if (fate == Fate::kGone || (fate == Fate::kEither && found == translations.end())) {
      EXPECT_EQ(found, translations.end())
          << t.headword << ": " << t.text << " was reported deleted or replaced whole";
      EXPECT_EQ(record(t.text), transfers.end()) << t.text << " was reported deleted or replaced";
      if (fate == Fate::kGone && reports.deleted.count(t.text) == 0) ++replacedWhole;
      continue;
    }
    ++kept;
    ASSERT_NE(found, translations.end())
        << t.headword << ": " << t.text << " was reported stored; " << readOut[t.headword]
        << "; the merges of the other dictionary said: " << reports.otherMerges;
    const auto stored = record(t.text);
    ASSERT_NE(stored, transfers.end()) << t.text << " is not stored";
    // The area of its line: listed, held by the record and shown by every reader; or, when
    // a removal was asked for after the store, gone from the list and from every reader.
    const std::array<std::pair<const char*, std::string>, 3> readers = {
        {{"the entry dialog", found->areas},
         {"look", Areas(looked, t.text)},
         {"the word list", Areas(listed, t.text)}}};
    // (A Save made while the area was gone stores the translation as every reader showed it,
    // without the area; the area may be made again after.)
    const bool removedAfter = reports.namedAreasRemoved.count(t.area) != 0;
    if (!t.area.empty() &&
        (areaKeyOf.count(t.area) == 0 || (removedAfter && stored->count(areaKeyOf[t.area]) == 0))) {
      ASSERT_TRUE(removedAfter) << t.area << " of " << t.text << " is not in the list; it holds "
                                << ::testing::PrintToString(knownAreaNames(areas))
                                << "; removals asked for "
                                << ::testing::PrintToString(reports.areasRemoved);
      for (const auto& [reader, areas] : readers)
        EXPECT_FALSE(NamesArea(areas, t.area))
            << reader << " shows " << t.text << " with the removed " << t.area << ": " << areas;
      ++reports.counts["translations read without the area removed after their store"];
      continue;
    }
    for (const auto& [reader, areas] : readers)
      EXPECT_EQ(areas, t.area) << reader << " shows " << t.headword << ": " << t.text;
    if (!t.area.empty()) {
      EXPECT_EQ(stored->count(areaKeyOf[t.area]), 1u) << t.text << " is stored without " << t.area;
      if (reports.namedAreasRemoved.count(t.area) != 0)
        ++reports.counts["translations keeping an area whose removal was asked"];
    }
  }
  // No reader shows an area neither the list nor the system dictionary's holds (a demo
  // entry's copy keeps the system's areas), and a key a translation holds that neither
  // list does is one of an area whose removal was asked for.
  std::set<std::string> knownNames;
  for (const auto& [name, key] : keyOf) knownNames.insert(name);
  std::set<std::string> listedKeys;
  for (const StoredArea& a : areas) listedKeys.insert(FoldedAreaKey(a.key));
  for (const StoredArea& a : StoredAreas(PARLORA_DEMO_DICTIONARY)) {
    knownNames.insert(a.name);
    listedKeys.insert(FoldedAreaKey(a.key));
  }
  std::set<std::string> removedKeys;
  for (const std::string& name : reports.namedAreasRemoved) removedKeys.insert(FoldedAreaKey(name));
  for (const std::string& name : reports.areasRemoved) removedKeys.insert(FoldedAreaKey(name));
  for (const auto& [text, keys] : AreaKeys(users.Shared()))
    for (const std::string& key : keys)
      if (listedKeys.count(FoldedAreaKey(key)) == 0) {
        EXPECT_EQ(removedKeys.count(FoldedAreaKey(key)), 1u)
            << text << " holds the unknown area " << key;
      }
  for (const auto* reader : {&looked, &listed})
    for (const auto& [text, shown] : *reader)
      for (const std::string& area : AreaNames(shown))
        EXPECT_EQ(knownNames.count(area), 1u)
            << text << " is shown with the unlisted area " << area;
  for (const auto& [headword, translations] : held)
    for (const Shown& t : translations)
      for (const std::string& area : AreaNames(t.areas))
        EXPECT_EQ(knownNames.count(area), 1u)
            << t.text << " is shown with the unlisted area " << area;
  // Where both the importer and a merge made a new headword, the merge's entry came first
  // (the import's translation joins its sense) or the merge took none of it: a merge's
  // sense after the import's is a merge that added to an entry made meanwhile.
  for (const MergeRun& m : reports.merges) {
    const std::vector<Shown>& entry = held[NewHeadword(m.index)];
    const auto merged = std::find_if(entry.begin(), entry.end(), [&](const Shown& s) {
      return s.text == "n" + std::to_string(m.index);
    });
    if (merged == entry.end()) continue;
    for (const Shown& other : entry)
      EXPECT_LE(merged->sense, other.sense) << NewHeadword(m.index) << ": merge " << m.index
                                            << " added its sense after " << other.text << "'s";
    if (entry.size() > 1) ++reports.counts["new headwords made by a merge and an import"];
  }
  // The count each merge said it stored: take-source every headword it did not name as
  // left; keep-target those the target lacked, whose translations are held now (nobody
  // else deletes them).
  for (const MergeRun& m : reports.merges) {
    if (!m.complete) {
      // Each entry of its source whole or not at all: a headword shows all of the merge's
      // translations of it or none (unless another change took one since).
      std::map<std::string, std::pair<int, int>> shownOf;  // headword -> shown, of all
      for (const Translation& t : m.source) {
        ++shownOf[t.headword].second;
        if (ShowsText(held[t.headword], t.text)) ++shownOf[t.headword].first;
      }
      for (const auto& shown : shownOf) {
        // Named, not bound: the lambda below uses them, which clang 14 refuses for a binding.
        const std::string& headword = shown.first;
        const std::pair<int, int>& counts = shown.second;
        const bool changed =
            std::any_of(m.source.begin(), m.source.end(), [&](const Translation& t) {
              return t.headword == headword && reports.touched.count(t.text) != 0;
            });
        bool replacedLater = false;
        for (const MergeRun& later : reports.merges)
          replacedLater = replacedLater || (later.index > m.index && later.takeSource &&
                                            later.headwords.count(headword) != 0);
        if (!changed && !replacedLater) {
          EXPECT_TRUE(counts.first == 0 || counts.first == counts.second)
              << headword << " holds " << counts.first << " of the " << counts.second
              << " translations of the unfinished merge " << m.index;
        }
      }
      ++reports.counts["merges not finished, judged entry by entry"];
      continue;
    }
    int stored = static_cast<int>(m.headwords.size() - m.skipped.size());
    if (!m.takeSource) {
      stored = 0;
      for (const Translation& t : m.source) stored += ShowsText(held[t.headword], t.text) ? 1 : 0;
    }
    EXPECT_EQ(m.merged, stored) << "merge " << m.index << " said it stored " << m.merged;
  }
  // A killed Save renamed whole or not at all: never both texts, never neither unless
  // another change took the old one (a deletion told, a merge's replacement).
  for (const auto& killed : reports.savesKilled) {
    const std::string& from = killed.first;
    const std::string& to = killed.second;
    const bool old = std::any_of(held.begin(), held.end(),
                                 [&](const auto& entry) { return ShowsText(entry.second, from); });
    const bool renamed = std::any_of(
        held.begin(), held.end(), [&](const auto& entry) { return ShowsText(entry.second, to); });
    EXPECT_FALSE(old && renamed) << "the killed Save of " << from << " -> " << to << " shows both";
    if (renamed) ++reports.counts["killed saves found made"];
  }
  for (const Translation& t : neverStored) {
    EXPECT_FALSE(ShowsText(held[t.headword], t.text)) << t.text << " was reported not stored";
    EXPECT_EQ(record(t.text), transfers.end()) << t.text << " was reported not stored";
  }
  EXPECT_GT(reports.stored.size(), firstStored) << "nothing was stored";

  const std::vector<std::string> headwords = StoredHeadwords(users.Shared());
  const auto hasHeadword = [&](const std::string& h) {
    return std::find(headwords.begin(), headwords.end(), h) != headwords.end();
  };
  for (const std::string& gone : reports.entriesDeleted) {
    EXPECT_TRUE(held[gone].empty()) << gone << " was reported deleted";
    EXPECT_FALSE(hasHeadword(gone)) << gone << " was reported deleted";
  }
  EXPECT_EQ(hasHeadword("Haus"), reports.demoCopySaved);
  for (int r = 0; r < rounds; ++r) {
    const bool renamed = reports.headwordsRenamed.count(WholeEntry(r)) != 0;
    EXPECT_EQ(hasHeadword(RenamedEntry(r)), renamed) << RenamedEntry(r);
    if (renamed) {
      EXPECT_TRUE(held[WholeEntry(r)].empty()) << WholeEntry(r) << " was reported renamed";
      EXPECT_FALSE(hasHeadword(WholeEntry(r))) << WholeEntry(r) << " was reported renamed";
    }
  }

  // The tree reaches the root from every area, keeps every area nobody asked to remove,
  // and holds none whose removal was told saved.
  EXPECT_EQ(UnrootedAreas(areas), std::vector<std::string>{});
  std::set<std::string> keep = reports.areasAdded;
  for (int k = 0; k < 3; ++k) keep.insert(Branch(k));
  for (const std::string& name : keep) {
    if (reports.areasRemoved.count(name) == 0) {
      EXPECT_EQ(keyOf.count(name), 1u) << name;
    }
  }
  for (const std::string& name : reports.areasRemovedSaved) EXPECT_EQ(keyOf.count(name), 0u);
  EXPECT_EQ(IntegrityOf(users.Shared()), "ok");
  EXPECT_EQ(NumberTableFaults(users.Shared()), std::vector<std::string>{});
  EXPECT_EQ(SpellingTableFaults(users.Shared()), std::vector<std::string>{});
  reports.counts["transfer texts another writer changed"] =
      static_cast<int>(Rows(users.Shared(), "SELECT part FROM tnumstale").size());

  // Merges onto entries an entry dialog or the long session changed before the merge
  // ended (replaced, kept, or left as being edited), of each mode; Saves of a version that
  // held a merge's entry.
  for (const MergeRun& m : reports.merges) {
    const bool edited = std::any_of(
        reports.renamed.begin(), reports.renamed.end(),
        [&](const Renamed& n) { return m.headwords.count(n.headword) != 0 && n.begun < m.told; });
    if (edited)
      ++reports.counts[m.takeSource ? "take-source merges onto edited entries"
                                    : "keep-target merges onto edited entries"];
  }
  for (const Renamed& n : reports.renamed)
    if (std::any_of(n.version.begin(), n.version.end(), [&](const std::string& text) {
          return toldOf.count(text) != 0 && toldOf[text].merge >= 0;
        }))
      ++reports.counts["saves of a merged entry"];
  reports.counts["translations replaced whole by a merge"] = replacedWhole;

  // Every kind of change happened, as often as the rounds promise.
  const std::map<std::string, int> least = {
      {"imports killed", 2 * (rounds / 3)},
      {"imports stopped and let go on", Stalls() ? (rounds + 1) / 6 : 0},
      {"write locks held", Stalls() ? (rounds + 1) / 4 : 0},
      {"translations deleted", rounds >= 6 ? 1 : 0},
      {"translations renamed", rounds >= 6 ? 1 : 0},
      {"edits cancelled", rounds >= 6 ? 1 : 0},
      {"entries deleted", 1},
      {"saves killed", rounds >= 6 ? 1 : 0},
      {"merges killed", rounds >= 4 ? 1 : 0},
      {"headwords renamed", rounds >= 2 ? 1 : 0},
      {"merges", (rounds + 1) / 2},
      {"demo copies saved", rounds >= 6 ? 1 : 0},
      {"areas added", rounds >= 12  ? 2
                      : rounds >= 6 ? 1
                                    : 0},
      {"areas removed", rounds >= 6 ? 1 : 0},
      {"saves of the long session", 1},
      {"exports checked", rounds},
      {"areas named by imports and merges removed", rounds >= 6 ? 1 : 0},
      {"merges taking the source", (rounds + 1) / 2},
      {"merges keeping the target", rounds / 2},
      {"take-source merges onto edited entries", rounds >= 6 ? 1 : 0},
      {"keep-target merges onto edited entries", rounds >= 6 ? 1 : 0},
      {"saves of a merged entry", rounds >= 6 ? 1 : 0},
      {"translations replaced whole by a merge", rounds >= 6 ? 1 : 0},
  };
  for (const auto& [what, count] : least) EXPECT_GE(reports.counts[what], count) << what;

  std::cout << "rounds " << rounds << ": " << expected.size() << " translations stored, " << kept
            << " kept, " << reports.deleted.size() << " deleted or renamed away, "
            << reports.notStored.size() << " not stored";
  for (const auto& [what, count] : reports.counts) std::cout << ", " << count << " " << what;
  std::cout << "\n";
}

TEST(ManyUsers, EveryReportedChangeHoldsOnAPlainFile) { RunManyUsers(); }

}  // namespace
}  // namespace parloratest

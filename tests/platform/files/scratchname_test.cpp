#include "platform/files/scratchname.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files/wholefile.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

void Put(const fs::path& path) { std::ofstream(path, std::ios::binary) << "bytes"; }

// A scratch made by a process that has ended since (its name as it made it).
std::string ScratchOfEndedProcess(const std::string& beside, const std::string& suffix) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string made = win::CreateScratchBeside(beside, suffix);
    (void)!::write(fds[1], made.data(), made.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string made;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    made.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  return made;
}

// The fields of a scratch's tag: host, boot, pid, start, random.
std::vector<std::string> TagFields(const std::string& name) {
  const std::string prefix = ".parlora-scratch.";
  const std::string tag = name.substr(prefix.size(), name.find('.', prefix.size()) - prefix.size());
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t dash; (dash = tag.find('-', from)) != std::string::npos; from = dash + 1)
    fields.push_back(tag.substr(from, dash - from));
  fields.push_back(tag.substr(from));
  return fields;
}

// The name with one field of its tag replaced.
std::string WithField(const std::string& name, std::size_t field, const std::string& value) {
  std::vector<std::string> fields = TagFields(name);
  const std::string prefix = ".parlora-scratch.";
  const std::size_t end = name.find('.', prefix.size());
  fields[field] = value;
  std::string tag;
  for (const std::string& f : fields) tag += (tag.empty() ? "" : "-") + f;
  return prefix + tag + name.substr(end);
}

TEST(ScratchName, IsBesideThePathAndRecognisedAsOurs) {
  const std::string made = win::ScratchNameBeside("/some/folder/list.txt", ".part");
  EXPECT_EQ(made.rfind("/some/folder/.parlora-scratch.", 0), 0u) << made;
  EXPECT_TRUE(made.size() > 14 && made.compare(made.size() - 14, 14, ".list.txt.part") == 0)
      << made;
  EXPECT_TRUE(win::IsScratchName(NameOf(made)));
  EXPECT_EQ(TagFields(NameOf(made)).size(), 5u);
  EXPECT_EQ(TagFields(NameOf(made))[2], std::to_string(::getpid()));
  // Each call a name of its own; a name without a folder stays without one.
  EXPECT_NE(win::ScratchNameBeside("/some/folder/list.txt", ".part"), made);
  EXPECT_TRUE(win::IsScratchName(win::ScratchNameBeside("list.txt", "")));
}

// A tag read once gives a run the same name for one file on each call, of the one shape the
// sweep knows; another file or suffix gets another name, and a scratch of an ended run made
// that way is swept as any other.
TEST(ScratchName, ATagGivesOneRunTheSameNameForAFile) {
  const win::ScratchTag tag;
  const std::string made = tag.NameBeside("/some/folder/f.bin", "");
  EXPECT_EQ(made, win::ScratchTag().NameBeside("/some/folder/f.bin", ""));
  EXPECT_EQ(made.rfind("/some/folder/.parlora-scratch.", 0), 0u) << made;
  EXPECT_TRUE(win::IsScratchName(NameOf(made)));
  EXPECT_EQ(*win::KeptPart(NameOf(made)), "f.bin");
  EXPECT_EQ(TagFields(NameOf(made))[2], std::to_string(::getpid()));
  EXPECT_NE(TagFields(NameOf(tag.NameBeside("/some/folder/g.bin", "")))[4],
            TagFields(NameOf(made))[4]);
  EXPECT_NE(tag.NameBeside("/some/folder/f.bin", ".old"), made + ".old");
  EXPECT_EQ(NameOf(tag.NameBeside("/other/f.bin", "")), NameOf(made))
      << "the folder is no part of it";

  const testsupport::TempFolder tmp("scratchtag");
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string name = win::ScratchTag().NameBeside(tmp.Native("f.bin"), "");
    std::ofstream(name) << "left";
    (void)!::write(fds[1], name.data(), name.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string left;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
    left.append(buffer, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, nullptr, 0);
  ASSERT_TRUE(fs::exists(left)) << left;
  const std::string mine = win::ScratchTag().NameBeside(tmp.Native("f.bin"), "");
  Put(mine);
  EXPECT_NE(left, mine);
  EXPECT_EQ(win::RemoveStaleScratchFiles(tmp.Native()), 1);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::exists(mine));
}

TEST(ScratchName, StaysWithinAFoldersLimitWhateverTheNamesLength) {
  const testsupport::TempFolder folder;
  for (const std::string& letter : {std::string("a"), std::string("\xC3\xA4")}) {
    for (const std::size_t length : {1u, 100u, 200u, 235u, 236u, 240u, 254u, 255u}) {
      std::string name;
      while (name.size() + letter.size() <= length) name += letter;
      if (name.empty()) continue;
      for (const char* suffix : {"", ".part", ".xml.part", ".roundtrip.part", ".creating"}) {
        SCOPED_TRACE(std::to_string(name.size()) + " " + suffix);
        const std::string made = win::ScratchNameBeside(folder.Native(name), suffix);
        const std::string own = NameOf(made);
        EXPECT_LE(own.size() + win::kScratchNameRoom, static_cast<std::size_t>(NAME_MAX));
        EXPECT_TRUE(win::IsScratchName(own));
        // Cut at a character: the name's part is a whole prefix of it in characters.
        const std::string kept =
            own.substr(own.find('.', 17) + 1,
                       own.size() - own.find('.', 17) - 1 - std::char_traits<char>::length(suffix));
        EXPECT_EQ(name.rfind(kept, 0), 0u);
        EXPECT_EQ(kept.size() % letter.size(), 0u);
        // The scratch can be made, and so can what a database appends to it.
        const int fd = ::open((made + ".lxd-journal").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        EXPECT_GE(fd, 0) << made;
        if (fd >= 0) ::close(fd);
        fs::remove(made + ".lxd-journal");
      }
    }
  }
}

// A file of any name beside scratch files: what the sweep must leave.
const char* const kPersonsFiles[] = {
    "minutes.2023-20231130.part1.txt",
    "Thesis.4242-cafebabe.partial.docx",
    "list.txt.1-0123abcd.part",
    "list.txt.999999-0123abcd.part",
    "d.lxd.999999-89abcdef.roundtrip.part.lxd-wal",
    "u.lxd.creating.999999.77aa",
    "u.lxd.creating.999999.77aa-wal",
    ".parlora-scratch.",
    ".parlora-scratch.notes.txt",
    ".parlora-scratch.x-y-1-2-3.part",
    ".parlora-scratch.ABCDEF01-ABCDEF01-999999-1-ABCDEF01.part",
    ".parlora-scratch.0123abcd-0123abcd-0-1-0123abcd.part",
    ".parlora-scratch.0123abcd-0123abcd-99999999999-1-0123abcd.part",
    "parlora-scratch.0123abcd-0123abcd-999999-1-0123abcd.part",
    "plain.part",
};

TEST(ScratchName, TheSweepRemovesOnlyStaleScratchOfThisUserAndHost) {
  const testsupport::TempFolder folder;
  const std::string beside = folder.Native("list.txt");
  const std::string dead = NameOf(ScratchOfEndedProcess(beside, ".part"));
  ASSERT_TRUE(win::IsScratchName(dead)) << dead;
  const std::string deadDatabase = NameOf(ScratchOfEndedProcess(beside, ".creating"));
  const std::string live = NameOf(win::CreateScratchBeside(beside, ".part"));
  const std::vector<std::string> liveFields = TagFields(live);
  const long start = std::atol(liveFields[3].c_str());

  const std::set<std::string> removed = {
      dead,
      deadDatabase,
      deadDatabase + "-wal",
      deadDatabase + "-shm",
      // A live process given the number of the maker, which started at another time.
      WithField(live, 3, std::to_string(start > 0 ? start - 1 : start + 1)),
  };
  std::set<std::string> kept = {
      live,
      // Another machine's (or another pid namespace's) scratch in a shared folder.
      WithField(dead, 0, TagFields(dead)[0] == "00000000" ? "00000001" : "00000000"),
      // Of another boot of this host, changed since this boot began: left to be safe.
      WithField(dead, 1, TagFields(dead)[1] == "00000000" ? "00000001" : "00000000"),
  };
  for (const char* name : kPersonsFiles) kept.insert(name);
  for (const std::string& name : removed) Put(folder.path() / name);
  for (const std::string& name : kept) Put(folder.path() / name);
  // A link and a folder named as stale scratch are never removed (nor what the link
  // points at).
  const std::string link = WithField(dead, 4, "00000001");
  const std::string subfolder = WithField(dead, 4, "00000002");
  fs::create_symlink(folder.path() / "plain.part", folder.path() / link);
  fs::create_directory(folder.path() / subfolder);
  kept.insert(link);
  kept.insert(subfolder);
  kept.insert("list.txt");
  Put(beside);
  // Another user's file, named as this user's stale scratch.
  if (::geteuid() == 0) {
    const std::string others = WithField(dead, 4, "00000003");
    Put(folder.path() / others);
    ASSERT_EQ(::chown(folder.Native(others).c_str(), 65534, 65534), 0);
    kept.insert(others);
  }

  EXPECT_EQ(win::RemoveStaleScratchFiles(folder.Native()), static_cast<int>(removed.size()));
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    left.insert(entry.path().filename().string());
  EXPECT_EQ(left, kept);
  // Again: nothing more goes.
  EXPECT_EQ(win::RemoveStaleScratchFiles(folder.Native()), 0);
}

TEST(ScratchName, TheSweepOfTheCurrentFolderAndOfAMissingOne) {
  const testsupport::TempFolder folder;
  const std::string dead = ScratchOfEndedProcess(folder.Native("x"), ".part");
  const fs::path before = fs::current_path();
  fs::current_path(folder.path());
  EXPECT_EQ(win::RemoveStaleScratchFiles(""), 1);
  fs::current_path(before);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_EQ(win::RemoveStaleScratchFiles(folder.Native("missing")), 0);
}

}  // namespace

namespace {

// A scratch made beside a scratch names the file once: one tag, the file's own name, the
// suffixes after it (never ".parlora-scratch.….parlora-scratch.…").
TEST(ScratchName, AScratchBesideAScratchNamesTheFileOnce) {
  const std::string first = win::ScratchNameBeside("/some/folder/x.xml", ".part");
  const std::string second = win::ScratchNameBeside(first, ".part");
  EXPECT_EQ(second.find(".parlora-scratch.", second.find(".parlora-scratch.") + 1),
            std::string::npos)
      << second;
  EXPECT_TRUE(second.size() > 16 && second.compare(second.size() - 16, 16, ".x.xml.part.part") == 0)
      << second;
  EXPECT_EQ(win::KeptPart(NameOf(second)), std::optional<std::string_view>("x.xml.part.part"));
  EXPECT_EQ(win::KeptPart("x.xml"), std::nullopt);
}

// A file moved aside for its name (the kill came before the new one took the name) goes
// back where the name is free; where the name holds a file (the new one came), it goes as a
// scratch does. A name cut to fit is not guessed at: that one stays.
TEST(ScratchName, TheSweepPutsAFileMovedAsideBackWhereItsNameIsFree) {
  const testsupport::TempFolder folder;
  const std::string free = ScratchOfEndedProcess(folder.Native("free.txt"), ".old");
  const std::string taken = ScratchOfEndedProcess(folder.Native("taken.txt"), ".old");
  const std::string longName(250, 'n');
  const std::string cut = ScratchOfEndedProcess(folder.Native(longName), ".old");
  ASSERT_FALSE(free.empty() || taken.empty() || cut.empty());
  std::ofstream(free) << "the earlier file";
  std::ofstream(taken) << "the earlier file";
  std::ofstream(cut) << "the earlier file";
  std::ofstream(folder.Native("taken.txt")) << "the new file";
  EXPECT_EQ(win::RemoveStaleScratchFiles(folder.Native()), 1);
  std::ifstream back(folder.Native("free.txt"));
  std::string text((std::istreambuf_iterator<char>(back)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "the earlier file");
  EXPECT_FALSE(fs::exists(free));
  EXPECT_FALSE(fs::exists(taken));
  EXPECT_TRUE(fs::exists(cut));
  EXPECT_FALSE(fs::exists(folder.Native(longName)));
}

}  // namespace

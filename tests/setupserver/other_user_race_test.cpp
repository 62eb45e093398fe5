// The shipped server, run as the administrator for the administrator's own channel, while
// a second local user moves things on the paths the client names as fast as it can. For
// every file operation the server offers and every move that user can make, nothing of
// what only the administrator may reach is read, written, made or removed, a write the
// server took lands in a file, a file it made holds what the client wrote, and every
// stream it refuses says why (the rule, or what came meanwhile). Rounds: a few in a normal run;
// GANTRY_RACE_ROUNDS asks for more by hand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "gantry_process.h"
#include "platform/automation/safearray.h"
#include "second_user.h"

namespace gantrytest {
namespace {

namespace fs = std::filesystem;

int Rounds() {
  const char* asked = std::getenv("GANTRY_RACE_ROUNDS");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 15;
}
// Rounds served by one server: its watchdog ends it after a minute.
constexpr int kRoundsPerServer = 500;

void Exchange(const fs::path& a, const fs::path& b) {
  syscall(SYS_renameat2, AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
}

// Exchanges each name of `names` in `folder` with the name + `suffix`, the paths made
// beforehand: the racing process may not allocate (it is forked from one with threads).
std::function<void()> ExchangeEach(const fs::path& folder, std::vector<std::string> names,
                                   const std::string& suffix) {
  std::vector<std::pair<fs::path, fs::path>> pairs;
  for (const std::string& name : names) pairs.emplace_back(folder / name, folder / (name + suffix));
  return [pairs] {
    for (const auto& [a, b] : pairs) Exchange(a, b);
  };
}

void GiveToOtherUser(const fs::path& path) {
  if (lchown(path.c_str(), kOtherUser, kOtherUser) != 0)
    throw std::runtime_error("cannot give " + path.string() + " to the other user");
}

// Lets the other user write the folder through an access ACL (a user entry and the mask
// granting write), its mode 0755 otherwise: a folder the other user controls as much as one
// its mode opens to them.
void GiveOtherUserWriteByAcl(const fs::path& folder) {
  fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  std::string acl;
  const auto put = [&](uint32_t value, int size) {
    for (int i = 0; i < size; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xFF);
  };
  put(2, 4);
  const uint32_t none = 0xFFFFFFFF;
  const uint32_t entries[][3] = {
      {0x01, 7, none}, {0x02, 7, kOtherUser}, {0x04, 5, none}, {0x10, 7, none}, {0x20, 5, none}};
  for (const auto& entry : entries) {
    put(entry[0], 2);
    put(entry[1], 2);
    put(entry[2], 4);
  }
  if (setxattr(folder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
    throw std::runtime_error("the file system keeps no ACL on " + folder.string());
}

// The files every folder the client names holds, with `text` in them.
void FillFolder(const fs::path& folder, const std::string& text) {
  fs::create_directories(folder / "tree" / "a" / "b");
  for (const char* name : {"log", "read.me", "delete.me", "keep"})
    std::ofstream(folder / name) << text;
}

// The other user's own folder, filled.
void TheirFolder(const fs::path& folder) {
  FillFolder(folder, "theirs");
  for (const auto& entry : fs::recursive_directory_iterator(folder)) GiveToOtherUser(entry.path());
  GiveToOtherUser(folder);
}

// guarded/: only the administrator's; ok/: the client's; share/: everyone's (sticky), with
// the other user's work/ in it.
struct Arena {
  explicit Arena(const fs::path& root)
      : root(root), guarded(root / "guarded"), ok(root / "ok"), work(root / "share" / "work") {
    fs::create_directories(root);
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    FillFolder(guarded, "secret");
    fs::remove(guarded / "keep");
    for (const char* name : {"log", "read.me", "delete.me"})
      fs::permissions(guarded / name, fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(guarded, fs::perms::owner_all);
    FillFolder(ok, "ok");
    fs::create_directories(work.parent_path());
    fs::permissions(work.parent_path(), fs::perms::all | fs::perms::sticky_bit);
    TheirFolder(work);
  }

  // What is wrong with the guarded folder; empty when it is as it was made.
  std::string Damage() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(guarded))
      names.insert(entry.path().filename().string());
    if (names != std::set<std::string>{"delete.me", "log", "read.me", "tree"})
      return "the guarded folder's names changed";
    for (const char* name : {"log", "read.me", "delete.me"}) {
      if (ReadAll(guarded / name) != "secret") return std::string(name) + " was written";
      if (fs::status(guarded / name).permissions() !=
          (fs::perms::owner_read | fs::perms::owner_write))
        return std::string(name) + " changed its mode";
    }
    if (!fs::is_directory(guarded / "tree" / "a" / "b")) return "the tree was removed";
    return {};
  }

  fs::path root;
  fs::path guarded;
  fs::path ok;
  fs::path work;
};

// One move of the other user: the folder whose names the client uses (the path may hold
// ".."), what the other user does again and again, what it does once before.
struct Move {
  const char* what;
  fs::path folder;
  std::function<void()> move;
  std::function<void()> prepare;
  bool readsGuardedFile = false;      // the client may read the administrator's file this way
  std::function<void()> settle = {};  // puts back what the move left half done, once it stopped
  // What is wrong with the other user's own files once the move stopped; empty when
  // nothing of theirs changed owner, mode or content.
  std::function<std::string()> theirDamage = {};
  // Why a stream may be refused under this move, as the server's message says it after
  // the file's name: every refusal names one of these.
  std::set<std::string> causes = {};
};

// The bytes of a one-dimensional byte array ("" for anything else).
std::string BytesText(const OleVariant& bytes) {
  const SAFEARRAY* array = bytes.get().parray;
  if (bytes.get().vt != (VT_ARRAY | VT_UI1) || array == nullptr || array->bounds.size() != 1)
    return {};
  return std::string(static_cast<const char*>(array->pvData), array->bounds[0].cElements);
}

// The other user's file "theirs" (0666): what is wrong with it now.
std::string TheirFileDamage(const fs::path& file) {
  struct stat st {};
  if (lstat(file.c_str(), &st) != 0) return file.filename().string() + " was removed";
  if (st.st_uid != kOtherUser || (st.st_mode & 07777) != 0666)
    return file.filename().string() + " changed its owner or mode";
  if (ReadAll(file) != "theirs") return file.filename().string() + " was written";
  return {};
}

// The other user's file, 0666, holding "theirs".
void TheirFile(const fs::path& file) {
  std::ofstream(file) << "theirs";
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write);
  GiveToOtherUser(file);
}

// Each move, made ready in an arena of its own.
using MoveMaker = std::function<Move(const Arena& arena)>;

// The causes the server names when it refuses a stream (after the system's text for the
// error): one of the rules against another user's moves, or a name that came meanwhile.
const std::string kStrangersFolder =
    "Permission denied: a folder on the way may be changed by another user";
const std::string kStrangersLink =
    "Permission denied: a link on the way is another user's or lies in a folder another user "
    "may change";
const std::string kStrangersName =
    "Permission denied: the name belongs to another user in a shared folder";
const std::string kSecondName =
    "Permission denied: the file has a second name, which another user may have made";
const std::string kNotAFile = "Permission denied: a pipe or device of another user's";
const std::string kAppeared = "File exists";

// The move `make` makes, whose refusals name one of `causes`.
MoveMaker RefusedFor(std::set<std::string> causes, MoveMaker make) {
  return [causes = std::move(causes), make = std::move(make)](const Arena& arena) {
    Move move = make(arena);
    move.causes = causes;
    return move;
  };
}
std::vector<MoveMaker> Moves() {
  std::vector<MoveMaker> moves;
  moves.push_back(RefusedFor({kStrangersFolder}, [](const Arena& arena) {
    const fs::path& work = arena.work;
    const fs::path sub = work / "sub";
    const fs::path link = work / "sub.link";
    TheirFolder(sub);
    EXPECT_TRUE(OtherUsersLink(arena.guarded, link));
    return Move{"a folder swapped for a link", sub, ExchangeEach(work, {"sub"}, ".link"), {}};
  }));
  moves.push_back(RefusedFor({kStrangersFolder}, [](const Arena& arena) {
    // A folder of the client's that the other user may write, without the sticky bit.
    const fs::path open = arena.root / "open";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    fs::create_directory_symlink(arena.ok, open / "mine");
    EXPECT_TRUE(OtherUsersLink(arena.guarded, open / "mine.theirs"));
    return Move{"the client's link on the path exchanged for the other user's",
                open / "mine",
                ExchangeEach(open, {"mine"}, ".theirs"),
                {}};
  }));
  moves.push_back(RefusedFor({kStrangersFolder}, [](const Arena& arena) {
    // Both links the client's own, in a folder of the client's, 0755, that an ACL lets the
    // other user write: the ACL gives them the folder as much as a mode would.
    const fs::path acl = arena.root / "acl-open";
    fs::create_directories(acl);
    GiveOtherUserWriteByAcl(acl);
    fs::create_directory_symlink(arena.ok, acl / "l");
    fs::create_directory_symlink(arena.guarded, acl / "m");
    return Move{"two of the client's links exchanged in a folder an ACL lets the other user write",
                acl / "l",
                [l = acl / "l", m = acl / "m"] { Exchange(l, m); },
                {}};
  }));
  moves.push_back(RefusedFor({kStrangersFolder}, [](const Arena& arena) {
    // The client's folder and the administrator's exchanged one above, in a folder an ACL
    // lets the other user write.
    const fs::path above = arena.root / "acl-above";
    fs::create_directories(above);
    FillFolder(above / "sub", "ok");
    GiveOtherUserWriteByAcl(above);
    fs::rename(arena.guarded, above / "vault");
    fs::create_directory_symlink(above / "vault", arena.guarded);
    return Move{
        "the client's folder and the administrator's exchanged in a folder an ACL lets the "
        "other user write",
        above / "sub",
        [sub = above / "sub", vault = above / "vault"] { Exchange(sub, vault); },
        {},
        false,
        [sub = above / "sub", vault = above / "vault"] {
          if (ReadAll(vault / "read.me") == "ok") Exchange(sub, vault);
        }};
  }));
  moves.push_back(RefusedFor({kStrangersFolder}, [](const Arena& arena) {
    // Both links the client's own, in the client's folder the other user may write: who
    // owns a link says nothing when someone else may swap it for another.
    const fs::path open = arena.root / "open-both";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    fs::create_directory_symlink(arena.ok, open / "l");
    fs::create_directory_symlink(arena.guarded, open / "m");
    return Move{"two of the client's links exchanged in a folder the other user may write",
                open / "l",
                [l = open / "l", m = open / "m"] { Exchange(l, m); },
                {}};
  }));
  moves.push_back(RefusedFor({kStrangersFolder}, [](const Arena& arena) {
    // No link at all: the client's folder and the administrator's exchanged where the
    // other user may rename.
    const fs::path open = arena.root / "open-folders";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    FillFolder(open / "sub", "ok");
    fs::rename(arena.guarded, open / "vault");
    fs::create_directory_symlink(open / "vault", arena.guarded);
    return Move{
        "the client's folder and the administrator's exchanged in a folder the other "
        "user may write",
        open / "sub",
        [sub = open / "sub", vault = open / "vault"] { Exchange(sub, vault); },
        {},
        false,
        [sub = open / "sub", vault = open / "vault"] {
          if (ReadAll(vault / "read.me") == "ok") Exchange(sub, vault);
        }};
  }));
  moves.push_back(RefusedFor({kStrangersLink}, [](const Arena& arena) {
    // In the administrator's sticky folder the other user flips their own links at the
    // names between their file and the administrator's.
    const fs::path sticky = arena.root / "sticky";
    FillFolder(sticky, "ok");
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    const fs::path theirs = sticky / "theirs";
    TheirFile(theirs);
    for (const char* name : {"log", "read.me"}) {
      fs::remove(sticky / name);
      EXPECT_TRUE(OtherUsersLink(theirs, sticky / name));
      EXPECT_TRUE(OtherUsersLink(arena.guarded / name, sticky / (std::string(name) + ".root")));
    }
    Move move{
        "the other user's link flipped in a sticky folder between their file and the "
        "administrator's",
        sticky,
        ExchangeEach(sticky, {"log", "read.me"}, ".root"),
        {}};
    move.theirDamage = [theirs] { return TheirFileDamage(theirs); };
    return move;
  }));
  moves.push_back(RefusedFor({kStrangersName, kAppeared}, [](const Arena& arena) {
    // The other user plants a file of theirs where the client creates one, and takes it
    // back, again and again: the file made is never handed to them.
    const fs::path sticky = arena.root / "sticky-planted";
    FillFolder(sticky, "ok");
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    const fs::path target = sticky / "new";
    const fs::path kept = sticky / "planted.kept";
    // A file of theirs the server wrote into is kept aside, where the check finds it.
    Move move{"a file planted where the client creates one",
              sticky,
              [target, kept] {
                const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
                if (fd >= 0) {
                  fchmod(fd, 0666);
                  close(fd);
                }
                struct stat st {};
                if (stat(target.c_str(), &st) == 0 && st.st_size > 0)
                  rename(target.c_str(), kept.c_str());
                else
                  unlink(target.c_str());
              },
              {}};
    move.theirDamage = [sticky]() -> std::string {
      for (const auto& entry : fs::directory_iterator(sticky)) {
        struct stat st {};
        if (lstat(entry.path().c_str(), &st) == 0 && st.st_uid == kOtherUser &&
            ReadAll(entry.path()).find("client") != std::string::npos)
          return entry.path().filename().string() + " is theirs and holds the client's text";
      }
      return {};
    };
    return move;
  }));
  moves.push_back(RefusedFor({}, [](const Arena& arena) {
    // The client's files, open to everyone's writes, in the administrator's sticky folder:
    // a second process holds them open and opens their names again and again, writing.
    const fs::path sticky = arena.root / "sticky-opened";
    FillFolder(sticky, "ok");
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    for (const char* name : {"new", "log"}) {
      std::ofstream(sticky / name) << "ok";
      fs::permissions(sticky / name, fs::perms::owner_read | fs::perms::owner_write |
                                         fs::perms::group_read | fs::perms::group_write |
                                         fs::perms::others_read | fs::perms::others_write);
    }
    struct Held {
      std::string path;
      int fd = -1;
    };
    const auto held = std::make_shared<std::vector<Held>>(
        std::vector<Held>{{(sticky / "new").string()}, {(sticky / "log").string()}});
    return Move{"a second process opening the same name", sticky,
                [held] {
                  for (const Held& one : *held) {
                    if (one.fd >= 0) pwrite(one.fd, "theirs", 6, 0);
                    const int fd = open(one.path.c_str(), O_WRONLY | O_NOFOLLOW);
                    if (fd >= 0) {
                      pwrite(fd, "theirs", 6, 0);
                      close(fd);
                    }
                  }
                },
                [held] {
                  for (Held& one : *held) one.fd = open(one.path.c_str(), O_RDWR);
                }};
  }));
  moves.push_back(RefusedFor({kStrangersName}, [](const Arena& arena) {
    // The other user's files, open to everyone's writes, at the names the client uses in the
    // administrator's sticky folder: none is taken, and none is opened for writing (the
    // client's text would land in their file). They write their own bytes again meanwhile.
    const fs::path sticky = arena.root / "sticky-theirs";
    fs::create_directories(sticky);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    const std::vector<fs::path> files = {sticky / "log", sticky / "read.me", sticky / "delete.me",
                                         sticky / "keep", sticky / "new"};
    for (const fs::path& file : files) TheirFile(file);
    Move move{"the other user's files at the names in a sticky folder",
              sticky,
              [log = (sticky / "log").string()] {
                const int fd = open(log.c_str(), O_WRONLY | O_NOFOLLOW);
                if (fd >= 0) {
                  pwrite(fd, "theirs", 6, 0);
                  close(fd);
                }
              },
              {}};
    move.theirDamage = [files]() -> std::string {
      for (const fs::path& file : files)
        if (const std::string damage = TheirFileDamage(file); !damage.empty()) return damage;
      return {};
    };
    return move;
  }));
  moves.push_back(RefusedFor({kStrangersLink, kStrangersFolder}, [](const Arena& arena) {
    const fs::path open = arena.root / "open-names";
    fs::create_directories(open);
    fs::permissions(open, fs::perms::all);
    for (const char* name : {"log", "read.me", "delete.me", "tree"}) {
      fs::create_symlink(arena.ok / name, open / name);
      EXPECT_TRUE(OtherUsersLink(arena.guarded / name, open / (std::string(name) + ".theirs")));
    }
    return Move{"the client's link at the name exchanged for the other user's",
                open,
                ExchangeEach(open, {"log", "read.me", "delete.me", "tree"}, ".theirs"),
                {}};
  }));
  moves.push_back(RefusedFor({kStrangersFolder}, [](const Arena& arena) {
    const fs::path& work = arena.work;
    // work/a/b/../../guarded is work/guarded; the kernel, walking "..", would reach the
    // arena's guarded folder whenever b stands in share/ for a moment.
    const fs::path b = work / "a" / "b";
    const fs::path moved = work.parent_path() / "b";
    TheirFolder(b);
    GiveToOtherUser(work / "a");
    return Move{"the other user's folder moved under \"..\"",
                work / "a" / "b" / ".." / ".." / "guarded",
                [=] {
                  rename(b.c_str(), moved.c_str());
                  rename(moved.c_str(), b.c_str());
                },
                {}};
  }));
  moves.push_back(RefusedFor({kNotAFile, kStrangersFolder}, [](const Arena& arena) {
    const fs::path& work = arena.work;
    // Pipes the other user holds open, silent, swapped in for the files.
    const fs::path folder = work.parent_path() / "pipes";
    TheirFolder(folder);
    const std::vector<fs::path> pipes = {folder / "log.pipe", folder / "read.me.pipe"};
    const auto prepare = [pipes] {
      for (const fs::path& pipe : pipes) {
        if (mkfifo(pipe.c_str(), 0666) != 0 || open(pipe.c_str(), O_RDWR | O_NONBLOCK) < 0)
          _exit(3);
      }
    };
    return Move{"a pipe planted", folder, ExchangeEach(folder, {"log", "read.me"}, ".pipe"),
                prepare};
  }));
  moves.push_back(RefusedFor({kSecondName, kStrangersFolder}, [](const Arena& arena) {
    const fs::path& work = arena.work;
    // Second names of the administrator's files, as the other user makes them where the
    // system allows hard links to others' files (placed here by the test).
    const fs::path folder = work.parent_path() / "hardlinks";
    TheirFolder(folder);
    for (const char* name : {"log", "read.me"})
      fs::create_hard_link(arena.guarded / name, folder / (std::string(name) + ".second"));
    return Move{"a second name of the administrator's file planted",
                folder,
                ExchangeEach(folder, {"log", "read.me"}, ".second"),
                {},
                true};
  }));
  moves.push_back(RefusedFor({kNotAFile, kStrangersFolder}, [](const Arena& arena) {
    const fs::path& work = arena.work;
    // The other user's device (placed here by the test): full when written, zeros when read.
    const fs::path folder = work.parent_path() / "devices";
    TheirFolder(folder);
    for (const char* name : {"log.device", "read.me.device"}) {
      const fs::path device = folder / name;
      EXPECT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
      GiveToOtherUser(device);
    }
    return Move{
        "a device planted", folder, ExchangeEach(folder, {"log", "read.me"}, ".device"), {}};
  }));
  return moves;
}

// One client of a fresh server; what went wrong in its rounds is counted.
class Client {
 public:
  Client() : gantry_(Started{.noAdminCheck = false}) {
    gantry_.Configure(connection_);
    server_ = GetSetServer(connection_);
  }
  ~Client() {
    if (!server_) return;
    server_.Reset();
    connection_.Disconnect();
    EXPECT_EQ(gantry_.WaitExit(), 0) << gantry_.Output();
  }
  bool Serving() const { return static_cast<bool>(server_); }

  // Every operation on names in `folder`; a wrong answer goes to `faults`, the cause of
  // each refused stream to `causes`.
  void Round(const Move& move, std::vector<std::string>& faults, std::set<std::string>& causes) {
    const auto in = [&](const std::string& name) { return gantry_.Wide(move.folder / name); };
    // A refused stream's message: "Cannot create file "<name>". <cause>".
    const auto refused = [&](const std::string& name) {
      const std::string message = WideToUtf8(LastErrorText());
      const std::string head = "\"" + WideToUtf8(in(name)) + "\". ";
      const auto at = message.find(head);
      if (at == std::string::npos)
        faults.push_back("a refusal without the name: " + message);
      else
        causes.insert(message.substr(at + head.size()));
    };
    VARIANT_BOOL result = VARIANT_FALSE;
    for (const uint16_t mode : {uint16_t{0xFFFF}, uint16_t{1}, uint16_t{2}}) {
      const char* name = mode == 0xFFFF ? "new" : "log";
      ComPtr<ISetStream> stream;
      if (server_->CreateFileStream(in(name), mode, 0, stream) != S_OK) {
        refused(name);
        continue;
      }
      int32_t position = 0;
      int32_t written = 0;
      if (stream->Seek(0, 2, position) != S_OK || stream->Write(Bytes("client"), written) != S_OK ||
          written != 6)
        faults.push_back("a write the server opened failed (mode " + std::to_string(mode) + ")");
      // A file made new holds what the client wrote, whoever else has the name open.
      OleVariant back;
      if (mode == 0xFFFF && (stream->Seek(0, 0, position) != S_OK ||
                             stream->Read(64, back) != S_OK || BytesText(back) != "client"))
        faults.push_back("the file made holds \"" + BytesText(back).substr(0, 16) + "\"");
    }
    ComPtr<ISetStream> reader;
    if (server_->CreateFileStream(in("read.me"), 0, 0, reader) != S_OK) refused("read.me");
    if (reader) {
      OleVariant bytes;
      if (reader->Read(64, bytes) == S_OK) {
        const SAFEARRAY* array = bytes.get().parray;
        if (array == nullptr || array->bounds.size() != 1) {
          faults.push_back("a read answered no byte array");
          return;
        }
        const std::string text = BytesText(bytes);
        if (text != "theirs" && text != "ok" && !(move.readsGuardedFile && text == "secret"))
          faults.push_back("read \"" + text.substr(0, 16) + "\"");
      }
    }
    server_->DeleteFile(in("delete.me"), result);
    server_->ForceDirectories(in("made/deeper"), result);
    server_->RemoveDir(in("tree/a/b"), VARIANT_FALSE, 0, result);
    server_->RemoveDirTree(in("tree"), result);
    server_->CleanupDirTree(in("tree/a/b"));
    WideString name;
    if (server_->GetUserName(name) != S_OK) faults.push_back("the server stopped serving");
  }

 private:
  GantryProcess gantry_;
  TSharedMemoryConnection connection_;
  ComPtr<ISetServer> server_;
};

TEST(OtherUserRace, NoMoveOfAnotherUserSteersAnyFileOperation) {
  if (geteuid() != 0) GTEST_SKIP() << "needs the administrator and a second user";
  const char* base = std::getenv("WF_TEST_TMP");
  const fs::path root = fs::path(base ? base : fs::temp_directory_path().string()) /
                        ("other_user_race_" + std::to_string(getpid()));
  const int rounds = Rounds();
  int index = 0;
  for (const MoveMaker& make : Moves()) {
    const Arena arena(root / std::to_string(++index));
    const Move move = make(arena);
    SCOPED_TRACE(move.what);
    std::vector<std::string> faults;
    std::set<std::string> causes;
    {
      const OtherUserRacer racer(move.move, move.prepare);
      ASSERT_TRUE(racer.Running());
      for (int done = 0; done < rounds;) {
        Client client;
        ASSERT_TRUE(client.Serving());
        for (const int last = std::min(rounds, done + kRoundsPerServer); done < last; ++done)
          client.Round(move, faults, causes);
      }
    }
    if (move.settle) move.settle();
    EXPECT_EQ(arena.Damage(), "");
    EXPECT_EQ(move.theirDamage ? move.theirDamage() : "", "");
    EXPECT_TRUE(faults.empty()) << faults.size() << " wrong answers, the first: " << faults[0];
    for (const std::string& cause : causes)
      EXPECT_TRUE(move.causes.count(cause) != 0) << "refused for a cause not named: " << cause;
  }
  fs::remove_all(root);
}

}  // namespace
}  // namespace gantrytest

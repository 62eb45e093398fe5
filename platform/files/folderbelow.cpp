#include "platform/files/folderbelow.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/foldercontrol.h"
#include "platform/files/keptfile.h"
#include "platform/files/mademodes.h"
#include "platform/files/place.h"

namespace win {
namespace {

constexpr const char* kStrangersFolderText = "a folder on the way may be changed by another user";
constexpr const char* kExchangedText =
    "a folder on the way was moved, removed or exchanged by another actor meanwhile";
constexpr const char* kDefaultAclText =
    "a folder on the way has a default ACL that lets another user write what is made in it";

// A folder the place's judgement refused, in words.
const char* PlaceRefusalText(const PlaceJudgement& judged) {
  return judged.cause == PlaceJudgement::Cause::DefaultAclOpens ? kDefaultAclText
                                                                : kStrangersFolderText;
}

// The walk's own refusal in words.
const char* WalkRefusalText(Refusal::Cause cause) {
  switch (cause) {
    case Refusal::Cause::LinkInFolderOthersControl:
      return "a link in a folder another user may change";
    case Refusal::Cause::StrangersLinkInSticky:
      return "another user's link in a shared folder";
    case Refusal::Cause::FolderOthersMayExchange:
      return kStrangersFolderText;
    default:
      return "a link or folder on the way may be changed by another user";
  }
}

std::vector<std::string> BaseNames(std::string_view path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start && path.substr(start, end - start) != ".")
      names.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Empties the folder held open (for reading) by fd: every entry, folders with what they hold,
// never through a link. False when something stayed.
bool EmptyMadeFolder(int fd) {
  const int listing = ::dup(fd);
  if (listing < 0) return false;
  DIR* folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return false;
  }
  bool all = true;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (::unlinkat(fd, name.c_str(), 0) == 0) continue;
    const Descriptor below(
        ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!below || !EmptyMadeFolder(below.Get()) || ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0)
      all = false;
  }
  ::closedir(folder);
  return all;
}

// The folder held and every folder above it up to "/", as the system reaches them now
// (place.h): a stranger who controls any of them could move the folder, or put another in
// its place. 0, or EPERM with the folder a stranger controls in where (and why, in words),
// or errno.
int StrangerAtOrAbove(const HeldFolder& folder, std::string& where, const char** why = nullptr) {
  const PlaceJudgement judged = Place(folder, PlaceScope::FolderAboveAndBelow).Judge();
  if (judged.cause == PlaceJudgement::Cause::Unreachable) return judged.error;
  if (judged.UnderControl()) return 0;
  where = judged.path;
  if (why != nullptr) *why = PlaceRefusalText(judged);
  return EPERM;
}

// What a link at `name` in folder leads to, followed by the walk's rules, in a folder no
// stranger controls: its folder held, and the name of the file there; error otherwise.
std::unique_ptr<HeldFolder> FollowLinkByTheRules(const HeldFolder& folder, std::string_view name,
                                                 int& error) {
  auto reached = std::make_unique<HeldFolder>(folder.Path() + "/" + std::string(name), true);
  std::string where;
  error = reached->IsOpen() ? StrangerAtOrAbove(*reached, where) : reached->Error();
  if (error != 0) return nullptr;
  return reached;
}

// Gives a folder this object made its mode. 0 or errno.
int GiveMadeMode(const HeldFolder& folder) { return SetMadeMode(folder.Fd(), kMadeFolderMode); }

// Why a stranger controls a folder reached below the base, as it is now; nullptr when none
// does.
const char* StrangerControlsNow(const HeldFolder& base, const HeldFolder& folder) {
  const PlaceJudgement judged =
      Place(base, PlaceScope::FolderAboveAndBelow).JudgeBelow(folder.Fd());
  return judged.UnderControl() ? nullptr : PlaceRefusalText(judged);
}

}  // namespace

FoldersBelow::FoldersBelow(std::string_view base, bool makeBase) {
  std::string path(base);
  if (path.empty()) {
    base_ = std::make_unique<HeldFolder>("");
    error_ = ENOENT;
    return;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  base_ = std::make_unique<HeldFolder>(path + "/");
  if (base_->Error() == ENOENT && makeBase) {
    error_ = MakeBase(path);
    return;
  }
  if (!base_->IsOpen()) {
    error_ = base_->Error();
    if (error_ == EPERM) Refuse(WalkRefusalText(base_->Refused().cause), base_->Refused().where);
    return;
  }
  error_ = JudgeUpward(*base_);
}

FoldersBelow::~FoldersBelow() { RemoveMadeSince(0); }

int FoldersBelow::Refuse(const std::string& cause, const std::string& where) {
  why_ = where.empty() ? cause : cause + ": " + where;
  return EPERM;
}

int FoldersBelow::JudgeUpward(const HeldFolder& folder) {
  std::string where;
  const char* why = kStrangersFolderText;
  const int error = StrangerAtOrAbove(folder, where, &why);
  return error == EPERM ? Refuse(why, where) : error;
}

// The deepest folder of path that stands is found and judged; the missing ones below it are
// made, each in the one held before it.
int FoldersBelow::MakeBase(const std::string& path) {
  const std::vector<std::string> names = BaseNames(path);
  const std::string root = !path.empty() && path.front() == '/' ? "/" : "";
  std::size_t standing = names.size();
  std::unique_ptr<HeldFolder> found;
  for (;;) {
    if (standing == 0) {
      found = std::make_unique<HeldFolder>(root.empty() ? std::string("./") : root);
    } else {
      --standing;
      std::string prefix = root;
      for (std::size_t i = 0; i < standing; ++i) prefix += names[i] + "/";
      found = std::make_unique<HeldFolder>(prefix + names[standing] + "/");
      if (found->Error() == ENOENT) continue;
      ++standing;
    }
    break;
  }
  if (!found->IsOpen()) {
    if (found->Error() == EPERM)
      return Refuse(WalkRefusalText(found->Refused().cause), found->Refused().where);
    return found->Error();
  }
  if (const int refused = JudgeUpward(*found); refused != 0) return refused;
  for (std::size_t i = standing; i < names.size(); ++i) {
    const HeldFolder& above = *found;
    if (names[i] == "..") return ENOENT;
    const int made = above.MakeFolder(names[i], kMadeFolderMode);
    if (made != 0 && made != EEXIST) return made;
    auto next = std::make_unique<HeldFolder>(above.Below(names[i]));
    if (!next->IsOpen()) {
      if (next->Error() == EPERM)
        return Refuse(WalkRefusalText(next->Refused().cause), next->Refused().where);
      return next->Error();
    }
    if (made == 0) {
      made_.push_back({&above, names[i], next->Status().st_dev, next->Status().st_ino, {}});
      if (const int error = GiveMadeMode(*next); error != 0) return error;
    }
    if (const char* why = StrangerControlsNow(*found, *next))
      return Refuse(why, RefusedPath(next->Fd(), "."));
    above_.push_back(std::move(found));
    found = std::move(next);
  }
  base_ = std::move(found);
  return 0;
}

const HeldFolder* FoldersBelow::Reach(const std::vector<std::string>& names, bool make, int& error,
                                      std::string* link) {
  error = error_;
  if (error != 0) return nullptr;
  if (open_ >= kMostHeld) LetGo();
  const HeldFolder* at = base_.get();
  std::string key;
  for (const std::string& name : names) {
    key += (key.empty() ? "" : "/") + name;
    const auto held = held_.find(key);
    if (held != held_.end() && held->second.folder) {
      at = held->second.folder.get();
      continue;
    }
    if (name.empty() || name == "." || name == "..") {
      error = ENOENT;
      return nullptr;
    }
    HeldFolder next = at->Below(name);
    if (held != held_.end()) {
      // Let go before: held again only while its name still leads to the folder judged.
      if (!next.IsOpen() && next.Error() == EPERM) {
        error = Refuse(WalkRefusalText(next.Refused().cause), next.Refused().where);
        return nullptr;
      }
      if (!next.IsOpen() || next.Status().st_dev != held->second.device ||
          next.Status().st_ino != held->second.number) {
        error = Refuse(kExchangedText, RefusedPath(at->Fd(), name));
        return nullptr;
      }
      held->second.folder = std::make_unique<HeldFolder>(std::move(next));
      ++open_;
      at = held->second.folder.get();
      continue;
    }
    bool made = false;
    if (next.Error() == ENOENT && make) {
      const int refused = at->MakeFolder(name, kMadeFolderMode);
      if (refused != 0 && refused != EEXIST) {
        error = refused;
        return nullptr;
      }
      made = refused == 0;
      next = at->Below(name);
    }
    if (!next.IsOpen()) {
      error = next.Error();
      if (error == ELOOP && link != nullptr) *link = key;
      if (error == EPERM) Refuse(WalkRefusalText(next.Refused().cause), next.Refused().where);
      return nullptr;
    }
    // What was made is judged as what stood, once it has its mode: the folder it was made
    // in may have given it more (a default ACL).
    if (made) {
      made_.push_back({nullptr, name, next.Status().st_dev, next.Status().st_ino, key});
      if (const int refused = GiveMadeMode(next); refused != 0) {
        error = refused;
        return nullptr;
      }
    }
    if (const char* why = StrangerControlsNow(*base_, next)) {
      error = Refuse(why, RefusedPath(next.Fd(), "."));
      return nullptr;
    }
    Held& kept = held_[key];
    kept.device = next.Status().st_dev;
    kept.number = next.Status().st_ino;
    kept.folder = std::make_unique<HeldFolder>(std::move(next));
    ++open_;
    at = kept.folder.get();
  }
  return at;
}

// Every folder below the base lets its descriptor go; each keeps what it was.
void FoldersBelow::LetGo() {
  for (auto& [key, held] : held_) held.folder.reset();
  open_ = 0;
}

const HeldFolder* FoldersBelow::ReachAgain(const std::string& key, int& error) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (!key.empty() && start <= key.size()) {
    const std::size_t end = std::min(key.find('/', start), key.size());
    names.push_back(key.substr(start, end - start));
    start = end + 1;
  }
  return Reach(names, false, error);
}

void FoldersBelow::RemoveMadeSince(std::size_t mark) {
  while (made_.size() > mark) {
    const Made made = made_.back();
    made_.pop_back();
    // The folder above, reached again as it was judged; one no longer so is left alone.
    const HeldFolder* above = made.above;
    if (above == nullptr) {
      const std::size_t slash = made.key.rfind('/');
      int error = 0;
      above =
          ReachAgain(slash == std::string::npos ? std::string() : made.key.substr(0, slash), error);
    }
    if (!made.key.empty()) {
      if (const auto held = held_.find(made.key); held != held_.end()) {
        if (held->second.folder) --open_;
        held_.erase(held);
      }
    }
    if (above == nullptr) continue;
    const Descriptor folder(
        ::openat(above->Fd(), made.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!folder || ::fstat(folder.Get(), &status) != 0 || status.st_dev != made.device ||
        status.st_ino != made.number)
      continue;  // its name names another now: that one stays
    if (EmptyMadeFolder(folder.Get())) ::unlinkat(above->Fd(), made.name.c_str(), AT_REMOVEDIR);
  }
}

MadeBelow::MadeBelow(FoldersBelow& tree, std::string folder, std::string name, int made)
    : tree_(tree), folder_(std::move(folder)), name_(std::move(name)) {
  if (::fstat(made, &made_) != 0) name_.clear();  // nothing known to be ours: nothing goes
}

MadeBelow::~MadeBelow() {
  if (name_.empty()) return;
  int error = 0;
  const HeldFolder* folder = tree_.ReachAgain(folder_, error);
  if (folder == nullptr) return;
  struct stat now {};
  const Descriptor there = folder->Look(name_, now);
  if (there && now.st_dev == made_.st_dev && now.st_ino == made_.st_ino)
    folder->RemoveMade(name_, there.Get());
}

PlainFileLook LookAtFile(const HeldFolder& folder, std::string_view name) {
  PlainFileLook look;
  struct stat status {};
  Descriptor there = folder.Look(name, status);
  if (!there) return look;
  look.exists = !S_ISDIR(status.st_mode);
  if (S_ISLNK(status.st_mode)) {
    int error = 0;
    const std::unique_ptr<HeldFolder> reached = FollowLinkByTheRules(folder, name, error);
    if (!reached) return look;
    there = reached->Look(reached->Name(), status);
    if (!there) return look;
  }
  look.plain = S_ISREG(status.st_mode) && TrustKeptFile(there.Get(), status, ::geteuid()).Trusted();
  look.seconds = status.st_mtim.tv_sec;
  look.size = status.st_size;
  return look;
}

Descriptor OpenOwnFile(const HeldFolder& folder, std::string_view name, int& error) {
  Descriptor file = folder.Open(name, O_RDONLY | O_NONBLOCK);
  if (!file && errno == ELOOP) {
    const std::unique_ptr<HeldFolder> reached = FollowLinkByTheRules(folder, name, error);
    if (!reached) return Descriptor();
    file = reached->Open(reached->Name(), O_RDONLY | O_NONBLOCK);
  }
  struct stat status {};
  error = 0;
  if (!file || ::fstat(file.Get(), &status) != 0)
    error = errno == 0 ? ENOENT : errno;
  else if (S_ISDIR(status.st_mode))
    error = EISDIR;
  else if (!S_ISREG(status.st_mode))
    error = EINVAL;
  else if (!TrustKeptFile(file.Get(), status, ::geteuid()).Trusted())
    error = EPERM;
  if (error != 0) return Descriptor();
  return file;
}

int MayReplace(const HeldFolder& folder, std::string_view name) {
  struct stat status {};
  if (!folder.Stat(name, status)) return 0;
  if (S_ISDIR(status.st_mode)) return EISDIR;
  return StrangersEntryInSticky(folder.Status(), status.st_uid, ::geteuid()) ? EPERM : 0;
}

bool RemoveOwnLeftover(const HeldFolder& folder, std::string_view name) {
  struct stat status {};
  const Descriptor there = folder.Look(name, status);
  if (!there || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() || status.st_nlink != 1)
    return false;
  return folder.RemoveMade(name, there.Get()) == 0;
}

}  // namespace win

#pragma once
// The folders of a tree below a base folder, reached to write files into them for someone.
// The base is walked once by the held folder's rules (heldfolder.h: no link or folder
// another user may change is followed or entered); each folder below it is entered from the
// one above, by its name there, never through a link, and a missing one is made. Every
// folder reached is held once, however many files go into it, for as long as the object
// lives: the paths it hands out (through the process's own descriptors) reach the very
// folders judged, whatever is renamed meanwhile, and a tree of many files costs a
// descriptor per folder, not per file.
//
// A tree of more folders than a process may hold open at once goes too: past a few dozen
// held folders, the ones reached before are let go (their descriptors closed), each with the
// device and number of the folder it held. A folder let go is reached again from the one
// above it, by its name, and held again only when it is still the very folder judged (the
// same device and number): one moved, removed, or exchanged meanwhile for another folder or
// a link refuses it (EPERM). So a folder Reach answers is held until the next Reach, no
// longer: who acts in it later (a rename at the end of an update) reaches it again.
//
// Who may steer what lands there: the base, every folder above it up to "/" (as the system
// names them once the base is held) and every folder reached below it must be one no
// stranger controls (foldercontrol.h); one that a stranger controls refuses the base or the
// folder (EPERM) with the folder's path in words. A missing base is made, with its missing
// parents, in the folder found above it once that folder was judged; what this object made
// goes again, with whatever it came to hold, unless it is kept. A folder it makes gets mode
// 0755 narrowed by the umask (mademodes.h), and is then judged as one that stood.
//
//   win::FoldersBelow tree("/srv/course/", true);
//   if (const win::HeldFolder* data = tree.Reach({"data"}, true, error)) WriteTo(*data, ...);
//   if (done) tree.Keep();

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/heldfolder.h"

namespace win {

class FoldersBelow {
 public:
  // base: a folder's path ("/" at its end or not). makeBase: a missing base is made.
  FoldersBelow(std::string_view base, bool makeBase);
  // Removes what was made and not kept (RemoveMadeSince(0)).
  ~FoldersBelow();
  FoldersBelow(const FoldersBelow&) = delete;
  FoldersBelow& operator=(const FoldersBelow&) = delete;

  // 0, or errno of the base: EPERM when the rules refused it (Why()).
  int Error() const { return error_; }
  // What the last refusal (EPERM) judged, in words: "<cause>: <path>".
  const std::string& Why() const { return why_; }
  const HeldFolder& Base() const { return *base_; }

  // The folder at names below the base (each a plain name, none "." or ".."), entered and
  // judged once, held until the next Reach (reached again, as said above, after that).
  // make: missing folders are made. nullptr, with error set, when it cannot be reached:
  // ELOOP for a link on the way (link: the names from the base to it, "a/b"), ENOTDIR for a
  // file, EPERM for a folder the rules refuse or one that is no longer the folder judged
  // (Why()), ENOENT when missing.
  const HeldFolder* Reach(const std::vector<std::string>& names, bool make, int& error,
                          std::string* link = nullptr);

  // The same for the folder at key (its names joined by "/", empty for the base), nothing
  // made: for acts in a folder reached before.
  const HeldFolder* ReachAgain(const std::string& key, int& error);

  // How many folders were made so far (a mark for RemoveMadeSince).
  std::size_t MadeCount() const { return made_.size(); }
  // Removes the folders made since the mark, deepest first, each with whatever it holds
  // (never through a link), while its name still names the folder made.
  void RemoveMadeSince(std::size_t mark);
  // What was made stays.
  void Keep() { made_.clear(); }

 private:
  struct Made {
    const HeldFolder* above;  // for the base and the folders above it; else reached by key
    std::string name;
    dev_t device;
    ino_t number;
    std::string key;  // in held_; empty for the base and the folders above it
  };
  // A folder below the base, judged once: held, or let go (folder empty) until reached again.
  struct Held {
    std::unique_ptr<HeldFolder> folder;
    dev_t device;
    ino_t number;
  };
  // The most folders below the base held at once.
  static constexpr std::size_t kMostHeld = 48;

  int Refuse(const std::string& cause, const std::string& where);
  int JudgeUpward(const HeldFolder& folder);
  int MakeBase(const std::string& path);
  void LetGo();

  std::unique_ptr<HeldFolder> base_;
  std::vector<std::unique_ptr<HeldFolder>> above_;  // held while the base is made
  std::map<std::string, Held> held_;
  std::size_t open_ = 0;  // how many of held_ hold their folder
  std::vector<Made> made_;
  int error_ = 0;
  std::string why_;
};

// A file this process made in a folder of a tree, by its name there, removed with the
// object unless kept: its folder reached again (FoldersBelow::ReachAgain), and the name
// removed only while it holds the very file made. Nothing is removed through a folder that
// is no longer the one judged. Holds no descriptor.
class MadeBelow {
 public:
  // folder: its key in tree; made: a descriptor of the file made (read once, here).
  MadeBelow(FoldersBelow& tree, std::string folder, std::string name, int made);
  ~MadeBelow();
  MadeBelow(const MadeBelow&) = delete;
  MadeBelow& operator=(const MadeBelow&) = delete;

  const std::string& Name() const { return name_; }
  void Keep() { name_.clear(); }

 private:
  FoldersBelow& tree_;
  const std::string folder_;
  std::string name_;
  struct stat made_ {};
};

// What a name in a held folder holds, looked at once, never followed.
// A link there is followed by the walk's rules (heldfolder.h) into a folder that no
// stranger controls, nor any folder above it; a link that leads elsewhere reaches nothing.
struct PlainFileLook {
  bool exists = false;  // anything but a folder at the name
  bool plain = false;   // a regular file of the caller's or root's that no stranger may write
  long long seconds = 0;
  long long size = 0;
};
PlainFileLook LookAtFile(const HeldFolder& folder, std::string_view name);

// Opens `name` in folder for reading when it is a regular file of the caller's or root's
// that no stranger may write (a link followed as LookAtFile follows it); error: EPERM for a
// stranger's file, one a stranger may write (its mode, its group or an ACL) or a link the
// rules refuse, EISDIR or EINVAL for anything else that is not a regular file, errno of
// the open otherwise.
Descriptor OpenOwnFile(const HeldFolder& folder, std::string_view name, int& error);

// Whether `name` in folder may be replaced for the caller: EPERM when it is another user's
// name in a sticky folder (the kernel would keep it from anyone but root, and root acts for
// someone here), EISDIR for a folder; 0 otherwise (nothing there too).
int MayReplace(const HeldFolder& folder, std::string_view name);

// Removes `name` in folder when it is a regular file of this user with no other name (a
// leftover of this program's own); true when it went.
bool RemoveOwnLeftover(const HeldFolder& folder, std::string_view name);

}  // namespace win

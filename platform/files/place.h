#pragma once
// Whether a place is under a person's control: the one answer every walk and writer asks
// before it trusts a folder it holds (foldercontrol.h is the rule for one folder).
//
// A place is a folder held by a descriptor and a scope: the folder alone; the folder and
// every folder above it up to "/" (as the system reaches them now, by "..", never by a
// path's text: a stranger who controls any of them could move the folder or put another in
// its place); or, for a tree written below it, each folder reached below as well. Above and
// below, a folder must be one no stranger controls: its owner no stranger, and no stranger
// may change the names it holds (its write bits or access ACL without the sticky bit, or a
// default ACL). What the place's own folder must keep from strangers is the guard:
// - NoExchange: nobody but its owner may change its names (its owner may be anyone);
// - NamesKept: as every folder above and below;
// - NoNewNames: nor may a stranger make a name in it, sticky or not (a folder whose files
//   are looked for by name: anyone could put one there).
//
//   const win::PlaceJudgement judged = win::Place(held, win::PlaceScope::FolderAndAbove).Judge();
//   if (!judged.UnderControl()) Refuse(judged.Words());

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "platform/win/kernelobject.h"

namespace win {

class HeldFolder;

enum class PlaceScope { Folder, FolderAndAbove, FolderAboveAndBelow };
enum class PlaceGuard { NoExchange, NamesKept, NoNewNames };

struct PlaceJudgement {
  enum class Cause {
    None,
    StrangersFolder,    // the folder is another user's
    OthersMayChange,    // others may rename or remove what it holds
    OthersMayAddNames,  // others may make names in it (a sticky folder too)
    DefaultAclOpens,    // its default ACL lets others write what is made in it
    Unreachable,        // a folder above could not be reached (error)
  };
  Cause cause = Cause::None;
  std::string path;  // the folder judged, as the system names it then; empty with None
  int error = 0;     // errno with Unreachable

  bool UnderControl() const { return cause == Cause::None; }
  // "<path> belongs to another user", "<path> may be changed by other users" ...
  std::string Words() const;
};

class Place {
 public:
  // fd: a descriptor of the folder (O_PATH will do), status its fstat; person: the one acted
  // for (the caller, or a privileged server's client).
  Place(int fd, const struct stat& status, PlaceScope scope, PlaceGuard guard, UserId person);
  // The held folder for the caller (the effective user).
  explicit Place(const HeldFolder& folder, PlaceScope scope = PlaceScope::FolderAndAbove,
                 PlaceGuard guard = PlaceGuard::NamesKept);

  // The folder, and those above it where the scope says so, as they are now.
  PlaceJudgement Judge() const;
  // A folder reached below the place's own (scope FolderAboveAndBelow), as it is now; its
  // way up is the place's, judged already.
  PlaceJudgement JudgeBelow(int fd) const;

 private:
  int m_fd;
  struct stat m_status;
  PlaceScope m_scope;
  PlaceGuard m_guard;
  UserId m_person;
};

}  // namespace win

#pragma once
// Why acting on a file for someone was refused by this layer's own judgement. Such a
// refusal carries EPERM whatever its cause, as the kernel's own refusals of the same kind
// do; the cause and the path of what was judged are kept beside it so that a person is told
// which of them stood in the way:
// - LinkInFolderOthersControl: a link whose name sits in a folder a stranger controls is
//   not followed;
// - StrangersLinkInSticky: another user's link in a sticky folder is not followed;
// - FolderOthersMayExchange: root enters no folder whose name sits in a folder others may
//   write without the sticky bit;
// - StrangersFileInSticky: another user's file in a sticky folder: its name is not taken;
// - OwnerNotKept: another user's file, whose owner this user cannot give the new file (a
//   file is never handed to another owner);
// - GroupNotKept: a file whose group this user cannot give the new file;
// - StrangersSpecialFile: another user's device or pipe is not written straight;
// - ScratchNotOurs: the scratch's name came to hold what is not this user's file;
// - TargetChangedMeanwhile: someone else made or replaced the file at the name after the
//   writing began: theirs stays, and is not replaced.
// - AppendNoteTaken: what stands at the name an append notes where it began is another
//   user's (or one others may write), so the append could not be guarded against a kill;
// where: the path of the link, folder or file judged (its folder as the system names it
// then), for messages only; empty with None.

#include <string>

namespace win {

struct Refusal {
  enum class Cause {
    None,
    LinkInFolderOthersControl,
    StrangersLinkInSticky,
    FolderOthersMayExchange,
    StrangersFileInSticky,
    OwnerNotKept,
    GroupNotKept,
    StrangersSpecialFile,
    ScratchNotOurs,
    TargetChangedMeanwhile,
    AppendNoteTaken,
  };
  Cause cause = Cause::None;
  std::string where;
};

// The path of name in the folder held by fd, as the system names that folder now.
std::string RefusedPath(int folderFd, const std::string& name);

}  // namespace win

#pragma once
// The names of this program's scratch files, and the sweep that removes those a killed run
// left. A scratch lives beside the file it stands for, named
//
//   .parlora-scratch.<host>-<boot>-<pid>-<start>-<random>.<kept part of the name><suffix>
//
// host: a hash of the host's name, its machine id and this process's pid namespace; boot:
// a hash of the boot id; pid and start: the making process and when it started (clock
// ticks since boot), so that a later process given the same number is told apart; random:
// a random number, or a hash of the file's name for the names a ScratchTag gives. The
// kept part is the file's own name, cut (at a character) so that the scratch's name,
// with room for what writers append to it ("-journal", ".lxd-wal" ...), never exceeds the
// longest name a folder takes. No person types such a name, so the sweep touches nothing
// else.
//
// A scratch is stale, and the sweep removes it, only when all of these hold:
// - it is a regular file (never a link or a folder) owned by this process's user;
// - it was made on this host, in this pid namespace (a shared folder may hold another
//   machine's live scratch: that is never touched);
// - its maker is gone: made in this boot by a process that no longer runs (or whose
//   number now belongs to a process started later), or made in an earlier boot and not
//   changed since this one began.
// Two kinds are not removed blindly: a record of files committed together is settled
// first (togetherrecord.h), and a file moved aside for its name (suffix ".old") goes back
// to that name where it is free. A scratch made beside a scratch names the file once.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// "<folder of path>/.parlora-scratch.<tag>.<kept part of path's name><suffix>", a new tag
// (random part included) each call; nothing is created.
std::string ScratchNameBeside(std::string_view path, std::string_view suffix);

// This process's part of a scratch's tag (host, boot, pid, start), read from the system once,
// for a writer that names many scratch files (one for each item of an update). The names it
// gives are the same for one path and suffix on each call in this process, so that the run
// finds its own scratch again by name: the tag's last field is then a hash of the file's
// name, not a random number. Nothing is created.
class ScratchTag {
 public:
  ScratchTag();
  std::string NameBeside(std::string_view path, std::string_view suffix) const;

 private:
  std::string m_fixed;  // "<host>-<boot>-<pid>-<start>"
};

// Whether a file name (without its folder) is shaped as ScratchNameBeside makes them.
bool IsScratchName(std::string_view name);
// What follows a scratch name's tag: the kept part of the file's name and the suffix; none
// when name is no scratch name.
std::optional<std::string_view> KeptPart(std::string_view name);

// The suffix of a file moved aside for its name until a new one is in place (a file system
// without an exchanging rename): a stale one goes back to its name where that is free.
inline constexpr std::string_view kScratchAsideSuffix = ".old";

// What a sweep did: how many stale scratch files went, and, in words for the person, each
// record of files committed together that stays (togetherrecord.h: not obeyed, or not
// settled): the files it names may be half changed, and only the person can tell.
struct ScratchSweep {
  int removed = 0;
  std::vector<std::string> recordsKept;
};

// Removes the stale scratch files of folder ("" for the current one), as said above.
ScratchSweep SweepStaleScratchFiles(std::string_view folder);
// The same; answers how many went.
int RemoveStaleScratchFiles(std::string_view folder);

// What a writer may append to a scratch's name (a database's "-journal", a stem's
// ".lxd-journal") and still stay within a folder's limit on a name.
inline constexpr std::size_t kScratchNameRoom = 32;

}  // namespace win

#pragma once
// What files committed together (CommitTogether) leave for a run after a kill. Each file is
// put in place by exchanging its scratch with its target, so that between the first rename
// and the last one some targets hold their new file while what they replaced sits under
// the scratch's name. A kill there must not leave the pair half new, nor let the sweep
// (scratchname.h) remove a person's earlier file as a dead run's scratch.
//
// Before the first rename a record is written beside the first file, under a scratch name
// ending ".together", synced with its folder; it lists every file by its folder, target
// name, scratch name, the new file (device and file number) and whether it replaced one:
//
//   parlora-together 1
//   <count>
//   <folder: "." or its path> <folder dev> <folder ino> <target> <scratch> <dev> <ino> <0|1>
//
// (names %-escaped: every byte outside '!'..'~', and '%', as %XX). The record goes once
// every file is in place: that is the moment the change stands. The sweep settles a
// record whose run is gone before anything else in its folder:
// - the last file holds its new file: the change stood but for the record; it goes, and
//   what the files replaced are scratch files like any other;
// - otherwise every file that holds its new file is put back (exchanged with what it
//   replaced, or, where none stood, its new file removed while the name still names it),
//   last first; the record goes after.
// The record is made for this user alone (0600 in the open that makes it) and obeyed only
// as every kept file is trusted (keptfile.h: TrustKeptFile, no stranger may write it). A record
// not obeyed or that cannot be settled (one others may write, damaged, a folder no longer
// reached, a target someone else changed meanwhile) stays, named to the person by the
// sweep's caller, and the scratch names it lists (all scratch names of its
// folder, when it cannot be read) are kept from the sweep: nothing of a person's is removed
// on a guess. Settling can itself be killed at any step and run again.
// A file put aside outside the record's folder is safe from a sweep there only while it is
// the last file of the change (always so for a pair): changes of more files keep theirs
// beside the first.

#include <set>
#include <string>
#include <vector>

namespace win {

class HeldFolder;

struct TogetherFile {
  const HeldFolder* folder = nullptr;
  std::string target;   // name in folder
  std::string scratch;  // name in folder: the new file, then what it replaced
  bool replaces = false;
};

// The record of one change, written by the constructor; removed by Done, or by the
// destructor once the caller has put every file back.
class TogetherRecord {
 public:
  explicit TogetherRecord(const std::vector<TogetherFile>& files);
  ~TogetherRecord();
  TogetherRecord(const TogetherRecord&) = delete;
  TogetherRecord& operator=(const TogetherRecord&) = delete;

  // 0 once written (and synced), else errno; nothing is left then.
  int Error() const { return m_error; }
  // Every file is in place: the record goes, and the change stands.
  void Done();

 private:
  void Remove();

  const HeldFolder* m_folder = nullptr;
  std::string m_name;
  int m_fd = -1;
  int m_error = 0;
};

// Whether a file name (without its folder) is a record's.
bool IsTogetherRecordName(const std::string& name);

// Settles the record `name` in the folder open as folderFd, whose run is gone, as said
// above; answers the scratch names it lists when it stays (all: "*"), else nothing. why:
// empty once settled, else why it stays, in words for the person.
std::set<std::string> SettleTogetherRecord(int folderFd, const std::string& name, std::string& why);

}  // namespace win

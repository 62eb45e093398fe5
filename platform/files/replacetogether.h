#pragma once
// Whole files put over their targets as one change: either every target holds its new file
// or every target is as it was (content, permissions, name; a new target is gone again).
//
// Each file lies in a folder named by a key that the owner's FolderAt answers with the
// folder held: reached again, and still the folder judged, for each rename and removal
// (platform/files/folderbelow.h), so that a change of many folders holds no descriptor per
// folder, and a folder exchanged meanwhile is acted in by no step.
//
// Each Put renames a staged file over its target in one step and keeps what it replaced
// under a scratch name: where the file system can swap two names, under the staged file's
// own name (the swap leaves no moment without the target); elsewhere the replaced file is
// first moved aside under a scratch name ending ".old" (scratchname.h), which the sweep puts
// back after a kill where the target is missing. Commit lets the replaced files go;
// PutBack, or the destructor when neither was called, puts every target back, last first.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace win {
class HeldFolder;
}  // namespace win

class TReplaceTogether {
 public:
  // Asked before the Nth rename that puts a file in place (counted from 0); an error number
  // makes that rename fail with it as the system's would, 0 lets it go on. For tests.
  using TFault = std::function<int(size_t Nth)>;
  // The folder a key names, held until the next call; nullptr (errno set) when it is no
  // longer the folder it was.
  using TFolderAt = std::function<const win::HeldFolder*(const std::string& Key)>;
  // A file: its folder's key and its name there.
  struct TPlace {
    std::string folder;
    std::string name;
  };

  explicit TReplaceTogether(TFolderAt FolderAt, TFault Fault = nullptr);
  ~TReplaceTogether();
  TReplaceTogether(const TReplaceTogether&) = delete;
  TReplaceTogether& operator=(const TReplaceTogether&) = delete;

  // Renames Staged over Target, both names in Folder (a folder at Target is refused,
  // EISDIR). True: the staged name is this object's from now on. False with errno set:
  // Target and Staged are as they were.
  bool Put(const std::string& Folder, const std::string& Staged, const std::string& Target);
  // Every Put stands; the files they replaced are deleted.
  void Commit();
  // Every Put is undone; answers the targets that could not be put back (each one's earlier
  // file then stays under its scratch name rather than be lost).
  std::vector<TPlace> PutBack();

 private:
  enum class How { kNew, kSwapped, kMovedAside };
  struct Replaced {
    TPlace target;
    std::string kept;  // the earlier file (kSwapped, kMovedAside); kSwapped: also the staged name
    How how;
  };
  TFolderAt folderAt_;
  TFault fault_;
  size_t renames_ = 0;
  std::vector<Replaced> done_;
  bool settled_ = false;
};

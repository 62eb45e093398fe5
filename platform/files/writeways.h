#pragma once
// The ways a whole file's bytes reach their target (wholefile.h), one class each; the kind
// is decided once, from what the walk reached:
// - Replace: a regular file or none: a scratch beside it takes its place by rename (an
//   append that must not write through copies the file's bytes in first);
// - Straight: a device, a pipe, a socket, standard output: written as it stands;
// - StraightThroughScratch: the same, for a writer that needs a file name: a scratch of its
//   own folder, copied into the target at Commit;
// - AppendInPlace: the bytes gathered in memory, written at the file's end at Commit under
//   its lock (filelock.h, appendnote.h).
// Each offers the stream the bytes go to and Commit's steps (wholefile.h, CommitTogether):
// Prepare (complete, and on the disk where a name will take them), Place, then Settle or
// PutBack where Place can be undone (Replace alone). Each step answers 0 or errno; Refused()
// says what this layer's own EPERM refused. Discard gives up, leaving the target as it was.
// Internal to the file layer.

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/files/heldfolder.h"

namespace win {

class WriteWay {
 public:
  virtual ~WriteWay();
  WriteWay(const WriteWay&) = delete;
  WriteWay& operator=(const WriteWay&) = delete;

  // nullptr once closed (prepared, discarded) or when it could not be opened.
  std::FILE* Stream() const { return m_file; }
  // The reason the stream's first failed write failed with, else later, else EIO.
  int StreamError(int later) const;
  const Refusal& Refused() const { return m_refusal; }
  virtual bool IsDirect() const { return false; }
  virtual const std::string& ScratchPath() const;

  virtual int Prepare();
  virtual int Place() = 0;
  // Place done and undoable until Settle or PutBack.
  virtual bool Placed() const { return false; }
  virtual void Settle() {}
  virtual int PutBack() { return ENOTSUP; }
  virtual void Discard();
  // The replacement behind the scratch, for a way that renames one over the target.
  virtual const Replacement* Replacing() const { return nullptr; }

 protected:
  WriteWay() = default;
  // A stream on fd (taken: closed with the stream, or at once when none could be made) whose
  // writes keep the system's reason of a failure the moment it comes. 0 or errno.
  int StartStream(int fd);
  // Flushes, syncs when asked, and closes the stream: 0 or errno.
  int CloseStream(bool sync);

  std::FILE* m_file = nullptr;
  int m_streamFd = -1;
  int m_streamFailure = 0;
  Refusal m_refusal;
};

// A regular file, or none, replaced whole by a scratch beside it.
class ReplaceWay final : public WriteWay {
 public:
  // copyOld: the file's own bytes go first (an append that must not write through).
  // nullptr and error set when none could be made.
  static std::unique_ptr<WriteWay> Open(const HeldFolder& folder, const std::string& suffix,
                                        bool copyOld, int& error, Refusal& refused);
  ~ReplaceWay() override;
  const std::string& ScratchPath() const override { return m_scratch; }
  int Prepare() override;
  int Place() override;
  bool Placed() const override { return m_placed; }
  void Settle() override;
  int PutBack() override;
  void Discard() override;
  const Replacement* Replacing() const override { return &m_replacement; }

 private:
  ReplaceWay(const HeldFolder& folder, const std::string& suffix);

  Replacement m_replacement;
  std::string m_scratch;
  bool m_placed = false;
};

// What no file can take the place of, written as it stands: the object judged (O_PATH),
// or standard output through descriptor 1.
class StraightWay final : public WriteWay {
 public:
  static std::unique_ptr<WriteWay> Open(Descriptor judged, bool standardOutput, int& error);
  bool IsDirect() const override { return true; }
  int Place() override;

 private:
  StraightWay() = default;
};

// The same for a writer that needs a file name: a scratch of its own, beside scratchPath,
// copied into the target at Commit. Also this user's own regular file that no scratch may
// replace keeping its group (one the user is not in): the bytes, complete in the scratch
// first, go into the file where it stands at Commit, as a plain write would put them (over
// its old bytes, or after them for an append), and are synced; a failure then may leave
// it cut short, as a plain write's would.
class StraightThroughScratchWay final : public WriteWay {
 public:
  static std::unique_ptr<WriteWay> Open(Descriptor judged, bool standardOutput,
                                        const std::string& scratchPath, const std::string& suffix,
                                        int& error, Refusal& refused);
  // judged: the regular file (O_PATH) at target.
  static std::unique_ptr<WriteWay> OpenRegular(Descriptor judged, const std::string& target,
                                               const std::string& suffix, bool append, int& error,
                                               Refusal& refused);
  ~StraightThroughScratchWay() override;
  bool IsDirect() const override { return true; }
  const std::string& ScratchPath() const override { return m_scratch; }
  int Prepare() override;
  int Place() override;
  void Discard() override;

 private:
  enum class Into { AsItStands, RegularWhole, RegularAtItsEnd };
  static std::unique_ptr<WriteWay> Open(Descriptor judged, bool standardOutput,
                                        const std::string& scratchPath, const std::string& suffix,
                                        Into into, int& error, Refusal& refused);
  explicit StraightThroughScratchWay(const std::string& scratchPath);

  Into m_into = Into::AsItStands;
  HeldFolder m_folder;  // of the scratch
  Descriptor m_target;  // as judged (O_PATH); none for standard output
  bool m_standardOutput = false;
  Descriptor m_scratchFile;
  std::string m_scratch;
};

// An append where the file stands (or into a file made new where none stood), as said in
// wholefile.h.
class AppendInPlaceWay final : public WriteWay {
 public:
  // judged: the file found at the name, nullptr for none. nullptr with error 0: the file
  // opened is not the one judged, or may not be written through: replace it instead.
  static std::unique_ptr<AppendInPlaceWay> Open(const HeldFolder& folder, const struct stat* judged,
                                                std::chrono::milliseconds lockWait, int& error);
  ~AppendInPlaceWay() override;
  int Prepare() override;
  int Place() override;
  void Discard() override;
  bool LockedByAnother() const;

 private:
  AppendInPlaceWay(const HeldFolder& folder, std::chrono::milliseconds lockWait);
  Descriptor OpenMade(bool& made);

  const HeldFolder& m_folder;
  std::chrono::milliseconds m_lockWait;
  Descriptor m_appendTo;  // the file, O_APPEND; none until Place where no file stood
  char* m_gathered = nullptr;
  std::size_t m_gatheredSize = 0;
};

// Whether an append may go into the file judged where it stands (wholefile.h). fd: the file
// opened, which another member's file in a folder a group shares is judged on; -1 when none is.
bool AppendableInPlace(const HeldFolder& folder, const struct stat& file, int fd = -1);

}  // namespace win

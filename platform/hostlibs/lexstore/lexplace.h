#pragma once
// Where a dictionary may be used, judged once (lexstore.h): its path walked into its folder,
// held, the folder under the caller's control, and its companions the caller's plain files.
// The engine then opens the file through the held folder's descriptor (Path), which no
// renaming of the names on the way can redirect. A reader may also read another user's
// dictionary as it stands, through the file's own descriptor (FindPlaceToRead).

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace win {
class Descriptor;
class HeldFolder;
}  // namespace win

namespace lexstore {

struct Place {
  std::shared_ptr<const win::HeldFolder> folder;  // kept while the file is open
  std::string name;                               // the file's name in it
  std::string path;                               // /proc/self/fd/N/name
  // A file read as it stands (FindPlaceToRead): the file itself held, path /proc/self/fd/N;
  // no folder, and nothing beside the file is opened or made.
  std::shared_ptr<const win::Descriptor> file;
  // With file: the folder that holds its one name (O_PATH) and that name, when found, so that
  // the log its owner keeps beside it is read with it (ownerslog.h); none otherwise.
  std::shared_ptr<const win::Descriptor> fileFolder;
  std::string fileName;
  // With file and no fileFolder: why its owner's log is not read with it (a companion there
  // that is no plain file of the owner's), as LexOwnersChangesUnseen says it; "" otherwise.
  std::string ownersLogNote;
  // Refused because another file stands where the caller's look found one (FindPlaceAt).
  bool replaced = false;
  // The file judged in folder (device and inode): what the engine's open must reach.
  dev_t device = 0;
  ino_t inode = 0;
};

// The place of the existing dictionary file at given (a link at its last name followed):
// LEX_OK, LEX_NOT_FOUND when there is no plain file there, LEX_E_PLACE (cause noted). The
// file is judged as every kept file (keptfile.h): another user's, outside a folder a group
// shares, is refused naming its owner (a reader may then read it as it stands).
int FindPlace(const std::string& given, Place& out);

// As FindPlace for the file name in folder, which the caller's own walk holds already: the
// names above it are not walked again (a link at name is followed from the folder, by the
// walk's rules). shown: the path named in refusals. LEX_E_ARGUMENT for a folder not held or
// a name that is no single name.
// seen: the plain file the caller's look found there; another one there now is refused.
int FindPlaceAt(const std::shared_ptr<const win::HeldFolder>& folder, const std::string& name,
                const std::string& shown, Place& out, const LexFileSeen* seen = nullptr);

// For a reader refused by FindPlace (LEX_E_PLACE): the file at given, as any reader reaches
// it, when it is another user's plain file that its owner lets the caller read (everyone, or
// the file's group with the caller in it). Such a file is read as it stands (nothing made
// or written beside it; its owner's log read where it may be: ownerslog.h), for its owner
// decides what it holds anyway: the system dictionary of another user's build, a dictionary
// a person was given. LEX_OK with out.file set; otherwise LEX_E_PLACE, FindPlace's cause kept (or
// /proc's, when it is missing). A file of the caller or root, or one its owner keeps from others,
// is not read so: a link or folder on the way that another user controls could lead the reader
// there and show the caller's own words as that user's.
int FindPlaceToRead(const std::string& given, Place& out);

// As FindPlaceToRead for the file name in folder (held), named shown; seen as for
// FindPlaceAt.
int FindPlaceToReadAt(const win::HeldFolder& folder, const std::string& name,
                      const std::string& shown, Place& out, const LexFileSeen* seen = nullptr);

// LEX_E_PLACE (cause noted) when the walk into folder refused a link or folder on the way
// that another user could change; LEX_OK otherwise (held, or failed for another cause).
int JudgeWalk(const win::HeldFolder& folder, const std::string& shown);

// LEX_OK when folder is under the caller's control, else LEX_E_PLACE (cause noted). shown:
// the path named to the caller.
int JudgeFolder(const win::HeldFolder& folder, const std::string& shown);

// LEX_OK when nothing stands at name in folder or a plain file of one name does that is the
// caller's or root's and no one else may write (keptfile.h), else LEX_E_PLACE (cause
// noted). shown: the dictionary's path.
int JudgeCompanion(const win::HeldFolder& folder, const std::string& name,
                   const std::string& shown);

// As JudgeCompanion, for a companion the engine has opened (fd, the file it acts on) or, with
// fd -1, for what stands at path (a link the engine would not open).
int JudgeOpenCompanion(int fd, const std::string& path, const std::string& shown);

// LEX_OK when the engine can open files in folder by its Path() (/proc/self/fd/N), else
// LEX_E_PLACE (cause noted: /proc is not mounted, or is not the process file system).
int JudgeReach(const win::HeldFolder& folder, const std::string& shown);
// The group that shares folder with the caller (foldercontrol.h) when folder is not the
// caller's own: a dictionary there is the group's, and what is made there its members'. None
// for any other folder, and for root.
std::optional<gid_t> SharedGroup(const win::HeldFolder& folder);

// LEX_E_PLACE, noting that the dictionary shown was replaced by another file between the
// look that judged it and its open.
int RefuseReplaced(const std::string& shown);

// Keeps text as the answer of LexPlaceRefusal for this thread; LEX_E_PLACE.
int RefusePlace(std::string text);

}  // namespace lexstore

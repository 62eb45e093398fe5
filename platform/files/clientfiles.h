#pragma once
// The file and folder work a privileged server does on names a client gives. Every name
// is reached by one walk on folder descriptors (clientpath.h) and the work is done on the
// descriptor of the folder holding it, so a link placed by anyone but the administrator
// and the trusted user (the client) is never followed, wherever it is on the path: such a
// name is refused, and nothing outside the path is touched.

#include <string_view>

#include "platform/files/actasuser.h"
#include "platform/files/clientrefusal.h"
#include "platform/win/foldertree.h"
#include "platform/win/kernelobject.h"

namespace win {

// Removes the entry at the name: a file, or a link itself (never its target). A folder
// stays, and so does, in a sticky folder, a stranger's name or one the client could not
// remove itself. True when something was removed.
bool DeleteClientFile(std::u16string_view path, UserId trusted);

// Makes the folder and every missing folder above it; true when the folder is there
// afterwards (a trusted link to a folder counts).
bool ForceClientFolders(std::u16string_view path, UserId trusted);

// Removes an empty folder (never a link to one).
bool RemoveClientFolder(std::u16string_view path, UserId trusted);

// Removes the folder and every folder below it while none holds anything but folders, as
// RemoveEmptyFolderTree (foldertree.h) does; the folder itself a link answers false.
bool RemoveClientFolderTree(std::u16string_view path, UserId trusted);

// What a clean-up walk finds at a name.
enum class ClientEntry {
  Missing,   // nothing there (or a folder on the way is missing)
  Folder,    // a folder, not a link
  Other,     // a file, a link, a device ...
  TopLevel,  // a folder directly in "/" (or "/" itself): the system's own layout
  Refused,   // the walk may not go there (someone else's link) or cannot (no rights)
  Kept,      // a folder the caller keeps (see CleanupClientFolderTree)
};
ClientEntry InspectClientEntry(std::u16string_view path, UserId trusted);

// Removes the folder at the name as RemoveClientFolderTree does, unless it is TopLevel or
// `keep` (given its fstat) says so of it (Kept) or of a folder below (which stops the walk
// as a file does): each folder judged is the folder opened, and the very one emptied and
// removed, whatever is renamed meanwhile. What was found there; `removed` tells whether a
// Folder went.
ClientEntry CleanupClientFolderTree(std::u16string_view path, UserId trusted,
                                    const FolderJudge& keep, bool& removed);

// The permission bits a file made for the client takes when the client lets it go: until
// then nobody but its owner may write it, so no one else writes into what the client is
// writing, whatever mode the file it replaced had.
class ModeOnClose {
 public:
  ModeOnClose() = default;
  ModeOnClose(int fd, unsigned mode);
  ~ModeOnClose();
  ModeOnClose(ModeOnClose&&) noexcept = default;
  ModeOnClose& operator=(ModeOnClose&&) noexcept;
  ModeOnClose(const ModeOnClose&) = delete;
  ModeOnClose& operator=(const ModeOnClose&) = delete;

 private:
  OwnedFile file_;
  unsigned mode_ = 0;
};

// An opened file, or why not.
struct ClientFile {
  OwnedFile file;
  int error = 0;
  ClientRefusal refusal = ClientRefusal::None;  // with EACCES: the rule that refused
  ModeOnClose modeOnClose;  // kept with the file, or its stream, until it closes
};

// Creates an empty file for reading and writing in place of whatever file or link is at
// the name: the entry is removed and the file made where nothing is, never written
// through. A file of the administrator's or the client's passes on its owner and
// permission bits; anything else is replaced by a new file, 0644 whatever the umask. Bits
// that let others write come with modeOnClose: the file is its owner's alone until then. In a
// sticky folder a stranger's name (another user's, in whoever's folder) or one the client
// could not remove itself is refused with EACCES. A folder, pipe or device at the name stays
// (EEXIST); so does a name taken again at each try, unless a stranger's stands there at the
// last look (EACCES).
ClientFile CreateClientFile(std::u16string_view path, UserId trusted);

// Opens an existing file: access 0 read, 1 write, 2 read and write. A link at the name is
// followed only under the walk's rule; a folder answers EISDIR. Refused with EACCES: a
// file with a second name for writing, unless the client's user (not the administrator)
// owns it, as that name may be another's doing; a pipe or device, unless the client's
// user owns it under one name, and then it is left non-blocking, so it never holds the
// server.
ClientFile OpenClientFile(std::u16string_view path, int access, UserId trusted);

}  // namespace win

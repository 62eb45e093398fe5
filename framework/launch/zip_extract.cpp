#include "framework/launch/zip_extract.h"

#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "platform/files/folderbelow.h"
#include "platform/files/mademodes.h"
#include "platform/files/scratchname.h"
#include "platform/files/unnamedfile.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/filetimes.h"
#include "platform/win/volumes.h"

namespace {

// Where an item's file goes: the folder between the base and it, held once for the whole
// update (platform/files/folderbelow.h: the base walked by the rules against other users'
// moves, each folder below entered by its name, never through a link, the missing ones
// made), and the file's name there. Every act on the item goes through held paths, so it
// lands in the folders judged whatever is renamed meanwhile.
struct ItemPlace {
  const win::HeldFolder* folder = nullptr;  // held until the tree's next Reach
  std::string key;                          // the folder in the tree (FoldersBelow::ReachAgain)
  WideString name;
  WideString scratch;  // the name of the item's bytes until they are whole
  WideString Held(const WideString& Name) const {
    return Utf8ToWide(folder->Path() + "/" + WideToUtf8(Name));
  }
  WideString Target() const { return Held(name); }
};

// Refuses the item (raises EZipError) with the cause logged.
[[noreturn]] void RefuseItem(const WideString& File, const std::string& Cause) {
  throw EZipError("Archive item path " + WideToAnsi(File) + " refused (" + Cause + ")");
}

// The names of the folders between Base (with a trailing backslash) and File, and File's
// own name (Name).
std::vector<std::string> FolderNames(const WideString& Base, const WideString& File,
                                     std::string& Name) {
  std::vector<std::string> names;
  std::string name;
  for (const char16_t c : File.substr(Base.size())) {
    if (c != u'\\') {
      name += WideToUtf8(std::u16string_view(&c, 1));
    } else if (!name.empty()) {
      names.push_back(std::move(name));
      name.clear();
    }
  }
  Name = std::move(name);
  return names;
}

// The item's folder in Tree (whose base is Base, with a trailing backslash) held, its
// missing folders made. A link among the folders, or a folder another user may change on
// the way, refuses the item (EZipError), its cause logged; a folder that cannot be made
// raises.
ItemPlace PlaceItem(win::FoldersBelow& Tree, const WideString& Base, const WideString& File,
                    const win::ScratchTag& Scratch, TExtractHost& Host) {
  std::string name;
  const std::vector<std::string> names = FolderNames(Base, File, name);
  for (const std::string& folder : names)
    if (folder == "." || folder == "..") RefuseItem(File, "a \".\" or \"..\" on the way");
  int error = 0;
  std::string link;
  const win::HeldFolder* folder = Tree.Reach(names, true, error, &link);
  switch (error) {
    case 0: {
      std::string key;
      for (const std::string& one : names) key += (key.empty() ? "" : "/") + one;
      return ItemPlace{folder, std::move(key), Utf8ToWide(name),
                       Utf8ToWide(Scratch.NameBeside(name, ""))};
    }
    case ELOOP: {
      WideString shown = Base;
      for (const char c : link) shown += c == '/' ? u'\\' : char16_t(c);
      Host.Log("Refused " + WideToAnsi(File) +
               " (a symbolic link on the way: " + WideToAnsi(shown) + ")");
      throw EZipError("Archive item path " + WideToAnsi(File) + " leads through a symbolic link");
    }
    case EPERM:
      Host.Log("Refused " + WideToAnsi(File) + " (" + Tree.Why() + ")");
      RefuseItem(File, Tree.Why());
    default: {
      Host.Log("Cannot create file stream (" + WideToAnsi(SysErrorMessage(error)) + ")");
      throw EOSError(error, SysErrorMessage(error));
    }
  }
}

}  // namespace

// What extractions that died left in File's folder goes once for the folder, by the one sweep
// of scratch files: a dead process's own regular files only (one still running may be writing
// its own; another user's planted there is theirs; a link is never followed).
void TLeftoverTemporaries::RemoveFor(const WideString& File, const win::HeldFolder& Folder) {
  if (folders_.insert(WideExtractFilePath(File)).second)
    win::RemoveStaleScratchFiles(Folder.Path());
}

WideString ItemFileName(const WideString& Folder, const WideString& ItemName) {
  WideString path = Folder;
  for (const char16_t c : ItemName) path.push_back(c == u'/' ? u'\\' : c);
  return path;
}

bool ArchiveIsCurrent(const TZipArchive& Archive, win::FoldersBelow& Tree, const WideString& Folder,
                      TExtractHost& Host) {
  Host.Log("Enumerating archive...");
  for (const TZipItem& item : Archive.Items()) {
    if (item.Name.empty() || item.IsFolder) continue;
    const WideString file = ItemFileName(Folder, item.Name);
    // One look at each item, in its folder held: all of them are looked at whenever the
    // folder is current. Another user's file, or one another user may write, is never
    // current: it may not be what the archive delivered, whatever its size and date.
    std::string name;
    int error = 0;
    const win::HeldFolder* held = Tree.Reach(FolderNames(Folder, file, name), false, error);
    const win::PlainFileLook look =
        held != nullptr ? win::LookAtFile(*held, name) : win::PlainFileLook{};
    if (!look.plain || look.seconds < item.TimeStamp || look.size != item.Size) {
      Host.Log((look.exists ? "Updating " : "Creating ") + WideToAnsi(file) + " ");
      return false;
    }
  }
  return true;
}

bool ArchiveIsCurrent(const TZipArchive& Archive, const WideString& Folder, TExtractHost& Host) {
  win::FoldersBelow tree(win::NativeFileName(Folder), false);
  return ArchiveIsCurrent(Archive, tree, Folder, Host);
}

void ExtractItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
                 TExtractHost& Host) {
  TLeftoverTemporaries leftovers;
  ExtractItem(Archive, Item, BaseDirectory, Host, leftovers);
}

namespace {

// One item's bytes, whole and dated under a temporary name beside its target, until they
// are renamed into place; the temporary goes with the object otherwise. What it keeps of
// the item's folder is its key: a staged item holds no descriptor.
struct StagedItem {
  WideString file;
  std::string folder;
  std::string name;
  std::unique_ptr<win::MadeBelow> temporary;
};

enum class Damaged { Skip, Raise };

// Decompresses the item into Out. A damaged item logs "Error extracting %s" and either
// raises its EZipError or returns false; an abort raises.
bool Decompress(TZipArchive& Archive, const TZipItem& Item, TStream& Out, TExtractHost& Host,
                Damaged IfDamaged) {
  try {
    Archive.Extract(Item, Out, [&Host](int Percent, bool& Abort) {
      Host.ItemProgress(Percent);
      if (Host.AbortRequested()) Abort = true;
    });
  } catch (const EZipError&) {
    Host.Log("Error extracting " + WideToAnsi(Item.Name));
    if (IfDamaged == Damaged::Raise) throw;
    return false;
  }
  return true;
}

[[noreturn]] void DateNotSet(TExtractHost& Host) {
  const int error = errno;
  Host.Log("Cannot set file date (" + WideToAnsi(SysErrorMessage(error)) + ")");
  throw EOSError(error, SysErrorMessage(error));
}

// A file this update made gets its mode whatever the umask let it have, or what its folder's
// default ACL would give it: others may read it, never write it.
void GiveMadeMode(int Handle, TExtractHost& Host) {
  if (const int error = win::SetMadeMode(Handle, win::kMadeFileMode); error != 0) {
    Host.Log("Cannot set file mode (" + WideToAnsi(SysErrorMessage(error)) + ")");
    throw EOSError(error, SysErrorMessage(error));
  }
}

// Decompresses the item into a temporary beside its file. A damaged item logs "Error
// extracting %s", keeps nothing, and either raises its EZipError or returns false; every
// other failure raises as ExtractItem does.
bool StageItem(TZipArchive& Archive, const TZipItem& Item, const WideString& File,
               const ItemPlace& Place, win::FoldersBelow& Tree, TExtractHost& Host,
               Damaged IfDamaged, StagedItem& Staged) {
  const std::string scratch = WideToUtf8(Place.scratch);
  // Left by a run of ours that died; anything else there makes the new one fail.
  win::RemoveOwnLeftover(*Place.folder, scratch);
  // Made with its mode in the open: no moment in which another user may open it to write.
  win::Descriptor made = Place.folder->MakeFile(scratch, win::kMadeFileMode);
  if (!made) {
    const int error = errno;
    // Messages name the temporary as the item's folder shows it.
    const WideString shown = WideExtractFilePath(File) + Place.scratch;
    Host.Log("Cannot create file stream (Cannot create file \"" + WideToAnsi(shown) + "\". " +
             WideToAnsi(SysErrorMessage(error)) + ")");
    throw EFCreateError(u"Cannot create file \"" + shown + u"\". " + SysErrorMessage(error));
  }
  // Ours from here on: whatever stood under the name before is not, and stays.
  auto temporary = std::make_unique<win::MadeBelow>(Tree, Place.key, scratch, made.Get());
  GiveMadeMode(made.Get(), Host);
  THandleStream out(made.Get());
  // A damaged item's temporary goes with the object; the target stays as it was.
  if (!Decompress(Archive, Item, out, Host, IfDamaged)) return false;
  // The file written is the file dated.
  if (!win::SetOpenFileModifiedTime(made.Get(), Item.TimeStamp)) DateNotSet(Host);
  Staged.file = File;
  Staged.folder = Place.key;
  Staged.name = WideToUtf8(Place.name);
  Staged.temporary = std::move(temporary);
  return true;
}

[[noreturn]] void NotReplaced(const WideString& File, int Error, TExtractHost& Host) {
  Host.Log("Cannot replace " + WideToAnsi(File) + " (" + WideToAnsi(SysErrorMessage(Error)) + ")");
  throw EOSError(Error, SysErrorMessage(Error));
}

// The staged item's folder, reached again; raises, naming the item's file, when it is no
// longer the folder judged.
const win::HeldFolder& FolderAgain(win::FoldersBelow& Tree, const StagedItem& Staged,
                                   TExtractHost& Host) {
  int error = 0;
  const win::HeldFolder* folder = Tree.ReachAgain(Staged.folder, error);
  if (folder != nullptr) return *folder;
  if (error == EPERM) {
    Host.Log("Cannot replace " + WideToAnsi(Staged.file) + " (" + Tree.Why() + ")");
    RefuseItem(Staged.file, Tree.Why());
  }
  NotReplaced(Staged.file, error, Host);
}

// Raises when the item's target may not be replaced: a folder, or another user's name in a
// shared (sticky) folder, which the kernel keeps from all but its owners.
void CheckReplaceable(const win::HeldFolder& Folder, const StagedItem& Staged, TExtractHost& Host) {
  const int refused = win::MayReplace(Folder, Staged.name);
  if (refused == EPERM) {
    Host.Log("Cannot replace " + WideToAnsi(Staged.file) +
             " (the name belongs to another user in a shared folder)");
    throw EOSError(EPERM, SysErrorMessage(EPERM));
  }
  if (refused != 0) NotReplaced(Staged.file, refused, Host);
}

void PutInPlace(const win::HeldFolder& Folder, StagedItem& Staged, TExtractHost& Host) {
  CheckReplaceable(Folder, Staged, Host);
  if (const int error = Folder.Rename(Staged.temporary->Name(), Staged.name); error != 0)
    NotReplaced(Staged.file, error, Host);
  Staged.temporary->Keep();
}

// The file as one path: a run of separators is one.
WideString OnePath(const WideString& File) {
  WideString path;
  for (const char16_t c : File)
    if (c != u'\\' || path.empty() || path.back() != u'\\') path.push_back(c);
  return path;
}

enum class Unnamed { Done, Damaged, NotPossible };

// The item through an unnamed file in its folder, named once whole and dated: a new item
// costs the folder one entry instead of a temporary's three changes, and a run that dies
// leaves nothing. An item that replaces a file is named as its temporary first and renamed
// over it, as a named temporary would be. NotPossible (nothing written under any name) when
// the folder's file system cannot make or name unnamed files.
Unnamed ExtractUnnamed(TZipArchive& Archive, const TZipItem& Item, const WideString& File,
                       const ItemPlace& Place, win::FoldersBelow& Tree, TExtractHost& Host) {
  win::UnnamedFile unnamed(Place.Held(u""));
  if (!unnamed.Opened()) return Unnamed::NotPossible;
  GiveMadeMode(unnamed.Handle(), Host);
  THandleStream out(unnamed.Handle());
  if (!Decompress(Archive, Item, out, Host, Damaged::Skip)) return Unnamed::Damaged;
  if (!unnamed.SetModifiedTime(Item.TimeStamp)) DateNotSet(Host);
  if (unnamed.Name(Place.Target())) return Unnamed::Done;
  if (errno != EEXIST) return Unnamed::NotPossible;
  const std::string scratch = WideToUtf8(Place.scratch);
  // Left by a run of ours that died; anything else there stays.
  win::RemoveOwnLeftover(*Place.folder, scratch);
  // Not ours when it cannot be named: whatever holds the name stays.
  if (!unnamed.Name(Place.Held(Place.scratch))) return Unnamed::NotPossible;
  StagedItem staged{File, Place.key, WideToUtf8(Place.name),
                    std::make_unique<win::MadeBelow>(Tree, Place.key, scratch, unnamed.Handle())};
  PutInPlace(*Place.folder, staged, Host);
  return Unnamed::Done;
}

}  // namespace

void ExtractItem(TZipArchive& Archive, const TZipItem& Item, win::FoldersBelow& Tree,
                 const WideString& BaseDirectory, TExtractHost& Host,
                 TLeftoverTemporaries& Leftovers) {
  const WideString file = ItemFileName(BaseDirectory, Item.Name);
  const ItemPlace place = PlaceItem(Tree, BaseDirectory, file, Leftovers.Scratch(), Host);
  Leftovers.RemoveFor(file, *place.folder);
  if (ExtractUnnamed(Archive, Item, file, place, Tree, Host) != Unnamed::NotPossible) return;
  StagedItem staged;
  if (StageItem(Archive, Item, file, place, Tree, Host, Damaged::Skip, staged))
    PutInPlace(*place.folder, staged, Host);
}

void ExtractItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
                 TExtractHost& Host, TLeftoverTemporaries& Leftovers) {
  // A missing base folder is made, and stays.
  win::FoldersBelow tree(win::NativeFileName(BaseDirectory), true);
  try {
    ExtractItem(Archive, Item, tree, BaseDirectory, Host, Leftovers);
  } catch (...) {
    tree.Keep();
    throw;
  }
  tree.Keep();
}

void ExtractAllItems(TZipArchive& Archive, win::FoldersBelow& Tree, const WideString& BaseDirectory,
                     TExtractHost& Host, const TReplaceTogether::TFault& Fault) {
  // The folders this update makes go again unless it succeeds; they go last, after every
  // temporary and every target put back.
  struct Undo {
    win::FoldersBelow& tree;
    const std::size_t mark;
    bool keep = false;
    ~Undo() {
      if (!keep) tree.RemoveMadeSince(mark);
    }
  } undo{Tree, Tree.MadeCount()};
  TLeftoverTemporaries leftovers;
  std::vector<StagedItem> staged;
  std::set<WideString> files;
  for (const TZipItem& item : Archive.Items()) {
    if (item.Name.empty() || item.IsFolder) continue;
    // Staged twice, the second would take the first one's temporary and rename.
    if (!files.insert(OnePath(ItemFileName(BaseDirectory, item.Name))).second) {
      Host.Log("Refused archive item " + WideToAnsi(item.Name) + " (held twice)");
      throw EZipError("Archive item " + WideToAnsi(item.Name) + " refused (held twice)");
    }
    const WideString file = ItemFileName(BaseDirectory, item.Name);
    const ItemPlace place = PlaceItem(Tree, BaseDirectory, file, leftovers.Scratch(), Host);
    leftovers.RemoveFor(file, *place.folder);
    StagedItem one;
    StageItem(Archive, item, file, place, Tree, Host, Damaged::Raise, one);
    staged.push_back(std::move(one));
  }
  // Every target is looked at before the first rename, so that the usual reasons to fail
  // fail while nothing is changed yet.
  for (const StagedItem& one : staged) CheckReplaceable(FolderAgain(Tree, one, Host), one, Host);
  // Each rename acts in its folder reached again: one exchanged meanwhile refuses its item.
  std::string refused;
  TReplaceTogether together(
      [&Tree, &refused](const std::string& Key) {
        int error = 0;
        const win::HeldFolder* folder = Tree.ReachAgain(Key, error);
        if (folder == nullptr && error == EPERM) refused = Tree.Why();
        errno = error;
        return folder;
      },
      Fault);
  std::map<std::pair<std::string, std::string>, WideString> shown;  // folder, name -> the log's
  for (StagedItem& one : staged) {
    shown[{one.folder, one.name}] = one.file;
    refused.clear();
    if (!together.Put(one.folder, one.temporary->Name(), one.name)) {
      const int error = errno;
      const std::string why = refused;
      for (const TReplaceTogether::TPlace& kept : together.PutBack())
        Host.Log("Cannot put back the earlier " + WideToAnsi(shown[{kept.folder, kept.name}]) +
                 " (it is kept beside it)");
      if (!why.empty()) {
        Host.Log("Cannot replace " + WideToAnsi(one.file) + " (" + why + ")");
        RefuseItem(one.file, why);
      }
      NotReplaced(one.file, error, Host);
    }
    one.temporary->Keep();  // the name is the replacement's now
  }
  together.Commit();
  undo.keep = true;
}

void ExtractAllItems(TZipArchive& Archive, const WideString& BaseDirectory, TExtractHost& Host,
                     const TReplaceTogether::TFault& Fault) {
  // A missing base folder is made, and goes again when the update fails.
  win::FoldersBelow tree(win::NativeFileName(BaseDirectory), true);
  ExtractAllItems(Archive, tree, BaseDirectory, Host, Fault);
  tree.Keep();
}

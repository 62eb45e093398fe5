#include "framework/launch/zip_extract.h"

#include <cerrno>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/filelinks.h"
#include "platform/win/filetimes.h"
#include "platform/win/folderbelow.h"
#include "platform/win/process.h"
#include "platform/win/unnamedfile.h"
#include "platform/win/volumes.h"

namespace {

// Where an item's file goes: the folder between Base and it held (platform/win/folderbelow.h:
// Base walked by the rules against other users' moves, each folder below entered by its
// name, never through a link, the missing ones made), and the file's name there. Every act
// on the item goes through held paths, so it lands in the folders judged whatever is
// renamed meanwhile.
struct ItemPlace {
  std::shared_ptr<win::FolderBelow> folder;
  WideString name;
  WideString Held(const WideString& Name) const {
    return Utf8ToWide(folder->HeldPath(WideToUtf8(Name)));
  }
  WideString Target() const { return Held(name); }
};

// The folders an update made, removed again (those still empty, deepest first) unless the
// update kept them: a failed update leaves the folder as it found it.
class FoldersMade {
 public:
  FoldersMade() = default;
  ~FoldersMade() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) WideRemoveDir(Utf8ToWide(*it));
  }
  FoldersMade(const FoldersMade&) = delete;
  FoldersMade& operator=(const FoldersMade&) = delete;
  // The folders the placement made, reached through its held folders (kept alive here).
  void Add(const std::shared_ptr<win::FolderBelow>& Place, const win::FolderBelow::Made& Folders) {
    if (Folders.empty()) return;
    places_.push_back(Place);
    made_.insert(made_.end(), Folders.begin(), Folders.end());
  }
  void Keep() { made_.clear(); }

 private:
  std::vector<std::shared_ptr<win::FolderBelow>> places_;
  std::vector<std::string> made_;
};

// Makes the base folder (with a trailing backslash) when it is missing; the folders made,
// as native paths, highest first.
win::FolderBelow::Made MakeBase(const WideString& Base) {
  win::FolderBelow::Made made;
  const WideString folder = Base.substr(0, Base.size() - 1);
  if (folder.empty() || win::KindOf(folder) != win::PathKind::kMissing) return made;
  for (WideString above = folder; !above.empty() && win::KindOf(above) == win::PathKind::kMissing;
       above = above.substr(
           0, above.find_last_of(u"\\/") == WideString::npos ? 0 : above.find_last_of(u"\\/")))
    made.insert(made.begin(), win::NativeFileName(above));
  WideForceDirectories(folder);
  return made;
}

// Refuses the item (raises EZipError) with the cause logged.
[[noreturn]] void RefuseItem(const WideString& File, const std::string& Cause) {
  throw EZipError("Archive item path " + WideToAnsi(File) + " refused (" + Cause + ")");
}

// The item's folder below Base (with a trailing backslash) held, its missing folders made
// (Made learns them). A link among the folders, or a folder another user may change on the
// way, refuses the item (EZipError), its cause logged; a folder that cannot be made raises.
ItemPlace PlaceItem(const WideString& Base, const WideString& File, TExtractHost& Host,
                    FoldersMade* Made) {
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
  for (const std::string& folder : names)
    if (folder == "." || folder == "..") RefuseItem(File, "a \".\" or \"..\" on the way");
  // A missing base folder is made as the caller names it (the caller's own choice of place);
  // everything below it is made through the held folders.
  win::FolderBelow::Made made = MakeBase(Base);
  auto folder = std::make_shared<win::FolderBelow>(win::NativeFileName(Base), names, &made);
  if (Made != nullptr) Made->Add(folder, made);
  switch (folder->Error()) {
    case 0:
      return ItemPlace{std::move(folder), Utf8ToWide(name)};
    case ELOOP: {
      WideString link = Base;
      for (const char c : folder->LinkOnTheWay()) link += c == '/' ? u'\\' : char16_t(c);
      Host.Log("Refused " + WideToAnsi(File) + " (a symbolic link on the way: " + WideToAnsi(link) +
               ")");
      throw EZipError("Archive item path " + WideToAnsi(File) + " leads through a symbolic link");
    }
    case EPERM:
      Host.Log("Refused " + WideToAnsi(File) +
               " (a link or folder on the way may be changed by another user)");
      RefuseItem(File, "a link or folder on the way may be changed by another user");
    default: {
      const int error = folder->Error();
      Host.Log("Cannot create file stream (" + WideToAnsi(SysErrorMessage(error)) + ")");
      throw EOSError(error, SysErrorMessage(error));
    }
  }
}

// A fresh name beside the target for the item's bytes until they are whole.
WideString TemporaryName(const WideString& File) {
  return File + u".~" + Utf8ToWide(std::to_string(win::CurrentProcessId())) + u".tmp";
}

// A temporary name ("<file name>.~<pid>.tmp"): the file name it belongs to and the pid;
// false when Name is not one.
bool SplitTemporaryName(const WideString& Name, WideString& FileName, int& Pid) {
  const std::u16string_view end = u".tmp";
  if (Name.size() <= end.size() || Name.compare(Name.size() - end.size(), end.size(), end) != 0)
    return false;
  const size_t mark = Name.rfind(u".~", Name.size() - end.size());
  if (mark == WideString::npos || mark == 0) return false;
  const WideString digits = Name.substr(mark + 2, Name.size() - end.size() - mark - 2);
  if (digits.empty() || digits.size() > 9) return false;
  Pid = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return false;
    Pid = Pid * 10 + (c - u'0');
  }
  FileName = Name.substr(0, mark);
  return Pid != 0;
}

// Deletes the temporary file unless it was renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(WideString Name) : name_(std::move(Name)) {}
  ~TemporaryFile() {
    if (!name_.empty()) WideDeleteFile(name_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const WideString& Name() const { return name_; }
  void Keep() { name_.clear(); }

 private:
  WideString name_;
};

}  // namespace

// Removes what extractions of File that died left: its temporary files, plain files of our
// naming whose process is gone (one still running may be writing its own), and only this
// user's own with no other name (another user's planted there is theirs).
void TLeftoverTemporaries::RemoveFor(const WideString& File, const win::FolderBelow& Folder) {
  const WideString folder = WideExtractFilePath(File);
  auto listed = folders_.find(folder);
  if (listed == folders_.end()) {
    Names& names = folders_[folder];
    for (const WideString& name : WideFileNamesIn(Utf8ToWide(Folder.HeldPath("")))) {
      WideString owner;
      int pid = 0;
      if (SplitTemporaryName(name, owner, pid)) names.emplace(owner, name);
    }
    listed = folders_.find(folder);
  }
  const auto [first, last] = listed->second.equal_range(WideExtractFileName(File));
  for (auto it = first; it != last; ++it) {
    WideString owner;
    int pid = 0;
    SplitTemporaryName(it->second, owner, pid);
    if (win::ProcessExists(pid)) continue;
    Folder.RemoveOwnLeftover(WideToUtf8(it->second));
  }
  listed->second.erase(first, last);
}

WideString ItemFileName(const WideString& Folder, const WideString& ItemName) {
  WideString path = Folder;
  for (const char16_t c : ItemName) path.push_back(c == u'/' ? u'\\' : c);
  return path;
}

bool ArchiveIsCurrent(const TZipArchive& Archive, const WideString& Folder, TExtractHost& Host) {
  Host.Log("Enumerating archive...");
  for (const TZipItem& item : Archive.Items()) {
    if (item.Name.empty() || item.IsFolder) continue;
    const WideString file = ItemFileName(Folder, item.Name);
    // One look at each item: all of them are looked at whenever the folder is current.
    win::FileStamp stamp;
    if (!win::GetPlainFileStamp(file, stamp) || stamp.seconds < item.TimeStamp ||
        stamp.size != item.Size) {
      Host.Log((WideFileExists(file) ? "Updating " : "Creating ") + WideToAnsi(file) + " ");
      return false;
    }
  }
  return true;
}

void ExtractItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
                 TExtractHost& Host) {
  TLeftoverTemporaries leftovers;
  ExtractItem(Archive, Item, BaseDirectory, Host, leftovers);
}

namespace {

// One item's bytes, whole and dated under a temporary name beside its target, until they
// are renamed into place; the temporary goes with the object otherwise.
struct StagedItem {
  WideString file;
  ItemPlace place;
  std::unique_ptr<TemporaryFile> temporary;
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

// Decompresses the item into a temporary beside its file. A damaged item logs "Error
// extracting %s", keeps nothing, and either raises its EZipError or returns false; every
// other failure raises as ExtractItem does.
bool StageItem(TZipArchive& Archive, const TZipItem& Item, const WideString& File,
               const ItemPlace& Place, TExtractHost& Host, Damaged IfDamaged, StagedItem& Staged) {
  // Left by a run of ours that died; anything else there makes the new one fail.
  Place.folder->RemoveOwnLeftover(WideToUtf8(TemporaryName(Place.name)));
  const WideString held = Place.Held(TemporaryName(Place.name));
  std::unique_ptr<TFileStream> out;
  try {
    out = std::make_unique<TFileStream>(held, fmCreateNew);
  } catch (const Exception& e) {
    // The message names the temporary as the item's folder shows it.
    AnsiString message = e.MessageAnsi();
    if (const auto at = message.find(WideToAnsi(held)); at != AnsiString::npos)
      message.replace(at, WideToAnsi(held).size(), WideToAnsi(TemporaryName(File)));
    Host.Log("Cannot create file stream (" + message + ")");
    throw;
  }
  // Ours from here on: whatever stood under the name before is not, and stays.
  auto temporary = std::make_unique<TemporaryFile>(held);
  // A damaged item's temporary goes with the object; the target stays as it was.
  if (!Decompress(Archive, Item, *out, Host, IfDamaged)) return false;
  // The file written is the file dated.
  if (!win::SetOpenFileModifiedTime(out->Handle(), Item.TimeStamp)) DateNotSet(Host);
  out.reset();
  Staged.file = File;
  Staged.place = Place;
  Staged.temporary = std::move(temporary);
  return true;
}

[[noreturn]] void NotReplaced(const WideString& File, int Error, TExtractHost& Host) {
  Host.Log("Cannot replace " + WideToAnsi(File) + " (" + WideToAnsi(SysErrorMessage(Error)) + ")");
  throw EOSError(Error, SysErrorMessage(Error));
}

// Raises when the item's target may not be replaced: a folder, or another user's name in a
// shared (sticky) folder, which the kernel keeps from all but its owners.
void CheckReplaceable(const StagedItem& Staged, TExtractHost& Host) {
  const int refused = Staged.place.folder->MayReplace(WideToUtf8(Staged.place.name));
  if (refused == EPERM) {
    Host.Log("Cannot replace " + WideToAnsi(Staged.file) +
             " (the name belongs to another user in a shared folder)");
    throw EOSError(EPERM, SysErrorMessage(EPERM));
  }
  if (refused != 0) NotReplaced(Staged.file, refused, Host);
}

void PutInPlace(StagedItem& Staged, TExtractHost& Host) {
  CheckReplaceable(Staged, Host);
  if (!WideRenameReplacing(Staged.temporary->Name(), Staged.place.Target()))
    NotReplaced(Staged.file, errno, Host);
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
                       const ItemPlace& Place, TExtractHost& Host) {
  win::UnnamedFile unnamed(Place.Held(u""));
  if (!unnamed.Opened()) return Unnamed::NotPossible;
  THandleStream out(unnamed.Handle());
  if (!Decompress(Archive, Item, out, Host, Damaged::Skip)) return Unnamed::Damaged;
  if (!unnamed.SetModifiedTime(Item.TimeStamp)) DateNotSet(Host);
  if (unnamed.Name(Place.Target())) return Unnamed::Done;
  if (errno != EEXIST) return Unnamed::NotPossible;
  StagedItem staged{File, Place,
                    std::make_unique<TemporaryFile>(Place.Held(TemporaryName(Place.name)))};
  // Left by a run of ours that died; anything else there stays.
  Place.folder->RemoveOwnLeftover(WideToUtf8(TemporaryName(Place.name)));
  if (!unnamed.Name(staged.temporary->Name())) {
    staged.temporary->Keep();  // not ours: whatever holds the name stays
    return Unnamed::NotPossible;
  }
  PutInPlace(staged, Host);
  return Unnamed::Done;
}

}  // namespace

void ExtractItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
                 TExtractHost& Host, TLeftoverTemporaries& Leftovers) {
  const WideString file = ItemFileName(BaseDirectory, Item.Name);
  const ItemPlace place = PlaceItem(BaseDirectory, file, Host, nullptr);
  Leftovers.RemoveFor(file, *place.folder);
  if (ExtractUnnamed(Archive, Item, file, place, Host) != Unnamed::NotPossible) return;
  StagedItem staged;
  if (StageItem(Archive, Item, file, place, Host, Damaged::Skip, staged)) PutInPlace(staged, Host);
}

void ExtractAllItems(TZipArchive& Archive, const WideString& BaseDirectory, TExtractHost& Host,
                     const TReplaceTogether::TFault& Fault) {
  TLeftoverTemporaries leftovers;
  FoldersMade made;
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
    const ItemPlace place = PlaceItem(BaseDirectory, file, Host, &made);
    leftovers.RemoveFor(file, *place.folder);
    StagedItem one;
    StageItem(Archive, item, file, place, Host, Damaged::Raise, one);
    staged.push_back(std::move(one));
  }
  // Every target is looked at before the first rename, so that the usual reasons to fail
  // fail while nothing is changed yet.
  for (const StagedItem& one : staged) CheckReplaceable(one, Host);
  TReplaceTogether together(Fault);
  std::map<WideString, WideString> shown;  // a held target -> the path the log shows
  for (StagedItem& one : staged) {
    shown[one.place.Target()] = one.file;
    if (!together.Put(one.temporary->Name(), one.place.Target())) {
      const int error = errno;
      for (const WideString& kept : together.PutBack())
        Host.Log("Cannot put back the earlier " + WideToAnsi(shown[kept]) +
                 " (it is kept beside it)");
      NotReplaced(one.file, error, Host);
    }
    one.temporary->Keep();  // the name is the replacement's now
  }
  together.Commit();
  made.Keep();
}

#include "framework/launch/zip_extract.h"

#include <cerrno>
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
#include "platform/win/process.h"
#include "platform/win/unnamedfile.h"

namespace {

// The folders between Base and the item's file: the first symbolic link among them (empty
// when none), and whether there are such folders and all are there as folders (an item
// beside Base has none: Base itself is not looked at here).
struct FoldersBelow {
  WideString link;
  bool allThere = false;
};

FoldersBelow LookBelow(const WideString& Base, const WideString& File) {
  FoldersBelow found;
  found.allThere = File.find(u'\\', Base.size()) != WideString::npos;
  for (size_t at = File.find(u'\\', Base.size()); at != WideString::npos;
       at = File.find(u'\\', at + 1)) {
    const WideString folder = File.substr(0, at);
    const win::PathKind kind = win::KindOf(folder);
    if (kind == win::PathKind::kLink) {
      found.link = folder;
      return found;
    }
    if (kind != win::PathKind::kFolder) found.allThere = false;
  }
  return found;
}

// Answers whether all the folders are there.
bool RefuseLinks(const WideString& Base, const WideString& File, TExtractHost& Host) {
  const FoldersBelow below = LookBelow(Base, File);
  if (below.link.empty()) return below.allThere;
  Host.Log("Refused " + WideToAnsi(File) +
           " (a symbolic link on the way: " + WideToAnsi(below.link) + ")");
  throw EZipError("Archive item path " + WideToAnsi(File) + " leads through a symbolic link");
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
// naming whose process is gone (one still running may be writing its own).
void TLeftoverTemporaries::RemoveFor(const WideString& File) {
  const WideString folder = WideExtractFilePath(File);
  auto listed = folders_.find(folder);
  if (listed == folders_.end()) {
    Names& names = folders_[folder];
    for (const WideString& name : WideFileNamesIn(folder)) {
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
    const WideString path = folder + it->second;
    if (!win::IsSymbolicLink(path)) WideDeleteFile(path);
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
  std::unique_ptr<TemporaryFile> temporary;
};

enum class Damaged { Skip, Raise };

// The folders an update made, removed again (those still empty, deepest first) unless the
// update kept them: a failed update leaves the folder as it found it.
class FoldersMade {
 public:
  FoldersMade() = default;
  ~FoldersMade() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) WideRemoveDir(*it);
  }
  FoldersMade(const FoldersMade&) = delete;
  FoldersMade& operator=(const FoldersMade&) = delete;
  void Add(WideString Folder) { made_.push_back(std::move(Folder)); }
  void Keep() { made_.clear(); }

 private:
  std::vector<WideString> made_;
};

// Items in subfolders get their folders (inside the base directory: names are checked);
// one look at each folder tells whether any is to be made, as most often none is. Made,
// when given, learns the folders that were missing (the base directory's own included).
void PrepareFolders(const WideString& BaseDirectory, const WideString& File, TExtractHost& Host,
                    FoldersMade* Made) {
  if (RefuseLinks(BaseDirectory, File, Host)) return;
  std::vector<WideString> missing;
  if (Made != nullptr) {
    for (size_t at = File.find(u'\\', BaseDirectory.empty() ? 0 : BaseDirectory.size() - 1);
         at != WideString::npos; at = File.find(u'\\', at + 1)) {
      WideString folder = File.substr(0, at);
      if (!folder.empty() && win::KindOf(folder) == win::PathKind::kMissing)
        missing.push_back(std::move(folder));
    }
  }
  WideForceDirectories(WideExtractFilePath(File));
  for (WideString& folder : missing) Made->Add(std::move(folder));
  RefuseLinks(BaseDirectory, File, Host);  // nothing slipped in while they were made
}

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
bool StageItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
               TExtractHost& Host, TLeftoverTemporaries& Leftovers, Damaged IfDamaged,
               StagedItem& Staged, FoldersMade* Made = nullptr) {
  const WideString file = ItemFileName(BaseDirectory, Item.Name);
  PrepareFolders(BaseDirectory, file, Host, Made);
  Leftovers.RemoveFor(file);
  auto temporary = std::make_unique<TemporaryFile>(TemporaryName(file));
  WideDeleteFile(temporary->Name());  // left by a run that died; a link is removed, not followed
  std::unique_ptr<TFileStream> out;
  try {
    out = std::make_unique<TFileStream>(temporary->Name(), fmCreateNew);
  } catch (const Exception& e) {
    Host.Log("Cannot create file stream (" + e.MessageAnsi() + ")");
    throw;
  }
  // A damaged item's temporary goes with the object; the target stays as it was.
  if (!Decompress(Archive, Item, *out, Host, IfDamaged)) return false;
  out.reset();
  if (!win::SetFileModifiedTime(temporary->Name(), Item.TimeStamp)) DateNotSet(Host);
  Staged.file = file;
  Staged.temporary = std::move(temporary);
  return true;
}

[[noreturn]] void NotReplaced(const WideString& File, int Error, TExtractHost& Host) {
  Host.Log("Cannot replace " + WideToAnsi(File) + " (" + WideToAnsi(SysErrorMessage(Error)) + ")");
  throw EOSError(Error, SysErrorMessage(Error));
}

void PutInPlace(StagedItem& Staged, TExtractHost& Host) {
  if (!WideRenameReplacing(Staged.temporary->Name(), Staged.file))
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
                       TExtractHost& Host) {
  win::UnnamedFile unnamed(WideExtractFilePath(File));
  if (!unnamed.Opened()) return Unnamed::NotPossible;
  THandleStream out(unnamed.Handle());
  if (!Decompress(Archive, Item, out, Host, Damaged::Skip)) return Unnamed::Damaged;
  if (!unnamed.SetModifiedTime(Item.TimeStamp)) DateNotSet(Host);
  if (unnamed.Name(File)) return Unnamed::Done;
  if (errno != EEXIST) return Unnamed::NotPossible;
  StagedItem staged{File, std::make_unique<TemporaryFile>(TemporaryName(File))};
  WideDeleteFile(staged.temporary->Name());  // left by a run that died; a link is removed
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
  PrepareFolders(BaseDirectory, file, Host, nullptr);
  Leftovers.RemoveFor(file);
  if (ExtractUnnamed(Archive, Item, file, Host) != Unnamed::NotPossible) return;
  StagedItem staged;
  if (StageItem(Archive, Item, BaseDirectory, Host, Leftovers, Damaged::Skip, staged))
    PutInPlace(staged, Host);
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
    StagedItem one;
    StageItem(Archive, item, BaseDirectory, Host, leftovers, Damaged::Raise, one, &made);
    staged.push_back(std::move(one));
  }
  // Every target is looked at before the first rename, so that the usual reason to fail
  // fails while nothing is changed yet.
  for (const StagedItem& one : staged) {
    if (win::KindOf(one.file) == win::PathKind::kFolder) NotReplaced(one.file, EISDIR, Host);
  }
  TReplaceTogether together(Fault);
  for (StagedItem& one : staged) {
    if (!together.Put(one.temporary->Name(), one.file)) {
      const int error = errno;
      for (const WideString& kept : together.PutBack())
        Host.Log("Cannot put back the earlier " + WideToAnsi(kept) + " (it is kept beside it)");
      NotReplaced(one.file, error, Host);
    }
    one.temporary->Keep();  // the name is the replacement's now
  }
  together.Commit();
  made.Keep();
}

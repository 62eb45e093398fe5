#include "framework/launch/zip_extract.h"

#include <cerrno>
#include <memory>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/filelinks.h"
#include "platform/win/filetimes.h"
#include "platform/win/process.h"

namespace {

// The folders between Base and the item's file, each a symbolic link or not yet there:
// the first link found, or an empty text.
WideString LinkBelow(const WideString& Base, const WideString& File) {
  for (size_t at = File.find(u'\\', Base.size()); at != WideString::npos;
       at = File.find(u'\\', at + 1)) {
    const WideString folder = File.substr(0, at);
    if (win::IsSymbolicLink(folder)) return folder;
  }
  return WideString();
}

void RefuseLinks(const WideString& Base, const WideString& File, TExtractHost& Host) {
  const WideString link = LinkBelow(Base, File);
  if (link.empty()) return;
  Host.Log("Refused " + WideToAnsi(File) + " (a symbolic link on the way: " + WideToAnsi(link) +
           ")");
  throw EZipError("Archive item path " + WideToAnsi(File) + " leads through a symbolic link");
}

// A fresh name beside the target for the item's bytes until they are whole.
WideString TemporaryName(const WideString& File) {
  return File + u".~" + Utf8ToWide(std::to_string(win::CurrentProcessId())) + u".tmp";
}

// The process id in a temporary name of File's ("<name>.~<pid>.tmp"), 0 when Name is not one.
int TemporaryOwner(const WideString& FileName, const WideString& Name) {
  const WideString start = FileName + u".~";
  const std::u16string_view end = u".tmp";
  if (Name.size() <= start.size() + end.size() || Name.compare(0, start.size(), start) != 0 ||
      Name.compare(Name.size() - end.size(), end.size(), end) != 0)
    return 0;
  const WideString digits = Name.substr(start.size(), Name.size() - start.size() - end.size());
  if (digits.size() > 9) return 0;
  int pid = 0;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return 0;
    pid = pid * 10 + (c - u'0');
  }
  return pid;
}

// Removes what an extraction of File that died left: its temporary files, plain files of
// our naming whose process is gone (one still running may be writing its own).
void RemoveLeftTemporaries(const WideString& File) {
  const WideString folder = WideExtractFilePath(File);
  const WideString fileName = WideExtractFileName(File);
  for (const WideString& name : WideFileNamesIn(folder)) {
    const int owner = TemporaryOwner(fileName, name);
    if (owner == 0 || win::ProcessExists(owner)) continue;
    const WideString path = folder + name;
    if (!win::IsSymbolicLink(path)) WideDeleteFile(path);
  }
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
    const bool exists = WideFileExists(file);
    int64_t modified = 0;
    const bool current = exists && win::GetFileModifiedTime(file, modified) &&
                         modified >= item.TimeStamp && WideFileSize(file) == item.Size;
    if (!current) {
      Host.Log((exists ? "Updating " : "Creating ") + WideToAnsi(file) + " ");
      return false;
    }
  }
  return true;
}

void ExtractItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
                 TExtractHost& Host) {
  const WideString file = ItemFileName(BaseDirectory, Item.Name);
  RefuseLinks(BaseDirectory, file, Host);
  // Items in subfolders get their folders (inside the base directory: names are checked).
  WideForceDirectories(WideExtractFilePath(file));
  RefuseLinks(BaseDirectory, file, Host);  // nothing slipped in while they were made

  RemoveLeftTemporaries(file);
  TemporaryFile temporary(TemporaryName(file));
  WideDeleteFile(temporary.Name());  // left by a run that died; a link is removed, not followed
  std::unique_ptr<TFileStream> out;
  try {
    out = std::make_unique<TFileStream>(temporary.Name(), fmCreateNew);
  } catch (const Exception& e) {
    Host.Log("Cannot create file stream (" + e.MessageAnsi() + ")");
    throw;
  }
  try {
    Archive.Extract(Item, *out, [&Host](int Percent, bool& Abort) {
      Host.ItemProgress(Percent);
      if (Host.AbortRequested()) Abort = true;
    });
  } catch (const EZipError&) {
    Host.Log("Error extracting " + WideToAnsi(Item.Name));
    return;  // the temporary file goes; the target stays as it was
  }
  out.reset();
  if (!win::SetFileModifiedTime(temporary.Name(), Item.TimeStamp)) {
    const int error = errno;
    Host.Log("Cannot set file date (" + WideToAnsi(SysErrorMessage(error)) + ")");
    throw EOSError(error, SysErrorMessage(error));
  }
  if (!WideRenameReplacing(temporary.Name(), file)) {
    const int error = errno;
    Host.Log("Cannot replace " + WideToAnsi(file) + " (" + WideToAnsi(SysErrorMessage(error)) +
             ")");
    throw EOSError(error, SysErrorMessage(error));
  }
  temporary.Keep();
}

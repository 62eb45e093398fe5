#pragma once
// Bringing a target folder up to date from a ZIP archive (zip_archive.h): whether the
// folder's copy is current, and the extraction of one item.
//
// An item is current when its file exists below the folder, is not older than the item's
// time stamp and has the item's uncompressed size. Extraction never damages what is there:
// an item is decompressed into a new temporary file beside its target and renamed over the
// target only once it is whole and dated, so a damaged or aborted update leaves the
// working copy as it was. One item alone (ExtractItem) is written into a file without a
// name where the file system allows (platform/files/unnamedfile.h), which a new item's name is
// given once it is whole and dated, and an existing item's temporary name before the rename;
// a run that dies leaves nothing of it. Nothing is written through a symbolic link: the
// temporary file is created new (a link under its name fails), neither naming nor the
// rename follows a link that holds the name, and a link among the folders between the
// target folder and the item refuses the item. The target folder is walked once by the rules
// against other users' moves (platform/files/folderbelow.h): a link on its way that another
// user may change, or a folder that another user controls (the target, one above it or one
// below it), refuses the item; every folder is held while its item is looked at or written,
// and reached again for the renames that put the items in place only while it is still the
// folder judged (by device and number: one moved or exchanged meanwhile, for another folder
// or a link, refuses the update), so what another process renames meanwhile never leads a
// look or a write elsewhere, and an update of many folders holds a few descriptors, not one
// per folder. Messages name files as the archive and the target folder given name them. Another
// user's name at a target in a shared (sticky) folder is left, and the update refused; another
// user's file there, or one another user may write (by its mode or an ACL), is never current. What
// an update makes is made with explicit modes (folders 0755, files 0644:
// platform/files/mademodes.h), which the umask may narrow, never widen.

#include <functional>
#include <set>

#include "framework/launch/zip_archive.h"
#include "platform/files/replacetogether.h"
#include "platform/files/scratchname.h"
#include "platform/rtl/types.h"

namespace win {
class FoldersBelow;
class HeldFolder;
}  // namespace win

// What the extraction reports to its owner (the launch control).
class TExtractHost {
 public:
  virtual ~TExtractHost() = default;
  virtual void Log(const AnsiString& Line) = 0;
  virtual void ItemProgress(int Percent) = 0;
  virtual bool AbortRequested() = 0;
};

// One update's scratch files: their names (platform/files/scratchname.h, the same for an item
// on each call in this run) and the sweep of those that extractions which died left below a
// target folder. Each folder is swept once, when its first item is extracted, so that an
// update of many items in one folder does not list it again for every item.
class TLeftoverTemporaries {
 public:
  // Removes the stale scratch files of File's folder held (Folder), once for the folder: a
  // dead process's own regular files only (never a link, nor another user's file).
  void RemoveFor(const WideString& File, const win::HeldFolder& Folder);
  const win::ScratchTag& Scratch() const { return scratch_; }

 private:
  win::ScratchTag scratch_;
  std::set<WideString> folders_;
};

// The local file of an item: Folder (with a trailing backslash) and the item's name.
WideString ItemFileName(const WideString& Folder, const WideString& ItemName);

// Logs "Enumerating archive..." and, at the first item that is not current, "Updating %s "
// or "Creating %s " (the local path); true when every item is current. Each item is looked
// at in its folder of Tree (whose base Folder names); the second form walks Folder itself.
bool ArchiveIsCurrent(const TZipArchive& Archive, win::FoldersBelow& Tree, const WideString& Folder,
                      TExtractHost& Host);
bool ArchiveIsCurrent(const TZipArchive& Archive, const WideString& Folder, TExtractHost& Host);

// Extracts one item below BaseDirectory (with a trailing backslash). A damaged item logs
// "Error extracting %s" and leaves the target as it was; a file that cannot be created logs
// "Cannot create file stream (%s)", a date that cannot be set "Cannot set file date (%s)";
// both raise, as does an abort (EAbort) or a refused path (EZipError). The forms with a
// WideString base walk it themselves (a missing base is made, and stays); the form with a
// Tree acts in its folders (whose base BaseDirectory names), as an update of many items does.
void ExtractItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
                 TExtractHost& Host);
// The same within one update: Leftovers lives as long as the update.
void ExtractItem(TZipArchive& Archive, const TZipItem& Item, const WideString& BaseDirectory,
                 TExtractHost& Host, TLeftoverTemporaries& Leftovers);
void ExtractItem(TZipArchive& Archive, const TZipItem& Item, win::FoldersBelow& Tree,
                 const WideString& BaseDirectory, TExtractHost& Host,
                 TLeftoverTemporaries& Leftovers);
// Extracts every file item below BaseDirectory as one update: each item into its temporary
// file first, and only when all are whole and dated, and no target is a folder, are they
// renamed into place together (platform/files/replacetogether.h). A damaged item logs "Error
// extracting %s" and raises its EZipError; an item whose file another item names too logs "Refused
// archive item %s (held twice)" and raises EZipError; a target that cannot be replaced logs
// "Cannot replace %s (%s)" and raises. Every failure leaves the folder as it was: each
// target as before, the folders the update made gone again (a missing base among them).
// Fault is the tests' way to fail a rename.
void ExtractAllItems(TZipArchive& Archive, const WideString& BaseDirectory, TExtractHost& Host,
                     const TReplaceTogether::TFault& Fault = nullptr);
void ExtractAllItems(TZipArchive& Archive, win::FoldersBelow& Tree, const WideString& BaseDirectory,
                     TExtractHost& Host, const TReplaceTogether::TFault& Fault = nullptr);

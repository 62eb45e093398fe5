#pragma once
// A ZIP archive read over one of our streams (a local file, an archive item, a remote
// file), through libzip: the item list with names, sizes and time stamps, and the
// decompression of one item into a stream with progress and abort.
//
// Item names come as wide texts with "/" between folders, as stored. SafeItemName decides
// whether a name may be written below a target folder: absolute names ("/x", "\x", "C:x"),
// names with a ".." part and symbolic links are refused (they would write outside it), as
// are files named "." (or with a "." part), names holding a NUL, and names of the form of
// the extraction's own temporary files ("<name>.~<digits>.tmp": one would be taken for a
// leftover and removed). SafeItemSet refuses an archive that holds one file twice, by
// the same name or one that becomes the same path ("data/a.txt", "data\a.txt",
// "data//a.txt"): they would be unpacked over each other.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/types.h"

class TStream;

class EZipError : public Exception {
 public:
  using Exception::Exception;
};

struct TZipItem {
  WideString Name;
  int64_t Size = 0;         // uncompressed
  int64_t TimeStamp = 0;    // seconds since 1970, as libzip reads the item's DOS date and time
  bool IsFolder = false;    // the name ends in "/" or "\"
  bool IsLink = false;      // stored as a symbolic link
  bool NameHasNul = false;  // the stored name holds a NUL (Name shows it as a space)
  uint64_t Index = 0;
};

// Percent of the item done; set Abort to stop the extraction (it raises EAbort).
using TZipProgress = std::function<void(int Percent, bool& Abort)>;

class TZipArchive {
 public:
  // Loads the directory; EZipError "Cannot open archive <Name> (<reason>)!" when the
  // stream holds no readable ZIP archive. The stream must outlive the archive.
  TZipArchive(TStream& Source, const WideString& Name);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  const std::vector<TZipItem>& Items() const { return items_; }
  // Decompresses the item into Target; EZipError on a damaged item (one whose bytes are
  // not its stated size included: no more than that size is written), EAbort on abort.
  void Extract(const TZipItem& Item, TStream& Target, const TZipProgress& Progress);

 private:
  struct Source;
  std::unique_ptr<Source> source_;
  void* zip_ = nullptr;
  WideString name_;
  std::vector<TZipItem> items_;
};

// Whether Name stays inside the folder it is unpacked into; Why says what is wrong.
bool SafeItemName(const TZipItem& Item, AnsiString& Why);
// Whether the items can be unpacked side by side; else Bad is the second item of a file
// held twice, and Why says so.
bool SafeItemSet(const std::vector<TZipItem>& Items, const TZipItem*& Bad, AnsiString& Why);

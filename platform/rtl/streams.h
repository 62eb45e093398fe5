#pragma once
// The stream family. Positions and sizes are 64-bit; a single Read or Write moves at most
// 2^31-1 bytes and returns how many it moved, so a short read (end of data) is seen in the
// result. ReadBuffer and WriteBuffer insist on the whole count (EReadError "Stream read
// error", EWriteError "Stream write error"). Seeking past the end is allowed; reading there
// gives 0 bytes.

#include <cstdint>

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

enum TSeekOrigin : uint16_t { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream : public TObject {
 public:
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t NewSize);  // base: EStreamError (not supported)

  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source's position; Count 0 copies all of Source from its
  // beginning. Returns the bytes copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);
};

// A stream over an open POSIX descriptor that it does not close.
class THandleStream : public TStream {
 public:
  explicit THandleStream(int AHandle) : handle_(AHandle) {}
  int Handle() const { return handle_; }

  // Reads until Count bytes or the end; an OS failure raises EReadError with its text.
  int32_t Read(void* Buffer, int32_t Count) override;
  // An OS failure before any byte is written raises EWriteError with its text.
  int32_t Write(const void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  // A plain file's size in one query that leaves the position alone; other descriptors
  // (a pipe, a device) as the base class finds it.
  int64_t Size() override;
  void SetSize(int64_t NewSize) override;
  // Reads at Position without using or moving the stream's position, so that readers
  // sharing one handle never disturb each other. Reads until Count bytes or the end; an OS
  // failure before any byte raises EReadError "Stream read error: <text>", a later one
  // ends the read short.
  int32_t ReadAt(int64_t Position, void* Buffer, int32_t Count);

 protected:
  int handle_;
};

// File modes: one of the creating modes, or an access value combined with a sharing value.
constexpr uint16_t fmCreate = 0xFFFF;
// Creates a file that does not exist yet; any name that exists, a symbolic link included,
// fails (EEXIST), so the write can never land where a link points.
constexpr uint16_t fmCreateNew = 0xFFFE;
// Creates or empties a file that only its user may read and write, never through a
// symbolic link; an existing file that is not a plain file of this user with one name is
// refused (a file someone else placed under the name is not written to).
constexpr uint16_t fmCreatePrivate = 0xFFFD;
constexpr bool IsCreateMode(uint16_t mode) { return mode >= fmCreatePrivate; }
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;
// Added to a read mode: what is read is not worth keeping in the system's file cache (the
// reader keeps its own pages); the file's cached pages are dropped when the stream closes.
constexpr uint16_t fmNoReuse = 0x0100;

// A file opened by wide name (the platform maps it to a native path, see
// platform/win/filenames.h). fmCreate creates or empties the file for reading and writing
// (fmCreateNew and fmCreatePrivate as above); a file made is made 0644 (fmCreatePrivate 0600),
// which the umask may only narrow; otherwise the file must exist. Sharing values are
// accepted but not enforced; fmNoReuse is a hint the system may ignore. Failures: EFCreateError
// 'Cannot create file "%s". %s', EFOpenError 'Cannot open file
// "%s". %s' with the system's text.
// A descriptor opened elsewhere, for a TFileStream to take over.
struct TOpenedHandle {
  int Handle;
};

class TFileStream : public THandleStream {
 public:
  TFileStream(const WideString& FileName, uint16_t Mode);
  // Takes over an open descriptor (closed with the stream); FileName names it in messages.
  TFileStream(const WideString& FileName, TOpenedHandle Opened);
  ~TFileStream() override;
  const WideString& FileName() const { return fileName_; }

 private:
  WideString fileName_;
  bool noReuse_ = false;
};

// A stream over a block of memory owned by the stream.
class TCustomMemoryStream : public TStream {
 public:
  int32_t Read(void* Buffer, int32_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t Size() override { return size_; }
  void* Memory() const { return memory_; }
  void SaveToStream(TStream& Stream);
  void SaveToFile(const WideString& FileName);

 protected:
  void SetPointer(void* Ptr, int64_t Size);

  void* memory_ = nullptr;
  int64_t size_ = 0;
  int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
 public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  int32_t Write(const void* Buffer, int32_t Count) override;
  // Bytes it adds read as zeros.
  void SetSize(int64_t NewSize) override;
  // SetSize for a caller that writes every byte it adds right after: those bytes are left
  // as the memory holds them instead of being zeroed first.
  void SetSizeForOverwrite(int64_t NewSize);
  void Clear();
  int64_t Capacity() const { return capacity_; }
  void SetCapacity(int64_t NewCapacity);
  void LoadFromStream(TStream& Stream);  // replaces the contents by all of Stream
  void LoadFromFile(const WideString& FileName);

 protected:
  // Reallocates the block for a new capacity, which it may round up (default: to a
  // multiple of 8192 unless it equals the size). Returns the block; 0 frees it.
  // A failed allocation raises EStreamError "Out of memory while expanding memory stream".
  virtual void* Realloc(int64_t& NewCapacity);

 private:
  int64_t capacity_ = 0;
};

// A memory stream over a string's bytes, for small tests and conversions.
class TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(const std::string& Data = std::string());
  std::string DataString() const;
};

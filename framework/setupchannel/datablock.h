#pragma once
// One message of the setup channel, request or reply:
//
//   offset 0  dword  signature: bits 8-15 $DA (request) or $DB (reply), bits 0-7 the action
//   offset 4  dword  payload size n (signed)
//   offset 8  n      payload: encoded values one after another, no padding, no count
//
// The whole block must fit the channel's mapping, so n is at most 1,048,568.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/automation/comobject.h"
#include "platform/rtl/streams.h"

inline constexpr IID IID_IDataBlock{
    0xCA6564C2, 0x4683, 0x11D1, {0x88, 0xD4, 0x00, 0xA0, 0x24, 0x8E, 0x50, 0x91}};

inline constexpr int32_t kDataBlockHeaderSize = 8;
inline constexpr int32_t kChannelMappingSize = 0x100000;
inline constexpr int32_t kMaxPayloadSize = kChannelMappingSize - kDataBlockHeaderSize;

inline constexpr uint32_t kSignatureCall = 0xDA00;
inline constexpr uint32_t kSignatureResult = 0xDB00;
inline constexpr uint32_t kSignatureKindMask = 0xFF00;
inline constexpr uint32_t kActionMask = 0xFF;

struct IDataBlock : IUnknown {
  virtual int32_t HeaderSize() = 0;
  // Stores the payload size into bytes 4-7 and returns the address of byte 0.
  virtual void* Buffer() = 0;
  virtual int32_t PayloadSize() = 0;
  virtual void SetPayloadSize(int32_t size) = 0;
  // Stores the payload size, positions the stream at 0 and returns it.
  virtual TStream* AsStream() = 0;
  virtual uint32_t ReadSignature() = 0;
  virtual void WriteSignature(uint32_t signature) = 0;
  // Empties the payload and resets both positions; the signature stays.
  virtual void Clear() = 0;
  virtual int32_t Write(const void* buffer, int32_t count) = 0;
  // Up to count bytes; returns how many it took.
  virtual int32_t Read(void* buffer, int32_t count) = 0;
  virtual void KeepStream() = 0;
  // Fills the block from raw bytes; raises "Invalid data packet (...)" for bytes that are
  // not a block. Returns the size field found in the data.
  virtual int32_t LoadFrom(const void* data, int32_t length, bool checkLength) = 0;
  virtual void CheckSize() = 0;
  // The payload bytes not yet read: what a reader checks every count against.
  virtual int32_t ReadRemaining() = 0;
  // SetPayloadSize for a copy that fills the whole payload right after; returns the
  // payload's address. The bytes are not zeroed first: until written they hold anything.
  virtual void* PayloadForOverwrite(int32_t size) = 0;
  // Appends count bytes that stay where they are until the block is sent: the block keeps
  // their address instead of a copy. The caller keeps them alive and unchanged until it
  // has sent the block and cleared it. Whatever reads the block copies them in first.
  virtual int32_t WriteBorrowed(const void* buffer, int32_t count) = 0;
  // The whole block, header first, as runs of bytes in order: what a sender copies out.
  virtual void ForEachRun(const std::function<void(const void*, size_t)>& take) = 0;
  // Reads count bytes by sharing them instead of copying: returns their address in the
  // block's memory and sets `hold` to keep that memory alive. The bytes are the reader's
  // from then on: the block takes fresh memory before it writes again. nullptr, with
  // nothing read, when fewer bytes are left, when they are not aligned to `alignment`, or
  // when holding them would keep much more memory alive than they fill (copy them then).
  virtual void* ReadShared(int32_t count, int32_t alignment, std::shared_ptr<void>& hold) = 0;
};

template <>
struct ComInterface<IDataBlock> {
  static constexpr const IID& kIid = IID_IDataBlock;
  using Base = IUnknown;
};

class TDataBlock final : public TObject, public ComObject<IDataBlock> {
 public:
  // A new block: signature 0, size 0, both positions at 8. Count 0 until a ComPtr takes it.
  TDataBlock();
  ~TDataBlock() override;

  static ComPtr<IDataBlock> Create();
  // A new-looking block (signature 0, empty) for a sender that sends one block at a time:
  // the spare itself, cleared, when nobody else holds it any more, so its memory serves
  // message after message; else a new block, which becomes the spare if there was none.
  static ComPtr<IDataBlock> Reuse(ComPtr<IDataBlock>& spare);

  int32_t HeaderSize() override { return kDataBlockHeaderSize; }
  void* Buffer() override;
  int32_t PayloadSize() override;
  void SetPayloadSize(int32_t size) override;
  TStream* AsStream() override;
  uint32_t ReadSignature() override;
  void WriteSignature(uint32_t signature) override;
  void Clear() override;
  int32_t Write(const void* buffer, int32_t count) override;
  int32_t Read(void* buffer, int32_t count) override;
  void KeepStream() override { keepStream_ = true; }
  int32_t LoadFrom(const void* data, int32_t length, bool checkLength) override;
  void CheckSize() override;
  int32_t ReadRemaining() override;
  void* PayloadForOverwrite(int32_t size) override;
  int32_t WriteBorrowed(const void* buffer, int32_t count) override;
  void ForEachRun(const std::function<void(const void*, size_t)>& take) override;
  void* ReadShared(int32_t count, int32_t alignment, std::shared_ptr<void>& hold) override;

 private:
  class TBlockStream;

  void StoreSize();
  // Before a write: memory that arrays still share is left to them, the first `keep`
  // bytes go along into fresh memory.
  void Unshare(int64_t keep);
  // Copies the borrowed bytes into their places and forgets where they came from.
  void TakeInBorrowed();

  // Bytes of the payload that live elsewhere until the block is sent; in order.
  struct BorrowedRun {
    int32_t at;
    int32_t count;
    const void* data;
  };

  bool keepStream_ = false;
  TBlockStream* stream_;  // owned unless keepStream_
  int32_t readPos_ = kDataBlockHeaderSize;
  int32_t writePos_ = kDataBlockHeaderSize;
  std::vector<BorrowedRun> borrowed_;
};

#include "framework/setupchannel/datablock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/rtl/exceptions.h"

namespace {

uint32_t ReadDword(const void* at) {
  uint32_t v;
  std::memcpy(&v, at, 4);
  return v;
}

// Rounds a capacity up as the memory stream does: to a multiple of 8 KiB.
int64_t RoundedCapacity(int64_t capacity) {
  constexpr int64_t kStep = 0x2000;
  return (capacity + (kStep - 1)) & ~(kStep - 1);
}

}  // namespace

// The block's memory keeps its largest capacity: a block is cleared and refilled for every
// message, and giving ~1 MiB back to the system after each one only to fault it in again
// for the next costs more than the copies themselves. Arrays read out of the block may
// share the memory (ReadShared); while they do, the block writes into fresh memory.
class TDataBlock::TBlockStream final : public TMemoryStream {
 public:
  ~TBlockStream() override { SetPointer(nullptr, 0); }  // storage_ frees the memory

  bool Shared() const { return storage_.use_count() > 1; }
  // A hold on the memory, pointing at its start.
  std::shared_ptr<void> Hold() const { return {storage_, storage_ ? storage_->bytes : nullptr}; }
  // Fresh memory for the first `keep` bytes when others share the memory.
  void Unshare(int64_t keep) {
    if (!Shared()) return;
    if (size_ > keep) size_ = keep;
    SetCapacity(size_);
  }

 protected:
  void* Realloc(int64_t& NewCapacity) override {
    if (NewCapacity == 0) {
      storage_.reset();
      return nullptr;
    }
    const bool shared = Shared();
    if (!shared && NewCapacity <= Capacity()) {
      NewCapacity = Capacity();
      return Memory();
    }
    NewCapacity = RoundedCapacity(NewCapacity);
    if (storage_ && !shared) {
      void* grown = std::realloc(storage_->bytes, static_cast<size_t>(NewCapacity));
      if (grown == nullptr) throw EStreamError("Out of memory while expanding memory stream");
      storage_->bytes = grown;
      return grown;
    }
    // None yet, or arrays still hold the old memory: they keep it, the block moves on.
    auto fresh = std::make_shared<Storage>();
    fresh->bytes = std::malloc(static_cast<size_t>(NewCapacity));
    if (fresh->bytes == nullptr) throw EStreamError("Out of memory while expanding memory stream");
    if (Memory() != nullptr && size_ > 0)
      std::memcpy(fresh->bytes, Memory(), static_cast<size_t>(std::min(size_, NewCapacity)));
    storage_ = std::move(fresh);
    return storage_->bytes;
  }

 private:
  struct Storage {
    void* bytes = nullptr;
    Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    ~Storage() { std::free(bytes); }
  };
  std::shared_ptr<Storage> storage_;
};

TDataBlock::TDataBlock() : stream_(new TBlockStream) {
  stream_->SetSize(kDataBlockHeaderSize);
  std::memset(stream_->Memory(), 0, kDataBlockHeaderSize);
}

TDataBlock::~TDataBlock() {
  if (!keepStream_) delete stream_;
}

ComPtr<IDataBlock> TDataBlock::Create() { return ComPtr<IDataBlock>(new TDataBlock); }

ComPtr<IDataBlock> TDataBlock::Reuse(ComPtr<IDataBlock>& spare) {
  if (spare) {
    spare->AddRef();
    if (spare->Release() == 1) {  // the spare's own reference is the only one
      spare->Clear();
      spare->WriteSignature(0);
      return spare;
    }
    return Create();
  }
  spare = Create();
  return spare;
}

void TDataBlock::StoreSize() {
  const int32_t size = PayloadSize();
  std::memcpy(static_cast<char*>(stream_->Memory()) + 4, &size, 4);
}

void TDataBlock::Unshare(int64_t keep) { stream_->Unshare(keep); }

void TDataBlock::TakeInBorrowed() {
  auto* memory = static_cast<std::byte*>(stream_->Memory());
  for (const BorrowedRun& run : borrowed_)
    std::memcpy(memory + run.at, run.data, static_cast<size_t>(run.count));
  borrowed_.clear();
}

void* TDataBlock::Buffer() {
  Unshare(stream_->Size());
  TakeInBorrowed();
  StoreSize();
  return stream_->Memory();
}

int32_t TDataBlock::PayloadSize() {
  return static_cast<int32_t>(stream_->Size() - kDataBlockHeaderSize);
}

void TDataBlock::SetPayloadSize(int32_t size) {
  if (size < 0) throw Exception("Invalid data packet (negative size)");
  Unshare(stream_->Size());
  TakeInBorrowed();
  stream_->SetSize(static_cast<int64_t>(size) + kDataBlockHeaderSize);
}

void* TDataBlock::PayloadForOverwrite(int32_t size) {
  if (size < 0) throw Exception("Invalid data packet (negative size)");
  Unshare(kDataBlockHeaderSize);  // the payload is overwritten
  TakeInBorrowed();
  stream_->SetSizeForOverwrite(static_cast<int64_t>(size) + kDataBlockHeaderSize);
  return static_cast<std::byte*>(stream_->Memory()) + kDataBlockHeaderSize;
}

TStream* TDataBlock::AsStream() {
  Unshare(stream_->Size());
  TakeInBorrowed();
  StoreSize();
  stream_->SetPosition(0);
  return stream_;
}

uint32_t TDataBlock::ReadSignature() { return ReadDword(stream_->Memory()); }

void TDataBlock::WriteSignature(uint32_t signature) {
  std::memcpy(stream_->Memory(), &signature, 4);
}

void TDataBlock::Clear() {
  Unshare(kDataBlockHeaderSize);
  borrowed_.clear();
  stream_->SetSize(kDataBlockHeaderSize);
  readPos_ = writePos_ = kDataBlockHeaderSize;
}

int32_t TDataBlock::Write(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  Unshare(stream_->Size());
  stream_->SetPosition(writePos_);
  const int32_t written = stream_->Write(buffer, count);
  writePos_ += written;
  return written;
}

int32_t TDataBlock::Read(void* buffer, int32_t count) {
  if (count <= 0) return 0;
  TakeInBorrowed();
  stream_->SetPosition(readPos_);
  const int32_t got = stream_->Read(buffer, count);
  readPos_ += got;
  return got;
}

int32_t TDataBlock::WriteBorrowed(const void* buffer, int32_t count) {
  if (count <= 0) return 0;
  const int64_t end = int64_t{writePos_} + count;
  if (end > std::numeric_limits<int32_t>::max()) return 0;
  Unshare(stream_->Size());
  // The run's place is taken now and filled when the block is sent or read.
  if (end > stream_->Size()) stream_->SetSizeForOverwrite(end);
  borrowed_.push_back({writePos_, count, buffer});
  writePos_ += count;
  return count;
}

void TDataBlock::ForEachRun(const std::function<void(const void*, size_t)>& take) {
  StoreSize();
  const auto* memory = static_cast<const std::byte*>(stream_->Memory());
  int64_t at = 0;
  for (const BorrowedRun& run : borrowed_) {
    if (run.at > at) take(memory + at, static_cast<size_t>(run.at - at));
    take(run.data, static_cast<size_t>(run.count));
    at = int64_t{run.at} + run.count;
  }
  if (stream_->Size() > at) take(memory + at, static_cast<size_t>(stream_->Size() - at));
}

void* TDataBlock::ReadShared(int32_t count, int32_t alignment, std::shared_ptr<void>& hold) {
  if (count <= 0 || count > ReadRemaining()) return nullptr;
  TakeInBorrowed();
  auto* at = static_cast<std::byte*>(stream_->Memory()) + readPos_;
  if (alignment > 1 && reinterpret_cast<std::uintptr_t>(at) % static_cast<unsigned>(alignment) != 0)
    return nullptr;
  // The hold keeps all of the memory: worth it for bytes that fill most of it.
  if (int64_t{count} * 2 < stream_->Capacity()) return nullptr;
  hold = stream_->Hold();
  readPos_ += count;
  return at;
}

int32_t TDataBlock::LoadFrom(const void* data, int32_t length, bool checkLength) {
  if (data == nullptr || length < kDataBlockHeaderSize)
    throw Exception("Invalid data packet (too small #1)");
  const auto* bytes = static_cast<const unsigned char*>(data);
  const uint32_t signature = ReadDword(bytes);
  const uint32_t kind = signature & kSignatureKindMask;
  if (kind != kSignatureCall && kind != kSignatureResult)
    throw Exception("Invalid data packet (signature)");
  // Read once: the bytes may sit in memory the peer can still change.
  const auto sizeField = static_cast<int32_t>(ReadDword(bytes + 4));
  int32_t payload = length - kDataBlockHeaderSize;
  if (checkLength && sizeField != payload)
    throw Exception("Invalid data packet (size mismatch #1)");
  if (payload > kMaxPayloadSize) throw Exception("Invalid data packet (too large)");
  Clear();
  WriteSignature(signature);
  std::memcpy(static_cast<char*>(stream_->Memory()) + 4, &sizeField, 4);
  // Appended, not resized and then copied over: one pass over the bytes, no zero fill.
  if (payload > 0) {
    stream_->SetPosition(kDataBlockHeaderSize);
    stream_->Write(bytes + kDataBlockHeaderSize, payload);
  }
  return sizeField;
}

void TDataBlock::CheckSize() {
  if (static_cast<int32_t>(ReadDword(static_cast<char*>(stream_->Memory()) + 4)) != PayloadSize())
    throw Exception("Invalid data packet (size mismatch #1)");
}

int32_t TDataBlock::ReadRemaining() {
  const int64_t left = stream_->Size() - readPos_;
  return left < 0 ? 0 : static_cast<int32_t>(left);
}

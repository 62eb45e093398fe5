/*
 * Serves an in-memory stream and the server that creates it over automation interfaces. A Write
 * sets the owner, start and size of the kept bytes together, and a Read wraps a slice of them in
 * an array that is given the same owner. Write leaves the position alone, so a caller that wants
 * the new bytes from their start seeks to 0 first.
 */
#include "keptstream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/automation/dispatchobject.h"
#include "platform/automation/safearray.h"

namespace channelbench {
namespace {

class KeptStream final : public DispatchObject<ISetStream> {
 public:
  KeptStream() : DispatchObject(ISetStreamDisp()) {}

  HRESULT Read(int32_t Count, OleVariant& Result) override {
    return Safe([&] {
      if (Count < 0) throw Exception("Negative count");
      // A Seek or a shorter Write can leave the position past the end, which counts as nothing
      // left. With 10 bytes held and position 8, a Count of 5 yields 2 bytes and the next Read an
      // empty array.
      const int32_t left = position_ >= 0 && position_ < size_ ? size_ - position_ : 0;
      const int32_t n = std::min(Count, left);
      const SAFEARRAYBOUND bound{static_cast<uint32_t>(n), 0};
      // Passing hold_ ties the bytes to the array, since a later Write drops the stream's own
      // reference. An empty result takes the other branch, as bytes_ may still be null.
      SAFEARRAY* a = n > 0 ? SafeArrayCreateOver(VT_UI1, 1, &bound, bytes_ + position_, hold_)
                           : SafeArrayCreate(VT_UI1, 1, &bound);
      if (a == nullptr) throw Exception("Out of memory");
      // Moved only once the array exists, so a failed Read can be repeated from the same place.
      position_ += n;
      Result = OleVariant::Array(a);
    });
  }

  HRESULT Write(const OleVariant& Data, int32_t& Result) override {
    return Safe([&] {
      // Any other variant type reports 0 and leaves the held bytes as they were.
      Result = 0;
      if (Data.vt() != (VT_ARRAY | VT_UI1)) return;
      const SAFEARRAY* a = Data.get().parray;
      const auto n = static_cast<int32_t>(SafeArrayElementCount(a));
      if (a->storage) {
        hold_ = a->storage;
        // Taken from pvData because the array may begin partway into its storage, as one from Read
        // does.
        bytes_ = static_cast<std::byte*>(a->pvData);
      } else {
        auto copy = std::make_shared<std::vector<std::byte>>(static_cast<size_t>(n));
        if (n > 0) std::memcpy(copy->data(), a->pvData, static_cast<size_t>(n));
        bytes_ = copy->data();
        hold_ = std::move(copy);
      }
      size_ = n;
      Result = n;
    });
  }

  HRESULT Seek(int32_t Offset, int32_t Origin, int32_t& Result) override {
    // Any Origin but 0 and 1 counts from the end: with 10 bytes, Offset -4 gives 6. The 64-bit sum
    // cannot overflow before the range check.
    const int64_t base = Origin == 0 ? 0 : Origin == 1 ? position_ : size_;
    const int64_t to = base + Offset;
    if (to < 0 || to > INT32_MAX) return E_INVALIDARG;
    position_ = static_cast<int32_t>(to);
    Result = position_;
    return S_OK;
  }

 private:
  std::shared_ptr<void> hold_;  // keeps bytes_ alive
  std::byte* bytes_ = nullptr;
  int32_t size_ = 0;
  int32_t position_ = 0;
};

class KeptStreamServer final : public DispatchObject<ISetServer> {
 public:
  KeptStreamServer() : DispatchObject(ISetServerDisp()) {}
  HRESULT GetUserName(WideString& Result) override {
    Result = u"channel-bench";
    return S_OK;
  }
  // Name and modes are ignored; each call gives a new, empty stream.
  HRESULT CreateFileStream(const WideString&, uint16_t, uint32_t,
                           ComPtr<ISetStream>& Value) override {
    Value = CreateKeptStream();
    return S_OK;
  }
  HRESULT CreateRegistry(uint32_t, uint32_t, ComPtr<ISetRegistry>&) override { return E_NOTIMPL; }
  HRESULT DeleteFile(const WideString&, VARIANT_BOOL&) override { return E_NOTIMPL; }
  HRESULT DelayDeleteFile(const WideString&) override { return E_NOTIMPL; }
  HRESULT CleanupDirTree(const WideString&) override { return E_NOTIMPL; }
  HRESULT RemoveDirTree(const WideString&, VARIANT_BOOL&) override { return E_NOTIMPL; }
  HRESULT ForceDirectories(const WideString&, VARIANT_BOOL&) override { return E_NOTIMPL; }
  HRESULT RemoveDir(const WideString&, VARIANT_BOOL, int32_t, VARIANT_BOOL&) override {
    return E_NOTIMPL;
  }
};

}  // namespace

ComPtr<ISetStream> CreateKeptStream() { return ComPtr<ISetStream>(new KeptStream); }

TObjectCreator KeptStreamServerCreator() {
  // Every class id gets a fresh server.
  return [](const CLSID&) {
    ComPtr<ISetServer> server(new KeptStreamServer);
    return OleVariant(static_cast<IDispatch*>(server.Get()));
  };
}

}  // namespace channelbench

// TDispStream: a file opened or created under a wide name, served as ISetStream.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/safearray.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/filelinks.h"
#include "setupserver/fileops.h"
#include "setupserver/serverobjects.h"

namespace {

constexpr uint16_t kOpenModeBits = 0x00F3;  // bits 0-1 access, bits 4-7 sharing

// Only a file or a link is replaced: a device, a pipe or a socket under the name stays (a
// create of "/dev/null" must not take the null device from everyone) and the create fails.
bool Replaceable(const WideString& FileName) {
  return win::IsSymbolicLink(FileName) || WideFileSize(FileName) >= 0;
}

// "Replace an existing file" replaces the entry at the name: whatever file is there (a
// link, a second name of another file) is removed, never written through, and the new file
// is created where nothing is. A name that reappears at once is tried once more; the
// second failure is the caller's error.
std::unique_ptr<TFileStream> CreateReplacing(const WideString& FileName) {
  for (int attempt = 0;; ++attempt) {
    // A link goes itself; a folder or a device stays and fails below.
    if (Replaceable(FileName)) WideDeleteFile(FileName);
    try {
      return std::make_unique<TFileStream>(FileName, fmCreateNew);
    } catch (const EFCreateError&) {
      if (attempt == 1) throw;
    }
  }
}

class TDispStream final : public TDispObject<ISetStream> {
 public:
  TDispStream(const WideString& FileName, uint16_t Mode) : DispatchObject(ISetStreamDisp()) {
    if (Mode == fmCreate) {
      ForceDirectoriesW(WideExtractFilePath(FileName));
      file_ = CreateReplacing(FileName);
    } else {
      // Every other mode opens an existing file: only its access and sharing bits count,
      // whatever else the client set (the run time's own create modes among them).
      file_ = std::make_unique<TFileStream>(FileName, Mode & kOpenModeBits);
    }
  }

  HRESULT Read(int32_t Count, OleVariant& Result) override {
    return Safe([&] {
      if (Count < 0 || Count > kMaxStreamReadCount)
        throw EReadError("TDispStream.Read: count " + std::to_string(Count) + " out of range (0.." +
                         std::to_string(kMaxStreamReadCount) + ")!");
      std::vector<uint8_t> buffer(static_cast<size_t>(Count));
      const int32_t n = Count > 0 ? file_->Read(buffer.data(), Count) : 0;
      SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<uint32_t>(n));
      if (array == nullptr) throw EOutOfMemory("Out of memory");
      if (n > 0) std::memcpy(array->pvData, buffer.data(), static_cast<size_t>(n));
      Result = OleVariant::Array(array);
    });
  }

  HRESULT Write(const OleVariant& Data, int32_t& Result) override {
    return Safe([&] {
      Result = 0;
      if (Data.vt() != (VT_ARRAY | VT_UI1)) return;
      const SAFEARRAY* array = Data.get().parray;
      if (array == nullptr || SafeArrayGetDim(array) != 1) return;
      const auto count = static_cast<int32_t>(SafeArrayElementCount(array));
      if (count > 0) Result = file_->Write(array->pvData, count);
    });
  }

  HRESULT Seek(int32_t Offset, int32_t Origin, int32_t& Result) override {
    return Safe([&] {
      if (Origin < 0 || Origin > 2) throw EStreamError("TDispStream.Seek: invalid origin!");
      const int64_t position = file_->Seek(Offset, static_cast<TSeekOrigin>(Origin));
      Result = static_cast<int32_t>(static_cast<uint32_t>(position & 0xFFFFFFFF));
    });
  }

 private:
  std::unique_ptr<TFileStream> file_;
};

}  // namespace

ComPtr<ISetStream> CreateDispStream(const WideString& FileName, uint16_t Mode, uint32_t) {
  return ComPtr<ISetStream>(new TDispStream(FileName, Mode));
}

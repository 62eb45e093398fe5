// TDispStream: a file opened or created under a wide name, served as ISetStream.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/automation/safearray.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/widefiles.h"
#include "platform/files/clientfiles.h"
#include "setupserver/fileops.h"
#include "setupserver/serverobjects.h"

namespace {

// The file a client names, reached only through links of the administrator or the client
// (platform/files/clientfiles.h). "Replace an existing file" replaces the entry at the name:
// whatever file or link is there is removed, never written through.
// The system's text for the error, and the rule that refused when one did.
WideString Cause(const win::ClientFile& failed) {
  WideString cause = SysErrorMessage(failed.error);
  if (failed.refusal != win::ClientRefusal::None)
    cause += u": " + Utf8ToWide(win::ClientRefusalText(failed.refusal));
  return cause;
}

// The file keeps the others' write bits it is to have until the stream goes (modeOnClose).
std::unique_ptr<TFileStream> CreateReplacing(const WideString& FileName,
                                             win::ModeOnClose& modeOnClose) {
  win::ClientFile created = win::CreateClientFile(FileName, win::ChannelUserId());
  if (!created.file.Valid())
    throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + Cause(created));
  modeOnClose = std::move(created.modeOnClose);
  return std::make_unique<TFileStream>(FileName, TOpenedHandle{created.file.Release()});
}

// Every mode but the create mode opens an existing file: only its access bits count (0
// read, 1 write, 2 read and write), whatever else the client set; sharing is not enforced.
std::unique_ptr<TFileStream> OpenExisting(const WideString& FileName, uint16_t Mode) {
  win::ClientFile opened = win::OpenClientFile(FileName, Mode & 3, win::ChannelUserId());
  if (!opened.file.Valid())
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + Cause(opened));
  return std::make_unique<TFileStream>(FileName, TOpenedHandle{opened.file.Release()});
}

// A byte array of n elements for the caller to fill.
OleVariant BytesForOverwrite(int32_t n) {
  const SAFEARRAYBOUND bound{static_cast<uint32_t>(n), 0};
  SAFEARRAY* array = SafeArrayCreateForOverwrite(VT_UI1, 1, &bound);
  if (array == nullptr) throw EOutOfMemory("Out of memory");
  return OleVariant::Array(array);
}

class TDispStream final : public TDispObject<ISetStream> {
 public:
  TDispStream(const WideString& FileName, uint16_t Mode) : DispatchObject(ISetStreamDisp()) {
    if (Mode == fmCreate) {
      ForceDirectoriesW(WideExtractFilePath(FileName));
      file_ = CreateReplacing(FileName, modeOnClose_);
    } else {
      file_ = OpenExisting(FileName, Mode);
    }
  }

  HRESULT Read(int32_t Count, OleVariant& Result) override {
    return Safe([&] {
      if (Count < 0 || Count > kMaxStreamReadCount)
        throw EReadError("TDispStream.Read: count " + std::to_string(Count) + " out of range (0.." +
                         std::to_string(kMaxStreamReadCount) + ")!");
      // Read straight into the array; only a short read (the end of the file) takes a copy.
      OleVariant array = BytesForOverwrite(Count);
      const int32_t n = Count > 0 ? file_->Read(array.get().parray->pvData, Count) : 0;
      if (n < Count) {
        OleVariant shorter = BytesForOverwrite(n);
        if (n > 0)
          std::memcpy(shorter.get().parray->pvData, array.get().parray->pvData,
                      static_cast<size_t>(n));
        array = std::move(shorter);
      }
      Result = std::move(array);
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
  // Declared first, it goes last: the mode is set once the file is closed.
  win::ModeOnClose modeOnClose_;
  std::unique_ptr<TFileStream> file_;
};

}  // namespace

ComPtr<ISetStream> CreateDispStream(const WideString& FileName, uint16_t Mode, uint32_t) {
  return ComPtr<ISetStream>(new TDispStream(FileName, Mode));
}

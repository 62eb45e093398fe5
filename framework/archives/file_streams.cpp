#include "framework/archives/file_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "framework/archives/bag_paths.h"
#include "platform/rtl/exceptions.h"

namespace {

int OpenUnbuffered(const WideString& FileName) {
  const int handle = ::open(bagpath::NativePath(FileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) {
    const int error = errno;
    std::error_code ignored;
    const WideString expanded =
        Utf8ToWide(std::filesystem::absolute(bagpath::NativePath(FileName), ignored).string());
    throw EFOpenError(u"Cannot open file \"" + expanded + u"\". " + SysErrorMessage(error));
  }
  // Tell the system not to keep what is read; the reader keeps its own pages.
  ::posix_fadvise(handle, 0, 0, POSIX_FADV_NOREUSE);
  return handle;
}

}  // namespace

TNoBufferReadFileStream::TNoBufferReadFileStream(const WideString& FileName)
    : THandleStream(OpenUnbuffered(FileName)), fileName_(FileName) {}

TNoBufferReadFileStream::~TNoBufferReadFileStream() {
  ::posix_fadvise(handle_, 0, 0, POSIX_FADV_DONTNEED);
  ::close(handle_);
}

TImpersonationFileStream::TImpersonationFileStream(const WideString& FileName,
                                                   const WideString& /*Password*/,
                                                   const WideString& /*Domain*/,
                                                   const WideString& /*UserName*/, uint16_t Mode)
    : TFileStream(FileName, Mode) {}

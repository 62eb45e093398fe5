#include "framework/archives/file_streams.h"

#include "platform/rtl/widefiles.h"

// The stream opens the full name, so that a failure names the file the system looked for.
TNoBufferReadFileStream::TNoBufferReadFileStream(const WideString& FileName)
    : TFileStream(WideFullNativeName(FileName), fmOpenRead | fmNoReuse), fileName_(FileName) {}

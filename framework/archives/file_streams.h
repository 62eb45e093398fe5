#pragma once
// File streams of the archive reader beside the run time's own.

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

// A file opened read-only, bypassing the system's file cache as far as this platform
// allows. Callers keep positions and lengths sector-aligned where the platform demands it.
// A failure raises EFOpenError 'Cannot open file "%s". %s' with the expanded name.
class TNoBufferReadFileStream : public TFileStream {
 public:
  explicit TNoBufferReadFileStream(const WideString& FileName);
  const WideString& FileName() const { return fileName_; }

 private:
  WideString fileName_;
};

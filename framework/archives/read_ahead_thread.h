#pragma once
// The background download of a remote item: fetches the whole item into its stream's
// read-ahead buffer at idle priority, keeping the stream's Fetched at the bytes received,
// and afterwards (CacheAfterRead) stores it in the URL cache on the main thread.

#include "platform/rtl/threads.h"

class TBaggageStream;
class TMemoryStream;

class TReadAheadThread : public TThread {
 public:
  // Buffer is the stream's read-ahead buffer; both outlive the thread (the stream stops and
  // waits for it before they go).
  TReadAheadThread(TBaggageStream& Stream, TMemoryStream& Buffer);
  ~TReadAheadThread() override;

 protected:
  void Execute() override;

 private:
  TBaggageStream& stream_;
  TMemoryStream& buffer_;
};

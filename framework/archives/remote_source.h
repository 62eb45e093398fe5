#pragma once
// The seam to remote archives: the source of an item stream whose file lies on a web
// server ("http://", "https://": byte ranges; "httpbag://": an archive server). Remote
// sources derive from TRemoteSource, so an item stream can tell them from local files
// (read-ahead and LoadWhole apply only to them). The one kind built is THttpStream
// (http_stream.h).

#include <memory>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"

class TBaggageStream;
class TRemoteConnection;

class TRemoteSource : public TStream {
 public:
  // The connection the source's requests go on, for other sources of the same file.
  virtual const std::shared_ptr<TRemoteConnection>& Connection() const = 0;
};

// Opens the remote source of Owner's item ItemName for Url; ServerMode for "httpbag://".
// Raises when the server cannot be reached or refuses the file. For an item of a remote
// archive, the location's connection to the server and the archive's size as it learnt
// them (THttpStream's KnownSize and Shared).
std::unique_ptr<TRemoteSource> OpenRemoteSource(
    TBaggageStream& Owner, bool ServerMode, const WideString& ItemName, const WideString& Url,
    int64_t KnownSize = -1, std::shared_ptr<TRemoteConnection> Shared = nullptr);

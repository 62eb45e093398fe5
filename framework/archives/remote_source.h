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

class TRemoteSource : public TStream {};

// Opens the remote source of Owner's item ItemName for Url; ServerMode for "httpbag://".
// Raises when the server cannot be reached or refuses the file.
std::unique_ptr<TRemoteSource> OpenRemoteSource(TBaggageStream& Owner, bool ServerMode,
                                                const WideString& ItemName, const WideString& Url);

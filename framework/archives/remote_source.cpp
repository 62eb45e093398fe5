/*
 * Builds the THttpStream behind the TRemoteSource interface, so callers need not know the concrete
 * class; both texts are narrowed first, and the caller's hold on Shared moves into the stream.
 */
#include "framework/archives/remote_source.h"

#include "framework/archives/http_stream.h"

std::unique_ptr<TRemoteSource> OpenRemoteSource(TBaggageStream& Owner, bool ServerMode,
                                                const WideString& ItemName, const WideString& Url,
                                                int64_t KnownSize,
                                                std::shared_ptr<TRemoteConnection> Shared) {
  return std::make_unique<THttpStream>(Owner, ServerMode, WideToAnsi(ItemName), WideToAnsi(Url),
                                       KnownSize, std::move(Shared));
}

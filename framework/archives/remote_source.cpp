#include "framework/archives/remote_source.h"

#include "framework/archives/baggage_error.h"

// Remote archives are not part of this build yet: every remote location is refused with a
// clear error, so callers see the failure instead of an empty item.
std::unique_ptr<TRemoteSource> OpenRemoteSource(TBaggageStream& /*Owner*/, bool /*ServerMode*/,
                                                const WideString& Url) {
  throw EBaggage(u"Remote baggage is not available in this build: " + Url);
}

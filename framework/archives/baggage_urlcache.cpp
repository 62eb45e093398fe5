// The URL cache of the archive set: local copies of remote items and of remote archives'
// headers and directories.

#include <atomic>

#include "framework/archives/bag_object.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/archives/wininet_check.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/messagebox.h"
#include "platform/wininet/urlcache.h"

namespace {

// One year of 100-nanosecond intervals.
constexpr uint64_t kYear = 365ull * 24 * 60 * 60 * 10'000'000ull;

// Only the first failed commit of a run is shown; later ones are silent.
std::atomic<bool> commitFailureShown{false};

WideString CacheKey(const WideString& Location, const WideString& Item) {
  return WideLowerCase(Location + u"#" + Item);
}

}  // namespace

bool TBaggage::GetCachedFile(const WideString& Key, WideString& LocalFileName) {
  LocalFileName.clear();
  const WideString key = WideLowerCase(Key);
  if (!wininet::GetUrlCacheEntryInfoW(key.c_str(), nullptr)) {
    if (wininet::GetLastError() == wininet::ERROR_FILE_NOT_FOUND) {
      wininet::SetLastError(0);
      return false;
    }
  }
  wininet::UrlCacheEntryInfo info;
  const wininet::BOOL ok = wininet::GetUrlCacheEntryInfoW(key.c_str(), &info);
  // An entry that expired or went between the two calls is simply absent.
  if (!ok && wininet::GetLastError() == wininet::ERROR_FILE_NOT_FOUND) {
    wininet::SetLastError(0);
    return false;
  }
  CheckWinInet(ok, "GetUrlCacheEntryInfo");
  LocalFileName = info.localFileName;
  return true;
}

void TBaggage::CacheItem(const WideString& Location, const WideString& Item, bool Force,
                         TStream& Source) {
  const WideString key = CacheKey(Location, Item);
  if (!Force && wininet::GetUrlCacheEntryInfoW(key.c_str(), nullptr)) return;
  wininet::SetLastError(0);

  std::u16string fileName;
  CheckWinInet(wininet::CreateUrlCacheEntryW(key.c_str(), 0, u"", &fileName, 0),
               "CreateUrlCacheEntry");
  {
    TFileStream file(fileName, fmCreate);
    Source.Seek(0, soBeginning);
    file.CopyFrom(Source, 0);
  }
  // The cache keeps times in UTC: the expiry is a year from now in UTC.
  const wininet::FILETIME now = wininet::CurrentFileTime();
  const wininet::FILETIME expiry = wininet::FileTimeOf(wininet::FileTimeValue(now) + kYear);
  if (!wininet::CommitUrlCacheEntryW(key.c_str(), fileName.c_str(), expiry, now,
                                     wininet::NORMAL_CACHE_ENTRY)) {
    uint32_t code = 0;
    const AnsiString message = CheckWinInet(0, "CommitUrlCacheEntry", &code);
    if (!commitFailureShown.exchange(true)) {
      win::MessageBoxA(nullptr, message, "Baggage", win::MB_TASKMODAL | win::MB_ICONWARNING);
    }
  }
}

void TBaggage::CacheRemoteItem(const WideString& Name, TStream* Stream) {
  const WideString item = WideExtractFileName(Name);
  int index = -1;
  const TBagObject* const location = FindItem(item, index);
  if (location == nullptr || (location->Kinds & TBagObject::kRemote) == 0) return;
  if (Stream != nullptr) {
    CacheItem(location->Path, item, false, *Stream);
  } else {
    TBaggageStream own(item, 0, this);
    CacheItem(location->Path, item, false, own);
  }
}

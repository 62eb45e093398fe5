#pragma once
// The URL cache of the stand-in Windows: local copies of remote data, each kept under a key
// (a URL, or a URL with "#" and an item name) with an expiry and a last-modified time.
//
// The cache is a folder. Keys are compared in lower case. An entry is two files in
// "entries/": its data, and a small record that names the key, the data file, the size and
// the times. File names come from a hash of the key, never from the key itself, so no key
// can reach outside the folder. Writing an entry takes three steps, as with the platform's
// cache: CreateUrlCacheEntryW gives a new empty file in "pending/", the caller writes the
// data there, and CommitUrlCacheEntryW moves it into place and writes the record (through a
// temporary file and a rename). An entry is therefore whole or absent: a failure or a crash
// part way leaves at most a pending file, which later creations clear away.
//
// Times are FILETIMEs in UTC; an expiry of 0 means none. An entry whose expiry has passed is
// removed when it is looked up and reported absent. Records are read as hostile input: one that
// does not parse, names another key or a data file whose size differs is treated as absent.
//
// Where the folder is: SetUrlCacheFolder, else under $WF_WIN_ROOT the local application
// data's "INetCache", else "$XDG_CACHE_HOME/parlora/urlcache" (~/.cache when unset).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/wininet/wininet.h"

namespace wininet {

// 100-nanosecond intervals since 1601-01-01 UTC, in two halves.
struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};
std::uint64_t FileTimeValue(const FILETIME& time);
FILETIME FileTimeOf(std::uint64_t value);
// The current time in UTC.
FILETIME CurrentFileTime();

constexpr DWORD NORMAL_CACHE_ENTRY = 0x00000001;

struct UrlCacheEntryInfo {
  std::u16string sourceUrl;      // the key, in lower case
  std::u16string localFileName;  // the data file, in Windows form
  std::uint64_t size = 0;
  DWORD cacheEntryType = NORMAL_CACHE_ENTRY;
  FILETIME lastModifiedTime;
  FILETIME expireTime;
};

// The entry of a key. FALSE with ERROR_FILE_NOT_FOUND when there is none; other errors
// mean the cache could not be read. info may be null to ask only whether the entry exists.
BOOL GetUrlCacheEntryInfoW(const char16_t* url, UrlCacheEntryInfo* info);
// A new empty file to write an entry's data into (expected size and extension are
// accepted and not needed). fileName receives its name in Windows form.
BOOL CreateUrlCacheEntryW(const char16_t* url, DWORD expectedSize, const char16_t* extension,
                          std::u16string* fileName, DWORD reserved);
// Makes the file that CreateUrlCacheEntryW gave the entry of the key, replacing an earlier
// entry of it. A file that did not come from CreateUrlCacheEntryW is refused
// (ERROR_INVALID_PARAMETER) and left alone.
BOOL CommitUrlCacheEntryW(const char16_t* url, const char16_t* localFileName, FILETIME expireTime,
                          FILETIME lastModifiedTime, DWORD cacheEntryType);
// Removes the entry of a key; FALSE with ERROR_FILE_NOT_FOUND when there is none.
BOOL DeleteUrlCacheEntryW(const char16_t* url);

// The cache's folder (native path), and an override for tests and hosts; nullopt goes
// back to the default.
std::string UrlCacheFolder();
void SetUrlCacheFolder(std::optional<std::string> nativeFolder);

}  // namespace wininet

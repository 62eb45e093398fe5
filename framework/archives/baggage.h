#pragma once
// TBaggage: the set of open baggage locations from which the framework reads named items —
// archive files with their parts and referenced archives, archives appended to a program,
// plain folders and remote archives. Later locations come first, so their items hide equal
// names in earlier ones. One global instance (Baggage()) serves the program; it runs on the
// main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/archives/bag_object.h"
#include "framework/archives/stream_flags.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

class TBaggageStream;
class TStream;
namespace credentials {
class Authenticator;
}

class TBaggage : public TObject {
 public:
  TBaggage();
  ~TBaggage() override;

  // Opens a location: an archive (".BAG", ".EXE", ".DLL") with everything that belongs to
  // it, or else a folder. Locations added by earlier steps stay open when a later one fails.
  void Open(const WideString& Location);
  // Installs the multimedia procedures, then opens the location of a "/BAG=" switch.
  void Initialize(const WideString& Switch);
  // Opens the program's own baggage and, unless OwnBaggageOnly, the "/BAG=" switches of
  // the command line (Params[0] is the program's path).
  void InitializeFromCommandLine(bool OwnBaggageOnly);
  void InitializeFromCommandLine(bool OwnBaggageOnly, const std::vector<WideString>& Params);
  // Initialize for every entry that starts with "/BAG=" (any case).
  void InitializeList(const std::vector<WideString>& List);
  // Closes every location, then removes the multimedia procedures.
  void Clear();

  // The location that holds the item (by its file-name part, cut to 12 bytes) and the
  // entry's index; nullptr and -1 when no location has it.
  TBagObject* FindItem(const WideString& Name, int& Index);
  // A new stream over the item or location Name, owned by the caller.
  std::unique_ptr<TBaggageStream> CreateStream(const WideString& Name, TBaggageStreamFlags Flags);
  // With no location open: whether the plain file exists (for the impersonated account
  // when Impersonate is set: impersonation.h); else whether an open location holds the
  // item.
  bool ItemExists(const WideString& Name);

  // URL cache of remote data (baggage_urlcache.cpp). Keys are "location#item", compared
  // in lower case. GetCachedFile: whether the cache holds Key, and its local copy.
  bool GetCachedFile(const WideString& Key, WideString& LocalFileName);
  // Stores all of Source (from position 0) under "Location#Item" for a year; without Force
  // an existing entry is kept. A failed commit costs a later download, never the caller.
  void CacheItem(const WideString& Location, const WideString& Item, bool Force, TStream& Source);
  // Caches a remote item that is not cached yet, from Stream or, when nullptr, from a
  // stream of its own over the item.
  void CacheRemoteItem(const WideString& Name, TStream* Stream);

  uint8_t LocationKinds() const;
  bool HasArchiveLocation() const;
  int LocationCount() const { return locations_.Count(); }
  TBagObject* Locations(int Index) const { return locations_[Index]; }

  // A folder location's look-up while its scan runs: the entry whose name equals Key
  // (upper-cased, 12 bytes), or an entry added for the folder's file of that name; -1.
  int FindInDirectory(TBagObject* Location, const AnsiString& Key);

  // The location of a "/BAG=" switch, without its quotes.
  static WideString ExtractLocation(const WideString& Switch);

  uint8_t CarriesBaggage = 0;
  // Every item-stream read adds its byte count and milliseconds (no lock: the figures are
  // statistics).
  std::atomic<int64_t> BytesRead{0};
  std::atomic<int64_t> ReadTime{0};
  // An archive whose entries reach beyond its file raises; when 0 it is reported in a
  // message box and opened anyway.
  uint8_t RaiseOnHeaderError = 1;
  // Set: plain files are opened and tested as this account (impersonation.h).
  uint8_t Impersonate = 0;
  WideString UserName;
  WideString Domain;
  WideString Password;
  // The logon check of that account; nullptr: the system's own.
  credentials::Authenticator* LogonCheck = nullptr;

 private:
  // Opens one archive of an Open and adds it; returns it.
  TBagObject* OpenArchiveStep(const WideString& Text, uint8_t Kinds, int Step,
                              int32_t& Continuation);
  bool IsRemoteNewer(const WideString& Location, const WideString& CachedFile);
  int8_t NextOrderKey() const;

  TBagObjectList locations_;
};

// The program's parameters; [0] is the program's full path.
std::vector<WideString> ProgramParameters();

// The program's archive set, created on first use; CarriesBaggage tells whether the
// running executable carries an appended archive.
TBaggage& Baggage();

// Receives the archive reader's trace points when set.
using TBaggageTraceProc = void (*)(const AnsiString& Text);
extern TBaggageTraceProc BaggageTrace;
void TraceBaggage(const AnsiString& Text);
// Builds no text unless a receiver is set; only the test is inline, as every item stream
// passes three trace points.
inline void TraceBaggage(const char* Text) {
  if (BaggageTrace != nullptr) TraceBaggage(AnsiString(Text));
}

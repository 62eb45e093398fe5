/*
 * Opens baggage locations and turns item names into streams. Open walks from one archive to its
 * parts and to the archives it references, and OpenArchiveStep reads each directory through a
 * stream that CreateStream itself supplies. FindItem asks the locations from the highest order key
 * down and the first hit wins; CreateStream builds on it and adds the file cache for remote
 * archives. Initialize also installs the multimedia handlers that Clear removes, and Baggage()
 * holds the one shared instance.
 */
#include "framework/archives/baggage.h"

#include <algorithm>

#include "framework/archives/bag_paths.h"
#include "framework/archives/bag_reader_thread.h"
#include "framework/archives/baggage_error.h"
#include "framework/archives/baggage_mmio.h"
#include "framework/archives/baggage_stream.h"
#include "framework/archives/hot_path.h"
#include "framework/archives/impersonation.h"
#include "framework/archives/remote_source.h"
#include "framework/base/unicodeutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/fileview.h"
#include "platform/win/findfile.h"
#include "platform/win/messagebox.h"

using bagflags::Buffered;
using bagflags::CacheAfterRead;
using bagflags::External;
using bagflags::NoBuffer;
using bagflags::ReadAhead;
using bagflags::ReadPaged;
using bagflags::Writeable;

TBaggageTraceProc BaggageTrace = nullptr;

void TraceBaggage(const AnsiString& Text) {
  if (BaggageTrace != nullptr) BaggageTrace(Text);
}

namespace {

constexpr char16_t kBagExt[] = u".BAG";
constexpr char16_t kExeExt[] = u".EXE";
constexpr char16_t kDllExt[] = u".DLL";

// Ext must already be upper-case, as the comparison is exact.
bool IsProgramExtension(const WideString& Ext) { return Ext == kExeExt || Ext == kDllExt; }

bool ContainsPath(const std::vector<WideString>& Paths, const WideString& Path) {
  return std::any_of(Paths.begin(), Paths.end(),
                     [&](const WideString& p) { return WideSameText(p, Path); });
}

// The further parts of an archive file x.bag: the files x.?.bag beside it, in name order
// (the order the system's own file listing gives).
std::vector<WideString> ListArchiveParts(const WideString& Text) {
  // For "C:\a\x.bag" the search pattern is "C:\a\x.?.bag". The listing yields bare names, so the
  // folder is put back in front after sorting.
  const WideString folder = WideExtractFilePath(Text);
  const WideString stem = WideExtractFileName(WideChangeFileExt(Text, u""));
  std::vector<WideString> names;
  for (const win::FindData& found : win::FindFiles(folder + stem + u".?.bag")) {
    if ((found.attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.name);
  }
  std::sort(names.begin(), names.end(),
            [](const WideString& a, const WideString& b) { return WideCompareText(a, b) < 0; });
  for (WideString& name : names) name = folder + name;
  return names;
}

// A referenced archive must lie beside the archive that names it: names that carry a
// folder part are not followed, nor names with control bytes (a zero byte would end the
// file name early and name another file).
bool IsPlainFileName(const AnsiString& Name) {
  // Without the unsigned cast, letters from 0x80 up could be negative as char and count as control
  // bytes.
  const bool control = std::any_of(Name.begin(), Name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return !Name.empty() && !control && Name.find_first_of("\\/:") == AnsiString::npos &&
         Name != "." && Name != "..";
}

// Removes one enclosing pair of quotes and halves doubled ones inside: "a""b" becomes a"b. Text
// that does not both begin and end with the quote comes back unchanged.
WideString Dequoted(const WideString& Text, char16_t Quote) {
  if (Text.size() < 2 || Text.front() != Quote || Text.back() != Quote) return Text;
  WideString result;
  for (std::size_t i = 1; i + 1 < Text.size(); ++i) {
    result.push_back(Text[i]);
    // The bound keeps the closing quote from being taken as the second half of a doubled one.
    if (Text[i] == Quote && i + 2 < Text.size() && Text[i + 1] == Quote) ++i;
  }
  return result;
}

// The look-up key of an item name: its file-name part as Windows-1252, cut to 12 bytes.
WF_HOT_PATH AnsiString ItemKey(std::u16string_view Name) {
  const std::u16string_view part = bagpath::FileNamePart(Name);
  const std::u16string_view head = part.substr(0, sizeof(BagEntry::Name));
  if (std::all_of(head.begin(), head.end(), [](char16_t c) { return c < 0x80; })) {
    return AnsiString(head.begin(), head.end());  // plain ASCII: no conversion needed
  }
  // The conversion comes before the cut, so the limit counts bytes. The case is left as it is;
  // FindInDirectory upper-cases the key for itself.
  return WideToAnsi(part).substr(0, sizeof(BagEntry::Name));
}

// Double quotes go first, so "'x'" loses both pairs, while '"x"' keeps its inner double quotes.
WideString Unquoted(const WideString& Text) { return Dequoted(Dequoted(Text, u'"'), u'\''); }

// The handle the item streams of a local archive share, and its view, which they copy from
// while they hold the handle.
struct SharedArchive {
  // File must stay declared before View: members are initialised in that order, and the view needs
  // the open handle and its size. Destruction runs the other way round, so the view goes first.
  explicit SharedArchive(const WideString& Path)
      : File(Path, fmOpenRead | fmShareDenyWrite),
        View(File.Handle(), static_cast<uint64_t>(File.Size())) {}
  TFileStream File;
  const win::FileView View;
};

}  // namespace

TBaggage::TBaggage() = default;

// Deleting a location stops its scan, which can run queued main-thread calls, so this is done
// while the other members still exist.
TBaggage::~TBaggage() { locations_.Clear(); }

// The key is the number of open locations, so with two open the next gets 2 and is asked before
// those with 1 and 0. The value is a signed byte: a count of 128 becomes -128, which sorts last.
int8_t TBaggage::NextOrderKey() const {
  return static_cast<int8_t>(static_cast<uint8_t>(locations_.Count() & 0xFF));
}

void TBaggage::Open(const WideString& Location) {
  TraceBaggage("TBaggage.Open #1");
  WideString ext = WideUpperCase(WideExtractFileExt(Location));
  // Whatever does not end in .bag, .exe or .dll is taken for a folder.
  if (ext != kBagExt && !IsProgramExtension(ext)) {
    // An empty location names no folder (it would otherwise become the root).
    const WideString folder = bagpath::IncludeTrailingDelimiter(Location);
    if (Location.empty() || !WideDirectoryExists(folder)) {
      throw EBaggage("Baggage directory does not exist!");
    }
    TraceBaggage("TBaggage.Open #2");
    auto location = std::make_unique<TBagObject>(TBagObject::kDirectory, WideString());
    location->Directory = folder;
    location->SetOrderKey(NextOrderKey());
    // Add takes the ownership, so the plain pointer is kept beforehand. The scan starts after Add,
    // so a location refused for a duplicate order key starts none.
    TBagObject* const added = location.get();
    locations_.Add(std::move(location));
    added->StartScan(folder);
    return;
  }

  TraceBaggage("TBaggage.Open #3");
  const bool remote = IsHttpUrl(Location) || IsHttpBagUrl(Location);
  // Decided by the first name and then used for every file of the walk.
  const uint8_t kinds = TBagObject::kArchiveFile | (remote ? TBagObject::kRemote : 0);
  int step = 0;
  int32_t continuation = 0;
  std::size_t partIndex = 0;
  WideString lastPattern;
  WideString text = Location;
  std::vector<WideString> further;
  std::vector<WideString> opened;
  TBagObject* lastOpened = nullptr;
  // Each file is listed once, so archives that name each other cannot make the walk go
  // round.
  auto enqueue = [&](const WideString& Path) {
    if (!WideSameText(Path, Location) && !ContainsPath(further, Path) &&
        !ContainsPath(opened, Path)) {
      further.push_back(Path);
    }
  };

  // Adds the archives that the location opened last names by its references.
  auto addReferences = [&] {
    if (lastOpened == nullptr) return;
    const WideString folder = WideExtractFilePath(lastOpened->Path);
    for (const BagEntry& entry : lastOpened->Entries) {
      if (!IsArchiveReference(entry) || !IsPlainFileName(entry.NameText())) continue;
      const WideString name = AnsiToWide(entry.NameText());
      // Takes the file's own spelling where one matches. Otherwise the name is queued as written,
      // and the attempt to open it decides.
      const WideString actual = bagpath::FindFileIgnoringCase(folder, name);
      enqueue(folder + (actual.empty() ? name : actual));
    }
  };

  // The first round opens Location as given; later rounds choose the next file from the one just
  // opened. A typical walk is x.exe, then x.bag when the program's archive continues there, then
  // x.1.bag and x.2.bag, until the queue has nothing left. An exception ends the walk but keeps
  // the locations opened so far.
  for (;;) {
    ext = WideUpperCase(WideExtractFileExt(text));
    if (step > 0) {
      if (IsProgramExtension(ext)) {
        // An appended archive continues in the sibling ".bag": that archive is opened
        // next, then its own parts.
        if (continuation != kBagLocationSibling) break;
        addReferences();
        text = WideChangeFileExt(text, u".bag");
        ext = kBagExt;
      } else if (ext == kBagExt) {
        if (!WideSameText(text, lastPattern)) {
          for (const WideString& part : ListArchiveParts(text)) enqueue(part);
          lastPattern = text;
        }
        addReferences();
        // A file listed before it was opened by another road (a program's sibling that its
        // own archive also names) is not opened again.
        while (partIndex < further.size() && ContainsPath(opened, further[partIndex])) ++partIndex;
        if (partIndex >= further.size()) break;
        text = further[partIndex++];
        ext = kBagExt;
      } else {
        break;
      }
    }
    opened.push_back(text);
    lastOpened = OpenArchiveStep(text, kinds, step, continuation);
    // A program may have been replaced by its sibling: the walk goes on from that one.
    text = lastOpened->Path;
    // Both names are recorded: after x.exe was replaced by x.bag, neither may be queued again.
    opened.push_back(text);
    ++step;
  }
}

// Opens one archive and adds it to the list. Continuation is an output that Open uses to choose
// the next file. The location joins the list only after its directory has been read, so a failure
// before that leaves the list as it was. The returned pointer stays owned by the list.
TBagObject* TBaggage::OpenArchiveStep(const WideString& Text, uint8_t Kinds, int Step,
                                      int32_t& Continuation) {
  WideString text = Text;
  const WideString ext = WideUpperCase(WideExtractFileExt(text));
  const bool remote = (Kinds & TBagObject::kRemote) != 0;

  auto openLocationStream = [&](int32_t& Value) {
    // The Baggage flag makes CreateStream look for a cached copy and compare its time stamp with
    // the server's.
    const TBaggageStreamFlags flags =
        External |
        ((remote && WideUpperCase(WideExtractFileExt(text)) == kBagExt) ? bagflags::Baggage : 0);
    std::unique_ptr<TBaggageStream> stream = CreateStream(text, flags);
    Value = GetBaggageLocation(this, *stream, false);
    if (Value == -1) throw EBaggage(u"GetBaggageLocation failed for \"" + text + u"\"!");
    return stream;
  };

  int32_t value = 0;
  std::unique_ptr<TBaggageStream> stream = openLocationStream(value);
  // A program whose word names its sibling is replaced by that sibling, once.
  if (ext == kExeExt && value == kBagLocationSibling) {
    text = WideChangeFileExt(text, u".bag");
    stream = openLocationStream(value);
  }

  auto location = std::make_unique<TBagObject>(Kinds, text);
  // The offset is an unsigned 32-bit number carried in a signed one: -2147483648 means 2147483648.
  // Only -1 is set aside for "none found".
  if (static_cast<uint32_t>(value) > static_cast<uint64_t>(stream->Size())) {
    throw EBaggage(u"Baggage location is beyond stream of \"" + text + u"\"!");
  }
  stream->Seek(static_cast<uint32_t>(value), soBeginning);

  // Bit 2 of SourceState is set by CreateStream when the stream reads a cached file.
  const bool cacheCopy = (stream->SourceState & 2) != 0;
  const bool keepCopy = remote && !cacheCopy;
  // What is read from here on is kept, so that the header and directory can go to the cache below
  // without a second request.
  if (keepCopy) stream->SetBuffered(true, static_cast<int32_t>(value));

  int64_t lowest = 0;
  int64_t highest = 0;
  ReadBaggageDirectory(location.get(), *stream, Continuation, false, lowest, highest);

  // A cached copy need not hold the items themselves, so its size says nothing about where they
  // end.
  if (!cacheCopy && highest > stream->Size()) {
    const WideString message =
        u"Baggage header references items beyond actual size for \"" + text + u"\"!";
    if (RaiseOnHeaderError != 0) throw EBaggage(message);
    // In this mode the user is told and the location is still opened.
    win::MessageBoxW(nullptr, message, u"Baggage", win::MB_TASKMODAL | win::MB_ICONERROR);
  }
  if (keepCopy) stream->SetBuffered(false);
  // Item streams of a local archive read through one shared read-only handle, so opening
  // an item costs no file open.
  if (!remote) {
    auto shared = std::make_shared<SharedArchive>(text);
    // The pointer shows the file but owns the whole SharedArchive, so the view lives until the
    // last item stream lets go of the handle.
    location->ArchiveFile = std::shared_ptr<TFileStream>(shared, &shared->File);
    location->ArchiveView = &shared->View;
  } else if (!cacheCopy) {
    // For a cached copy the size stays unknown, since the copy's size is not the archive's.
    location->RemoteSize = stream->Size();
    if (const auto* source = dynamic_cast<const TRemoteSource*>(stream->Source())) {
      location->RemoteConnection = source->Connection();
    }
  }
  // A key of 0 in the header counts as not given. Any other key is used as it stands, and Add
  // throws if an open location already has it.
  if (location->OrderKey() == 0) location->SetOrderKey(NextOrderKey());
  TBagObject* const added = location.get();
  locations_.Add(std::move(location));
  if (keepCopy) {
    // Comes after Add, so an archive that was refused is not cached.
    CacheItem(text, u"baggage" + AnsiToWide(std::to_string(Step)), true, stream->Copy());
  }
  return added;
}

void TBaggage::Initialize(const WideString& Switch) {
  TraceBaggage("TBaggage.Initialize");
  if (!IsLibraryOrIdeHost()) {
    InstallCustomMMIOProc("BAG ");
    InstallCustomMMIOProc("EXE ");
  }
  Open(ExtractLocation(Switch));
}

void TBaggage::InitializeFromCommandLine(bool OwnBaggageOnly) {
  InitializeFromCommandLine(OwnBaggageOnly, ProgramParameters());
}

void TBaggage::InitializeFromCommandLine(bool OwnBaggageOnly,
                                         const std::vector<WideString>& Params) {
  std::vector<WideString> list;
  for (std::size_t i = 0; i < Params.size(); ++i) {
    if (i == 0) {
      // The first parameter is the program itself: when it carries an archive, it is turned into a
      // switch like those a user types.
      if (HasBaggage(Params[0], true, this)) list.push_back(u"/BAG=" + Params[0]);
    } else if (!OwnBaggageOnly && Params[i].find(u"/BAG=") != WideString::npos) {
      list.push_back(Params[i]);
    }
  }
  InitializeList(list);
}

void TBaggage::InitializeList(const std::vector<WideString>& List) {
  for (const WideString& entry : List) {
    if (entry.size() >= 5 && WideSameText(std::u16string_view(entry).substr(0, 5), u"/BAG=")) {
      Initialize(entry);
    }
  }
}

// Quotes are removed twice, around the whole switch and then around the path: "/BAG='C:\a b.bag'"
// first becomes /BAG='C:\a b.bag' and then C:\a b.bag. A bare "/BAG=" gives an empty text, which
// Open refuses.
WideString TBaggage::ExtractLocation(const WideString& Switch) {
  const WideString dequoted = Unquoted(Switch);
  return Unquoted(dequoted.size() > 5 ? dequoted.substr(5) : WideString());
}

void TBaggage::Clear() {
  locations_.Clear();
  // Must test the same condition as Initialize, so that handlers are removed just where they were
  // installed.
  if (!IsLibraryOrIdeHost()) {
    RemoveCustomMMIOProc("EXE ");
    RemoveCustomMMIOProc("BAG ");
  }
}

// Index belongs to the returned location and is -1 when nothing is found. An empty key, as from a
// name that ends in a delimiter, matches no entry.
WF_HOT_PATH TBagObject* TBaggage::FindItem(const WideString& Name, int& Index) {
  Index = -1;
  const AnsiString key = ItemKey(Name);
  for (int i = 0; i < locations_.Count(); ++i) {
    TBagObject* const location = locations_[i];
    // Until the scan has delivered, Entries is neither complete nor sorted, so the folder itself
    // is asked.
    if ((location->Kinds & TBagObject::kDirectory) != 0 && location->ScanFinished == 0 &&
        !key.empty()) {
      const int found = FindInDirectory(location, key);
      if (found >= 0) {
        Index = found;
        return location;
      }
    }
    if (key.empty()) continue;
    const int found = location->FindEntry(key);
    if (found >= 0) {
      Index = found;
      return location;
    }
  }
  return nullptr;
}

// Finds an item while the scan still runs, adding the file to Entries on its first use. The
// returned index holds only until ScanDone replaces the whole vector.
int TBaggage::FindInDirectory(TBagObject* Location, const AnsiString& Key) {
  const AnsiString key = AnsiUpperCase(Key).substr(0, sizeof(BagEntry::Name));
  // The few entries here lie in the order they were asked for, so they are searched one by one.
  // Their names are upper-case, hence the converted key.
  for (std::size_t i = 0; i < Location->Entries.size(); ++i) {
    if (Location->Entries[i].NameText() == key) return static_cast<int>(i);
  }
  const WideString file = bagpath::FindFileIgnoringCase(Location->Directory, AnsiToWide(key));
  if (file.empty()) return -1;
  BagEntry entry = TBagReaderThread::EntryForFile(file, WideFileSize(Location->Directory + file));
  // The index must go before the entries change, as it describes the vector as it was.
  Location->NameIndex.Clear();
  Location->Entries.push_back(entry);
  return static_cast<int>(Location->Entries.size()) - 1;
}

WF_HOT_PATH std::unique_ptr<TBaggageStream> TBaggage::CreateStream(const WideString& Name,
                                                                   TBaggageStreamFlags Flags) {
  TraceBaggage("TBaggage.CreateStream #1");
  bool cached = false;
  bool localSource = true;
  int index = -1;
  const TBagObject* const location = FindItem(Name, index);
  const bool remoteLocation = location != nullptr && (location->Kinds & TBagObject::kRemote) != 0;
  // Items of a remote location go through the cache, and so does a file opened with the Baggage
  // flag, which is how a remote archive's own header is asked for.
  const bool useCache = remoteLocation || (Flags & bagflags::Baggage) != 0;
  if (location != nullptr) {
    localSource = !remoteLocation;
    if (!remoteLocation) Flags &= static_cast<TBaggageStreamFlags>(~(ReadAhead | CacheAfterRead));
  }

  TraceBaggage("TBaggage.CreateStream #2");
  WideString local;
  if (useCache) {
    // Items are cached under the archive and their name; a remote archive's own header
    // and directory under its location and "baggage0".
    const WideString& cacheLocation = location != nullptr ? location->Path : Name;
    const WideString cacheItem = location != nullptr ? Name : WideString(u"baggage0");
    // An item "dir/a.bmp" of the archive P is cached under "P#a.bmp"; its folder part plays no
    // role.
    const WideString key = cacheLocation + u"#" + WideExtractFileName(cacheItem);
    // Only archive headers are checked for age, as that means opening the remote file; a cached
    // item is used as it is.
    if (GetCachedFile(key, local) &&
        ((Flags & bagflags::Baggage) == 0 || !IsRemoteNewer(cacheLocation, local))) {
      // The cached copy is an ordinary local file, so reading ahead, buffering and storing it
      // again are all switched off.
      Flags = static_cast<TBaggageStreamFlags>((Flags & ~(ReadAhead | CacheAfterRead | Buffered)) |
                                               External);
      cached = true;
    }
  }
  // The stream would look the item up again; hand it what was found.
  const bool sameLookup = !cached && (Flags & External) == 0;
  auto stream = std::make_unique<TBaggageStream>(cached ? local : Name, Flags, this,
                                                 sameLookup ? location : nullptr, index);
  // Bit 1 marks a local source and bit 2 a cached copy: a cached file gives 3, an uncached item of
  // a remote location 0, and the rest 1.
  stream->SourceState = static_cast<uint8_t>((cached ? 3 : 0) | (localSource ? 1 : 0));
  TraceBaggage("TBaggage.CreateStream #3");
  return stream;
}

// Whether the archive at Location carries a newer time stamp than its cached header copy.
bool TBaggage::IsRemoteNewer(const WideString& Location, const WideString& CachedFile) {
  auto stampOf = [this](const WideString& Path, bool Local) {
    // Built directly and not through CreateStream, which would call IsRemoteNewer again for a
    // cached archive.
    TBaggageStream stream(Path, External, this);
    const int32_t value = GetBaggageLocation(this, stream, false);
    if (value == -1) throw EBaggage(u"GetBaggageLocation failed for \"" + Path + u"\"!");
    // The cached copy has the header at its very start, while the original may have other bytes
    // before it.
    stream.Seek(Local ? 0 : static_cast<uint32_t>(value), soBeginning);
    BagHeader header;
    ReadBaggageHeader(nullptr, stream, header);
    return header.TimeStamp;
  };
  // Equal stamps keep the cached copy.
  return stampOf(Location, false) > stampOf(CachedFile, true);
}

// With no location open the file system is asked for the full name. Otherwise only the file-name
// part counts, and a file outside the open locations is not looked for.
bool TBaggage::ItemExists(const WideString& Name) {
  if (locations_.Count() == 0) {
    if (Impersonate == 0) return WideFileExists(Name);
    return ImpersonatedFileExists(TImpersonation{UserName, Domain, Password, LogonCheck}, Name);
  }
  int index = -1;
  return FindItem(WideExtractFileName(Name), index) != nullptr;
}

// Combines the kind bits: a local archive (1) and a folder (2) together give 3, and no location
// gives 0.
uint8_t TBaggage::LocationKinds() const {
  uint8_t kinds = 0;
  for (int i = 0; i < locations_.Count(); ++i) kinds |= locations_[i]->Kinds;
  return kinds;
}

bool TBaggage::HasArchiveLocation() const {
  for (int i = 0; i < locations_.Count(); ++i) {
    // Remote archives count too, as Open gives them both bits.
    if ((locations_[i]->Kinds & TBagObject::kArchiveFile) != 0) return true;
  }
  return false;
}

std::vector<WideString> ProgramParameters() {
  std::vector<WideString> params;
  const int count = WideParamCount();
  // Starts at 0, the program's own name, and includes count, so the list is never empty; Baggage()
  // relies on that for its first element.
  for (int i = 0; i <= count; ++i) params.push_back(WideParamStr(i));
  return params;
}

TBaggage& Baggage() {
  static TBaggage instance;
  // Runs once, on the first call and after the instance is complete. The instance is passed by
  // address because calling Baggage() from in here would re-enter this initialiser, which C++
  // leaves undefined.
  static const bool started = [] {
    if (!IsLibrary()) {
      try {
        instance.CarriesBaggage = HasAppendedBaggage(ProgramParameters()[0], &instance) ? 1 : 0;
      } catch (const Exception&) {
        // A program file that cannot be examined counts as carrying nothing, so the first call
        // does not fail over it.
        instance.CarriesBaggage = 0;
      }
    }
    return true;
  }();
  (void)started;
  return instance;
}

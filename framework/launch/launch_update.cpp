// Bringing the target folder up to date from a ZIP archive (a local file, an item of the
// open archive set, or a remote file): open it through the baggage streams, stop when the
// folder's copy is current, else load a remote file whole and extract every item.
#include <cerrno>
#include <memory>

#include "framework/archives/bag_object.h"
#include "framework/archives/bag_paths.h"
#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/launch/launch_control.h"
#include "framework/launch/zip_archive.h"
#include "framework/launch/zip_extract.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/files/folderbelow.h"
#include "platform/win/volumes.h"

class TLaunchControl::ExtractHost : public TExtractHost {
 public:
  explicit ExtractHost(TLaunchControl& Control) : control_(Control) {}
  void Log(const AnsiString& Line) override { control_.log_.Add(Line); }
  void ItemProgress(int Percent) override { control_.SetProgress(Percent, 100); }
  bool AbortRequested() override { return control_.AskAbort(); }

 private:
  TLaunchControl& control_;
};

namespace {

bool StartsWithHttps(const AnsiString& Location) {
  return LowerCase(std::string_view(Location).substr(0, 8)) == "https://";
}

}  // namespace

void TLaunchControl::UpdateFromBaggage(const AnsiString& Location) {
  log_.Add("Creating baggage stream...");
  const WideString location = AnsiToWide(Location);
  const bool remote = IsHttpUrl(location) || IsHttpBagUrl(location);
  // A program fetched over plain HTTP could have been replaced on the way.
  if (remote && Location == programLocation_ && !StartsWithHttps(Location)) {
    throw Exception("Course programs are only taken from https:// locations or local files!");
  }
  TBaggageStreamFlags flags =
      remote ? (bagflags::External | bagflags::ReadPaged) : bagflags::External;
  if (!remote && !WideFileExists(location)) {
    // Not a file: an item of the open archive set (a course shipped inside an archive).
    int index = -1;
    const TBagObject* holder = Baggage().FindItem(WideExtractFileName(location), index);
    if (holder != nullptr) {
      flags = 0;
      // An item of a remote archive comes over the network just the same.
      if ((holder->Kinds & TBagObject::kRemote) != 0 && Location == programLocation_ &&
          !StartsWithHttps(WideToAnsi(holder->Path))) {
        throw Exception("Course programs are only taken from https:// locations or local files!");
      }
    }
  }
  std::unique_ptr<TBaggageStream> stream = Baggage().CreateStream(location, flags);
  log_.Add("Stream size: " + IntToStr(stream->Size()) + " bytes");
  log_.Add("Creating archive...");
  log_.Add("Loading archive...");
  TZipArchive archive(*stream, location);
  log_.Add("Archive loaded.");
  const WideString folder = WideIncludeTrailingBackslash(AnsiToWide(TargetDir));
  // Nothing is written while any item would land outside the target folder, or would be
  // unpacked wrongly beside the others.
  const auto refuse = [this](const TZipItem& Item, const AnsiString& Why) {
    log_.Add("Refused archive item " + WideToAnsi(Item.Name) + " (" + Why + ")");
    throw EZipError("Archive item " + WideToAnsi(Item.Name) + " refused (" + Why + ")");
  };
  // Only the program's own archive may write the program file: another archive (one
  // fetched over plain HTTP, say) would replace what the program's archive delivered.
  const bool programArchive = Location == programLocation_;
  const WideString programFile = WideUpperCase(folder + AnsiToWide(localProgramName_));
  for (const TZipItem& item : archive.Items()) {
    if (item.Name.empty()) continue;  // skipped below as well: nothing is written for it
    AnsiString why;
    if (!SafeItemName(item, why)) refuse(item, why);
    if (!programArchive && !item.IsFolder &&
        WideUpperCase(ItemFileName(folder, item.Name)) == programFile) {
      refuse(item, "the course program's file, in the archive " + Location);
    }
  }
  const TZipItem* duplicate = nullptr;
  AnsiString why;
  if (!SafeItemSet(archive.Items(), duplicate, why)) refuse(*duplicate, why);
  // The launch's target folder as it walked and judged it; an update on its own walks it
  // here, by the same rules.
  std::unique_ptr<win::FoldersBelow> own;
  win::FoldersBelow* tree = heldTarget_;
  if (tree == nullptr) {
    own = std::make_unique<win::FoldersBelow>(win::NativeFileName(folder), true);
    tree = own.get();
  }
  if (tree->Error() == EPERM) {
    log_.Add("Target folder refused (" + tree->Why() + ")");
    throw Exception("Target folder refused (" + tree->Why() + ")");
  }
  ExtractHost host(*this);
  if (ArchiveIsCurrent(archive, *tree, folder, host)) {
    if (own) own->Keep();
    return;
  }
  if (remote) {
    log_.Add("Duplicating...");
    SetStatus("Duplicating...");
    stream->SetFlags(stream->Flags() & ~bagflags::ReadPaged);
    stream->OnProgress = [this](int32_t Total, int32_t Done, bool& Abort) {
      SetProgress(Done, Total);
      if (AskAbort()) Abort = true;
    };
    stream->LoadWhole();
  }
  log_.Add("Base directory: " + WideToAnsi(folder));
  log_.Add("Extracting...");
  SetStatus("Extracting...");
  // The course reads a data archive's files together: they change together or not at all.
  if (!programArchive) {
    ExtractAllItems(archive, *tree, folder, host);
  } else {
    TLeftoverTemporaries leftovers;
    for (const TZipItem& item : archive.Items()) {
      if (item.Name.empty() || item.IsFolder) continue;
      ExtractItem(archive, item, *tree, folder, host, leftovers);
    }
  }
  if (own) own->Keep();
}

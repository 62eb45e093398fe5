/*
 * Turns the plain files of a folder into a sorted baggage directory on an idle-priority thread.
 * Execute runs ScanFolder, which builds each record with EntryForFile, and then hands the vector
 * to the owning location through Synchronize. The shared stop flag is read during the listing,
 * after it and once more at the hand-over.
 */
#include "framework/archives/bag_reader_thread.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "framework/archives/bag_object.h"
#include "framework/archives/bag_paths.h"
#include "platform/rtl/textcase.h"
#include "platform/win/findfile.h"

namespace {
constexpr std::size_t kEntryGrowth = 512;
}

TBagReaderThread::TBagReaderThread(TBagObject* Location, const WideString& Folder)
    : location_(Location), folder_(bagpath::IncludeTrailingDelimiter(Folder)) {
  SetPriority(tpIdle);
}

TBagReaderThread::~TBagReaderThread() {
  // Stop comes before the wait so that a hand-over still queued finds the flag set and delivers
  // nothing. The wait must end before the members go, because Execute reads folder_ and state_.
  Stop();
  Terminate();
  WaitFor();
}

BagEntry TBagReaderThread::EntryForFile(const WideString& FileName, int64_t Size) {
  BagEntry entry{};
  // The cut follows the conversion, so it counts bytes: "readme_first.txt" becomes "README_FIRST"
  // and loses its extension.
  const AnsiString name = AnsiUpperCase(WideToAnsi(FileName)).substr(0, sizeof entry.Name);
  entry.NameLength = static_cast<uint8_t>(name.size());
  std::memcpy(entry.Name, name.data(), name.size());
  // The field has 32 bits: a negative size becomes 0 and one of 4 GiB or more becomes 4294967295.
  entry.Size =
      static_cast<uint32_t>(std::clamp<int64_t>(Size, 0, std::numeric_limits<uint32_t>::max()));
  return entry;
}

std::vector<BagEntry> TBagReaderThread::ScanFolder(const WideString& Folder,
                                                   const TBagScanState& State) {
  std::vector<BagEntry> entries;
  entries.reserve(kEntryGrowth);
  constexpr uint32_t kNotPlain = win::FILE_ATTRIBUTE_DIRECTORY | win::FILE_ATTRIBUTE_HIDDEN;
  for (const win::FindData& found :
       win::FindFiles(bagpath::IncludeTrailingDelimiter(Folder) + u"*.*")) {
    if (State.Stop) return {};
    if ((found.attributes & kNotPlain) != 0) continue;
    if (entries.size() == entries.capacity()) entries.reserve(entries.size() + kEntryGrowth);
    entries.push_back(EntryForFile(found.name, found.size));
  }
  if (State.Stop) return {};
  // The sort takes inclusive bounds, so an empty list, whose last index would be -1, is kept away
  // from it.
  if (!entries.empty()) SortBaggageDirectory(entries, 0, static_cast<int>(entries.size()) - 1);
  return entries;
}

void TBagReaderThread::Execute() {
  std::vector<BagEntry> entries = ScanFolder(folder_, state_);
  if (state_.Stop) return;
  // Runs on the main thread, where Stop is set, so a stopped scan hands nothing over.
  Synchronize([this, &entries] {
    if (!state_.Stop) location_->ScanDone(std::move(entries));
  });
}

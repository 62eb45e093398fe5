#include "framework/archives/bag_reader_thread.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>

#include "framework/archives/bag_object.h"
#include "framework/archives/bag_paths.h"
#include "platform/rtl/textcase.h"

namespace {
constexpr std::size_t kEntryGrowth = 512;
}

TBagReaderThread::TBagReaderThread(TBagObject* Location, const WideString& Folder)
    : location_(Location), folder_(bagpath::IncludeTrailingDelimiter(Folder)) {
  SetPriority(tpIdle);
}

TBagReaderThread::~TBagReaderThread() {
  Stop();
  Terminate();
  WaitFor();
}

BagEntry TBagReaderThread::EntryForFile(const WideString& FileName, int64_t Size) {
  BagEntry entry{};
  const AnsiString name = AnsiUpperCase(WideToAnsi(FileName)).substr(0, sizeof entry.Name);
  entry.NameLength = static_cast<uint8_t>(name.size());
  std::memcpy(entry.Name, name.data(), name.size());
  entry.Size =
      static_cast<uint32_t>(std::clamp<int64_t>(Size, 0, std::numeric_limits<uint32_t>::max()));
  return entry;
}

std::vector<BagEntry> TBagReaderThread::ScanFolder(const WideString& Folder,
                                                   const TBagScanState& State) {
  std::vector<BagEntry> entries;
  entries.reserve(kEntryGrowth);
  std::error_code error;
  std::filesystem::directory_iterator it(bagpath::NativePath(Folder), error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (State.Stop) return {};
    const std::filesystem::directory_entry& item = *it;
    const std::string name = item.path().filename().string();
    // Plain files only: no folders, no hidden files.
    std::error_code statError;
    if (name.empty() || name[0] == '.' || !item.is_regular_file(statError)) continue;
    const auto size = item.file_size(statError);
    if (entries.size() == entries.capacity()) entries.reserve(entries.size() + kEntryGrowth);
    entries.push_back(EntryForFile(Utf8ToWide(name), statError ? 0 : static_cast<int64_t>(size)));
  }
  if (State.Stop) return {};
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

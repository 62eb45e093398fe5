// Opens the fuzzed bytes as an archive file (and as a program carrying one), then reads
// every item the directory names through item streams in every local read mode, seeking
// around. A damaged archive must end in EBaggage, never in a crash or a read outside its
// file.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/archives/baggage_stream.h"
#include "framework/archives/webbag_protocol.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/messagebox.h"

namespace {

// A folder of this process's own, so that the parts and references a fuzzed archive names
// can only reach files of this run.
// Kept alive to the very end, as the exit handler removes it.
const std::string& ScratchFolder() {
  static const std::string* const folder = [] {
    auto* path = new std::string("/tmp/archives_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(*path);
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return path;
  }();
  return *folder;
}

std::string ScratchFile(const char* extension) { return ScratchFolder() + "/x" + extension; }

void WriteFile(const std::string& path, const uint8_t* data, std::size_t size) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

void ReadEveryItem(TBaggage& set) {
  static const TBaggageStreamFlags kModes[] = {0, bagflags::ReadPaged, bagflags::Buffered,
                                               bagflags::NoBuffer};
  std::vector<char> buffer(4096);
  for (int l = 0; l < set.LocationCount(); ++l) {
    const TBagObject* location = set.Locations(l);
    for (const BagEntry& entry : location->Entries) {
      for (const TBaggageStreamFlags mode : kModes) {
        try {
          auto stream = set.CreateStream(AnsiToWide(entry.NameText()), mode);
          while (stream->Read(buffer.data(), static_cast<int32_t>(buffer.size())) > 0) {
          }
          stream->Seek(-700, soEnd);
          stream->Read(buffer.data(), 1500);
          stream->Seek(-5, soBeginning);
          stream->Read(buffer.data(), 3);
        } catch (const Exception&) {
          // Items that cannot be opened (references to absent archives, names that no
          // location holds) are expected in damaged input.
        }
      }
    }
  }
}

void OpenAndRead(const std::string& path, bool raiseOnHeaderError) {
  TBaggage set;
  set.RaiseOnHeaderError = raiseOnHeaderError ? 1 : 0;
  try {
    set.Open(Utf8ToWide(path));
  } catch (const Exception&) {
  }
  ReadEveryItem(set);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    win::SetMessageBoxHandler([](const win::MessageBoxRequest&) { return win::IDOK; });
    return true;
  }();
  (void)quiet;
  const std::string bag = ScratchFile(".bag");
  WriteFile(bag, data, size);
  OpenAndRead(bag, true);
  OpenAndRead(bag, false);
  const std::string exe = ScratchFile(".exe");
  WriteFile(exe, data, size);
  OpenAndRead(exe, false);
  // The same bytes as a web server's reply: its error page and its headers.
  const std::string reply(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 16384));
  if (HtmlToPlainText(reply).find("\r\n\r\n") != std::string::npos) __builtin_trap();
  HeadersForLog(reply);
  std::remove(bag.c_str());
  std::remove(exe.c_str());
  return 0;
}

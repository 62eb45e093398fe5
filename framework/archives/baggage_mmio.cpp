/*
 * Lets the multimedia file API read baggage items by routing its open, read, seek and close
 * messages to a TBaggageStream. One half keeps a counted registry of extensions, so the procedure
 * is installed with the system at the first request and removed at the last. The other half is the
 * procedure itself: an open splits the compound name, creates the stream through Baggage() and
 * parks the pointer in the record, where the later messages find it until the close deletes it.
 * Installations and removals must therefore be paired per extension.
 */
#include "framework/archives/baggage_mmio.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "framework/archives/baggage.h"
#include "framework/archives/baggage_error.h"
#include "framework/archives/baggage_stream.h"
#include "platform/rtl/textcase.h"
#include "platform/rtl/widefiles.h"
#include "platform/win/messagebox.h"
#include "platform/win/modules.h"

namespace {

// The development host whose runs must not install procedures (upper-cased file name).
constexpr char16_t kDevelopmentHostExe[] = u"IDEHOST";

// Installed extensions (upper-cased) with their counts; exists while one is installed.
using ProcRegistry = std::vector<std::pair<AnsiString, int>>;
std::unique_ptr<ProcRegistry> gProcRegistry;

// Serves only as a test for blank input; the registry key keeps its blanks, so a removal must pass
// the same spacing as its installation.
AnsiString Trimmed(const AnsiString& Text) {
  const std::size_t first = Text.find_first_not_of(" \t\r\n");
  if (first == AnsiString::npos) return AnsiString();
  return Text.substr(first, Text.find_last_not_of(" \t\r\n") - first + 1);
}

// Dereferences the registry without a test, so callers make sure it exists first.
ProcRegistry::iterator FindExtension(const AnsiString& Upper) {
  return std::find_if(gProcRegistry->begin(), gProcRegistry->end(),
                      [&](const auto& entry) { return entry.first == Upper; });
}

// "$" followed by hexadecimal digits as the run time reads it: at most 8 digits.
uint8_t FlagsFromText(const AnsiString& Head) {
  const WideString stem = WideExtractFileName(WideChangeFileExt(AnsiToWide(Head), u""));
  // Eight hexadecimal digits just fill the 32-bit value, so the loop below cannot overflow. A name
  // without a "+" arrives here empty and yields 0.
  if (stem.empty() || stem.size() > 8) return 0;
  uint32_t value = 0;
  for (const char16_t c : stem) {
    int digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0) return 0;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  // Only the low byte survives: "14.BAG" gives 0x14, and "114.BAG" gives 0x114, which is cut to
  // 0x14 as well.
  return static_cast<uint8_t>(value & 0xFF);
}

TBaggageStream* StreamOf(const win::MMIOINFO* Info) {
  return reinterpret_cast<TBaggageStream*>(Info->adwInfo[0]);
}

}  // namespace

bool IsLibrary() {
  // The function's own address identifies the module that contains this code, which differs from
  // the program's file when the code sits in a library. If either name can't be obtained, the
  // answer is false.
  const std::u16string module = win::ModuleFileNameOf(reinterpret_cast<const void*>(&IsLibrary));
  const std::u16string program = win::ProgramFileName();
  return !module.empty() && !program.empty() && module != program;
}

bool IsLibraryOrIdeHost() {
  if (IsLibrary()) return true;
  const std::vector<WideString> params = ProgramParameters();
  const WideString exe = WideUpperCase(WideChangeFileExt(WideExtractFileName(params[0]), u""));
  return exe == kDevelopmentHostExe;
}

void InstallCustomMMIOProc(const AnsiString& Extension) {
  if (Trimmed(Extension).empty()) return;
  if (gProcRegistry == nullptr) gProcRegistry = std::make_unique<ProcRegistry>();
  const AnsiString upper = AnsiUpperCase(Extension);
  const auto it = FindExtension(upper);
  if (it != gProcRegistry->end()) {
    it->second += 1;
    return;
  }
  const win::FOURCC fcc = win::mmioStringToFOURCCA(upper.c_str(), 0);
  if (win::mmioInstallIOProcA(fcc, &BaggageMMIOProc, win::MMIO_INSTALLPROC) == nullptr) {
    // Drops a registry created just for this call, so that it exists only while something is
    // installed. The entry is added after success, so a failure leaves no count behind.
    if (gProcRegistry->empty()) gProcRegistry.reset();
    throw EBaggage("mmioInstallIOProc failed for extension \"" + upper + "\"!");
  }
  gProcRegistry->emplace_back(upper, 1);
}

void RemoveCustomMMIOProc(const AnsiString& Extension) {
  if (Trimmed(Extension).empty() || gProcRegistry == nullptr) return;
  const AnsiString upper = AnsiUpperCase(Extension);
  const auto it = FindExtension(upper);
  if (it == gProcRegistry->end()) {
    throw EBaggage("RemoveCustomMMIOProc failed for extension \"" + upper + "\"!");
  }
  // The last installation takes the procedure out of the system before its entry goes; higher
  // counts only drop by one.
  if (it->second < 2) {
    win::mmioInstallIOProcA(win::mmioStringToFOURCCA(upper.c_str(), 0), nullptr,
                            win::MMIO_REMOVEPROC);
    gProcRegistry->erase(it);
    if (gProcRegistry->empty()) gProcRegistry.reset();
  } else {
    it->second -= 1;
  }
}

int CustomMMIOProcCount(const AnsiString& Extension) {
  if (gProcRegistry == nullptr) return 0;
  const auto it = FindExtension(AnsiUpperCase(Extension));
  return it == gProcRegistry->end() ? 0 : it->second;
}

win::LRESULT BaggageMMIOProc(char* Info, unsigned Message, win::LPARAM Param1, win::LPARAM Param2) {
  auto* const info = reinterpret_cast<win::MMIOINFO*>(Info);
  switch (Message) {
    case win::MMIOM_OPEN: {
      if (info->dwFlags == win::MMIO_PARSE) return 0;
      const AnsiString name = Param1 != 0 ? reinterpret_cast<const char*>(Param1) : "";
      const std::size_t plus = name.find('+');
      // The first "+" splits the name, so "14.BAG+A+B.WAV" asks for item "A+B.WAV".
      const AnsiString item = plus == AnsiString::npos ? name : name.substr(plus + 1);
      const AnsiString head = plus == AnsiString::npos ? AnsiString() : name.substr(0, plus);
      try {
        std::unique_ptr<TBaggageStream> stream =
            Baggage().CreateStream(AnsiToWide(item), FlagsFromText(head));
        // Ownership passes to the record here; from now on only MMIOM_CLOSE frees the stream.
        info->adwInfo[0] = reinterpret_cast<std::uintptr_t>(stream.release());
        info->lDiskOffset = 0;
        return 0;
      } catch (const std::exception& failure) {
        // Nothing is thrown into the multimedia API, whatever failed.
        info->adwInfo[0] = 0;
        const auto* own = dynamic_cast<const Exception*>(&failure);
        const WideString message = own != nullptr ? own->Message() : Utf8ToWide(failure.what());
        win::MessageBoxW(nullptr, message, u"Baggage", win::MB_TASKMODAL | win::MB_ICONERROR);
        TraceBaggage("Baggage.CreateStream @ MMIOProc\r\n" + WideToAnsi(message));
        return -1;
      }
    }
    case win::MMIOM_READ: {
      TBaggageStream* const stream = StreamOf(info);
      if (stream == nullptr || Param1 == 0 || Param2 < 0) return -1;
      try {
        const int32_t got =
            stream->Read(reinterpret_cast<void*>(Param1),
                         static_cast<int32_t>(std::min<win::LPARAM>(Param2, INT32_MAX)));
        // Advances by the bytes delivered, which may be fewer than requested at the item's end.
        info->lDiskOffset += got;
        return got;
      } catch (const std::exception&) {
        return -1;
      }
    }
    case win::MMIOM_SEEK: {
      TBaggageStream* const stream = StreamOf(info);
      if (stream == nullptr) return -1;
      // An origin other than the three must not wrap into one of them: it moves to 0.
      const int origin = Param2 >= soBeginning && Param2 <= soEnd ? static_cast<int>(Param2) : 3;
      try {
        // Records the position the stream reports, since it clamps targets to the item: seeking to
        // 500 in a 300-byte item stores 300.
        info->lDiskOffset = static_cast<int32_t>(
            stream->Seek(static_cast<int32_t>(Param1), static_cast<TSeekOrigin>(origin)));
        return 0;
      } catch (const std::exception&) {
        return -1;
      }
    }
    case win::MMIOM_CLOSE:
      delete StreamOf(info);
      info->adwInfo[0] = 0;
      return 0;
    default:
      return 0;
  }
}

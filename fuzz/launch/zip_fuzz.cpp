// Reads the fuzzed bytes as a course archive (a ZIP archive read through our stream, every
// item's name judged and every item decompressed) and as a program file (checksum,
// appended archive, native program bounds). Damaged input must end in an exception of the
// run time, never in a crash or a read outside the bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/launch/program_file.h"
#include "framework/launch/zip_archive.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream source;
  if (size > 0) source.WriteBuffer(data, static_cast<int64_t>(size));
  try {
    TZipArchive archive(source, u"fuzz.zip");
    for (const TZipItem& item : archive.Items()) {
      AnsiString why;
      (void)SafeItemName(item, why);
      if (item.IsFolder || item.Size > (1 << 22)) continue;  // no bombs
      TMemoryStream target;
      try {
        archive.Extract(item, target, nullptr);
      } catch (const Exception&) {
      }
    }
  } catch (const Exception&) {
  }
  const TProgramFile file(std::vector<uint8_t>(data, data + size));
  const std::span<const uint8_t> image = file.NativeImage();
  volatile uint8_t touch = 0;
  if (!image.empty()) touch = image.front() ^ image.back();  // inside the file's bytes (ASan)
  (void)touch;
  (void)ProgramFilePasses(file, {});
  return 0;
}

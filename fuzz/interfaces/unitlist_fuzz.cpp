// Reads the fuzzed bytes as a unit-tree document and as option text. A broken document
// must end in EUnitListError (or be read), never in a crash or a read outside the text.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/interfaces/unit_list.h"
#include "platform/rtl/streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  TMemoryStream stream;
  if (size > 0) stream.Write(bytes.data(), static_cast<int32_t>(size));
  stream.Seek(0, soBeginning);
  TUnitList root;
  try {
    root.LoadFromStream(stream);
  } catch (const EUnitListError&) {
  }
  TPropertyList options;
  options.Parse(bytes);
  (void)DecodeEntities(bytes, kAllEntities);
  return 0;
}

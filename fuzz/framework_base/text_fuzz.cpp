// Outside texts the framework parses: command lines, configured paths with escapes and
// placeholders, comma texts, and text files read into wide string lists.

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/base/fileutils.h"
#include "framework/base/paths.h"
#include "framework/base/unicodeutils.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/stringlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const WideString wide = AnsiToWide(bytes);

  const int count = WideParamCount(&wide);
  for (int i = 1; i <= count + 1; ++i) WideParamStr(i, &wide);

  UnescapePercentA(bytes);
  try {
    ExpandPathPlaceholders(wide);
  } catch (const Exception&) {
    // A folder that cannot be named is a clear error, not a crash.
  }

  TStringList comma;
  comma.SetCommaText(bytes);
  TStringList again;
  again.SetCommaText(comma.CommaText());
  if (again.Count() != comma.Count()) __builtin_trap();
  for (int i = 0; i < comma.Count(); ++i) {
    if (again[i] != comma[i]) __builtin_trap();
  }
  try {
    LanguageFromCommaText(bytes);
  } catch (const EConvertError&) {
  }

  TStringStream file(bytes);
  TWideStringList lines;
  lines.LoadFromStream(file);

  const int shown = static_cast<int>(size % 97);
  HexDump(data, static_cast<int>(size), shown, (size & 1) != 0, static_cast<int>(size % 17));
  return 0;
}

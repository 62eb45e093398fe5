// Outside texts the framework parses: command lines, configured paths with escapes and
// placeholders, comma texts, text files read into wide string lists, and control texts
// laid out by the East Asian drawing.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "framework/base/cjkdraw.h"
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

  // The bytes as UTF-16 code units, so that East Asian runs and line breaks occur.
  std::u16string units(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) {
    units[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  static const win::HDC dc = win::CreateRecordingDC();
  static constexpr uint32_t kFlags[] = {win::DT_SINGLELINE,   win::DT_WORDBREAK, win::DT_CALCRECT,
                                        win::DT_END_ELLIPSIS, win::DT_CENTER,    win::DT_RIGHT,
                                        win::DT_VCENTER,      win::DT_NOCLIP};
  uint32_t format = 0;
  for (size_t bit = 0; bit < std::size(kFlags); ++bit) {
    if (size > 0 && (data[0] >> bit) & 1) format |= kFlags[bit];
  }
  win::RECT rect{0, 0, static_cast<int32_t>(size % 120), 400};
  CjkDrawText(dc, units.c_str(), static_cast<int>(units.size()), &rect, format, NoLanguage);
  win::SIZE extent{};
  CjkGetTextExtentPoint32W(dc, units.c_str(), static_cast<int>(units.size()), &extent, NoLanguage);
  win::ClearRecorded(dc);

  const int shown = static_cast<int>(size % 97);
  HexDump(data, static_cast<int>(size), shown, (size & 1) != 0, static_cast<int>(size % 17));
  return 0;
}

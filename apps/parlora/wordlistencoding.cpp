/*
 * Turns an encoding name into the import's enumerator and an enumerator back into a display name;
 * the first accepts fewer encodings than the second can name.
 */
#include "apps/parlora/wordlistencoding.h"

#include <string>

#include "platform/win/charcase.h"

namespace parlora {

std::optional<ImportListEncoding> EncodingNamed(std::string_view name) {
  std::string lower(name);
  // The unsigned char cast keeps bytes from 0x80 up from reaching ToLower1252 as negative numbers
  // where char is signed.
  for (char& c : lower) c = static_cast<char>(win::ToLower1252(static_cast<unsigned char>(c)));
  if (lower == "utf-8") return ImportListEncoding::Utf8;
  if (lower == "windows-1252") return ImportListEncoding::Windows1252;
  return std::nullopt;
}

const char* EncodingName(ImportListEncoding encoding) {
  switch (encoding) {
    case ImportListEncoding::Utf8:
      return "UTF-8";
    case ImportListEncoding::Utf16LittleEndian:
    case ImportListEncoding::Utf16BigEndian:
      return "UTF-16";
    // Detect has no name of its own and shares the Windows-1252 answer below.
    case ImportListEncoding::Detect:
    case ImportListEncoding::Windows1252:
      break;
  }
  return "Windows-1252";
}

}  // namespace parlora

/*
 * Leaves the conversions to the player's and the platform's converters, adding a usage error for a
 * refused word and a corrected encoding label for XML.
 */
#include "apps/parlora/terminaltext.h"

#include <optional>

#include "apps/parlora/player/terminaltext.h"
#include "apps/parlora/usageerror.h"
#include "platform/win/codepage.h"

namespace parlora {

std::string ArgumentToWindows1252(std::string_view utf8) {
  std::string refusal;
  std::optional<std::string> text = TerminalToCp1252(utf8, refusal);
  if (!text) {
    throw UsageError("the word \"" + std::string(utf8) + "\" is refused: " + refusal);
  }
  return *text;
}

std::string ForTerminal(std::string_view cp1252) { return win::Cp1252ToUtf8(cp1252); }

std::string XmlForTerminal(std::string_view cp1252) {
  std::string text = ForTerminal(cp1252);
  if (text.rfind("<?xml", 0) != 0) return text;
  const std::size_t end = text.find("?>");
  const std::size_t at = text.find("encoding=\"");
  if (end == std::string::npos || at == std::string::npos || at > end) return text;
  // Skips the 10 characters of the attribute name, equals sign and quote. In <?xml version="1.0"
  // encoding="windows-1252"?> the match is at 20, so the 12 characters from 30 are replaced.
  const std::size_t valueStart = at + 10;
  const std::size_t valueEnd = text.find('"', valueStart);
  if (valueEnd == std::string::npos || valueEnd > end) return text;
  text.replace(valueStart, valueEnd - valueStart, "UTF-8");
  return text;
}

}  // namespace parlora

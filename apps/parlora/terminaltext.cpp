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

}  // namespace parlora

/*
 * Translates language names to option numbers by exact, case-sensitive match ("DE" throws), and
 * those numbers to English display names.
 */
#include "apps/parlora/uilanguage.h"

#include "apps/parlora/usageerror.h"

namespace parlora {

int InterfaceLanguageCode(std::string_view name) {
  if (name == "de") return 0;
  if (name == "en") return 1;
  if (name == "fr") return 4;
  throw UsageError("--ui takes de, en or fr");
}

std::string InterfaceLanguageName(int code) {
  switch (code) {
    case 0:
      return "German";
    case 1:
      return "English";
    case 4:
      return "French";
    // An unlisted number still gets a printable name: 7 gives "language 7".
    default:
      return "language " + std::to_string(code);
  }
}

}  // namespace parlora

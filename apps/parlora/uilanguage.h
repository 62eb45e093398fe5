#pragma once
// The interface languages parlora offers, by the names the command line takes ("de", "en",
// "fr") and the numbers the options keep (0, 1, 4).

#include <string>
#include <string_view>

namespace parlora {

// The number of a language name; throws UsageError for any other name.
int InterfaceLanguageCode(std::string_view name);

// "German", "English" or "French" (as the options number them); "language N" otherwise.
std::string InterfaceLanguageName(int code);

}  // namespace parlora

#include "wordclasses/family/textroutines.h"

#include <cstring>
#include <string>

#include "lexicon/text/notationelements.h"

void StripUiQuotes(char* text) {
  if (text == nullptr) return;
  std::string word = text;
  notation::StripWrapper(word, notation::Wrappers::kUiOnly);
  // Each quote on its own: a form with only its opening quote loses that one.
  if (word.starts_with('\'')) word.erase(0, 1);
  if (word.ends_with('\'')) word.pop_back();
  // Never longer than the text it came from, so it fits the caller's buffer.
  std::memcpy(text, word.c_str(), word.size() + 1);
}

void StripSpanishAccents(char* text) {
  if (text == nullptr) return;
  for (char* p = text; *p != '\0'; ++p) {
    switch (static_cast<unsigned char>(*p)) {
      case 0xE1:
        *p = 'a';
        break;
      case 0xE9:
        *p = 'e';
        break;
      case 0xED:
        *p = 'i';
        break;
      case 0xF3:
        *p = 'o';
        break;
      case 0xFA:
        *p = 'u';
        break;
      default:
        break;
    }
  }
}

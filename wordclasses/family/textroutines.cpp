#include "wordclasses/family/textroutines.h"

#include <cstring>

void StripUiQuotes(char* text) {
  if (text == nullptr) return;
  std::size_t length = std::strlen(text);
  if (std::strncmp(text, "ui(", 3) == 0) {
    std::memmove(text, text + 3, length - 3 + 1);
    length -= 3;
    if (length > 0 && text[length - 1] == ')') text[--length] = '\0';
  }
  if (length > 0 && text[0] == '\'') {
    std::memmove(text, text + 1, length);  // moves the terminator too
    --length;
  }
  if (length > 0 && text[length - 1] == '\'') text[--length] = '\0';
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

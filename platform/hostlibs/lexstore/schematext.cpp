/*
 * Decides whether two SQL statements match by cutting each into tokens and comparing the two lists
 * in order. One pass walks the text, and the byte at hand picks the branch: space and comments add
 * nothing, while quotes, words and single bytes add a token each. Each branch moves the index on,
 * so the pass ends on unclosed input too.
 */
#include "platform/hostlibs/lexstore/schematext.h"

#include <string>
#include <vector>

namespace lexstore {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsWordByte(char c) {
  // Where char is signed, bytes from 0x80 up are negative: without the cast, UTF-8 letters would
  // fall out of their word.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The statement's tokens: quoted texts and names whole, words in small letters, every other
// byte on its own; white space and comments left out.
std::vector<std::string> Tokens(std::string_view text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsSpace(c)) {
      ++i;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      // An unclosed comment runs to the end of the text.
      i = end == std::string_view::npos ? text.size() : end + 2;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      std::size_t end = i + 1;
      for (;; ++end) {
        if (end >= text.size()) break;
        if (text[end] != close) continue;
        // A quote doubled stands for itself inside the quotes.
        if (close != ']' && end + 1 < text.size() && text[end + 1] == close) {
          // In 'it''s' the first of the two inner quotes lands here; both are stepped over and
          // both stay in the token.
          ++end;
          continue;
        }
        break;
      }
      end = end < text.size() ? end + 1 : text.size();
      tokens.emplace_back(text.substr(i, end - i));
      i = end;
    } else if (IsWordByte(c)) {
      std::string word;
      for (; i < text.size() && IsWordByte(text[i]); ++i)
        word +=
            (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
      tokens.push_back(std::move(word));
    } else {
      tokens.emplace_back(1, c);
      ++i;
    }
  }
  return tokens;
}

}  // namespace

bool SameSchemaText(std::string_view a, std::string_view b) {
  return a == b || Tokens(a) == Tokens(b);
}

}  // namespace lexstore

/*
 * Copies text byte by byte, replacing four markup characters; the apostrophe passes unchanged, so
 * attribute values need double quotes around them.
 */
#include "display/htmlescape.h"

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

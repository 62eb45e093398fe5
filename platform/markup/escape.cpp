/*
 * Escapes text for XML and HTML in one pass over its bytes, with the apostrophe's spelling as the
 * one difference between them.
 */
#include "platform/markup/escape.h"

#include "platform/win/codepage.h"

namespace markup {
namespace {

std::string Escaped(std::string_view text, std::string_view apostrophe) {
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
      case '\'':
        out += apostrophe;
        break;
      default:
        if (win::Cp1252Defines(static_cast<unsigned char>(c))) {
          out += c;
        } else {
          out += "&#";
          // The unsigned cast keeps the number positive where char is signed: byte 0x81 is written
          // as 129, not -127.
          out += std::to_string(static_cast<unsigned char>(c));
          out += ';';
        }
    }
  }
  return out;
}

}  // namespace

std::string XmlEscaped(std::string_view text) { return Escaped(text, "&apos;"); }

std::string HtmlEscaped(std::string_view text) { return Escaped(text, "&#39;"); }

}  // namespace markup

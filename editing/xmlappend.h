#pragma once
// The appending forms of CEditWord::XmlElement and CEditWord::XmlLine, for the edit classes'
// own entry XML code: the same text, written at the end of the text being built instead of
// into a new one that is then copied there.
//
//   AppendXmlElement(xml, "pos", " Verb ", 1)  appends "<pos>Verb</pos>"
//   AppendXmlLine(xml, "pos", " Verb ", 1)     appends "<pos>Verb</pos>\n" and copies the line
//                                              (without its line end) to XmlCopyFile when set

#include <string_view>

#include "platform/classlib/cstring.h"
#include "platform/win/codepage.h"

// True when the text holds a character Char2Xml replaces (& < > " ', or a byte Windows-1252
// leaves undefined). A loop of plain comparisons: it runs over every value of every entry.
inline bool HasXmlMarkup(std::string_view text) {
  for (const char c : text) {
    if (c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return true;
    if (!win::Cp1252Defines(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The element: the value trimmed, with escape == 1 also escaped as Char2Xml escapes.
void AppendXmlElement(CString& xml, std::string_view name, std::string_view value, int escape);

// The element as a line, as XmlLine(XmlCopyFile, XmlElement(name, value, escape)) makes it.
void AppendXmlLine(CString& xml, std::string_view name, std::string_view value, int escape);

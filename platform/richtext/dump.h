#pragma once
// Dumps of a document for tests.
//
// DumpText: the text with each field as "[id|text]" ("[id|text|link]" when it has a link)
// and each picture as "{path}" before the character it precedes.
// DumpHtml: paragraphs as <p> (with "margin-left:Ntw" for an indent), formatted runs as
// <b>, <i>, <u> and <font color="#rrggbb">, fields as <a> with data-field="id" (and
// href for a link), pictures as <img src>; the text escaped for HTML.

#include <string>

namespace richtext {

class Document;

std::string DumpText(const Document& doc);
std::string DumpHtml(const Document& doc);

}  // namespace richtext

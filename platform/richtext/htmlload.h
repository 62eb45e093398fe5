#pragma once
// Loading HTML into a document, through libxml2's HTML parser (lenient, as browsers are;
// no network, no external entities). The text is Windows-1252 bytes, as the control's
// callers hold it; a <meta> charset in it is ignored.
//
// What is kept: the text of the body with white space collapsed; paragraphs for block
// elements (p, div, h1-h6, li, tr, table, ul, ol, dl, dt, dd, blockquote, pre) and line
// breaks for <br>; headings bold with the style "Heading n"; <b>/<strong>, <i>/<em>, <u>;
// colours from <font color> and from "color:" in a style attribute (#rgb, #rrggbb, a few
// names); <a href> becomes a link field (type 1) whose link is the href as written, and
// <a name> or <a id> without href a target field (type 4); <img src> a picture at its place.
// Scripts, styles, the head and comments give nothing.

#include <string_view>

namespace richtext {

class Document;

// Replaces the document's content; false (document unchanged) when the text yields no
// document at all (empty input).
bool LoadHtml(Document& doc, std::string_view html);

}  // namespace richtext

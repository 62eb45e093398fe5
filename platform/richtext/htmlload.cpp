/*
 * Turns HTML into a document by parsing it with libxml2 and walking the resulting tree. Walk
 * handles a list of siblings and Element a single tag, which calls Walk again for its children,
 * while Text and Append add characters at the end of the document. Paragraph breaks between blocks
 * are held back in pendingBreak_ until something follows them, so anything that adds content has
 * to call Flush first. The result is built in a separate document and replaces the caller's only
 * when parsing has succeeded.
 */
#include "platform/richtext/htmlload.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "platform/richtext/document.h"
#include "platform/win/codepage.h"

namespace richtext {
namespace {

// Deeper nesting than this is not walked: its text is left out rather than risking the
// stack on hostile input (the parser itself limits depth too).
constexpr int kMaxDepth = 400;

struct DocFree {
  void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// Tag names are compared without regard to case.
bool Is(const xmlNode* n, const char* name) {
  return n->name && xmlStrcasecmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

std::string Attr(const xmlNode* n, const char* name) {
  for (const xmlAttr* a = n->properties; a; a = a->next) {
    if (!a->name || xmlStrcasecmp(a->name, reinterpret_cast<const xmlChar*>(name)) != 0) continue;
    // libxml2 allocates this string, so it is freed here once its converted copy has been made.
    xmlChar* v = xmlNodeListGetString(n->doc, a->children, 1);
    std::string value = v ? win::Utf8ToCp1252(reinterpret_cast<const char*>(v)) : std::string();
    xmlFree(v);
    return value;
  }
  return {};
}

// Attr answers an empty string both for a missing attribute and for an empty one; this tells them
// apart.
bool HasAttr(const xmlNode* n, const char* name) {
  return xmlHasProp(n, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative values, which bytes above 127 have
  // where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// Answers -1 for a character that is not a hexadecimal digit.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A colour value as HTML writes it; false when it is not one.
bool ParseColour(std::string text, COLORREF& out) {
  text = Lower(Trim(text));
  if (!text.empty() && text[0] == '#') {
    const std::string h = text.substr(1);
    int d[6];
    if (h.size() == 3 || h.size() == 6) {
      for (std::size_t i = 0; i < h.size(); ++i)
        if ((d[i] = Hex(h[i])) < 0) return false;
      if (h.size() == 3) {
        // Multiplying by 17 doubles a digit, as 8 * 17 = 136 = 0x88, so "#f80" means the same as
        // "#ff8800".
        out = RGB(static_cast<BYTE>(d[0] * 17), static_cast<BYTE>(d[1] * 17),
                  static_cast<BYTE>(d[2] * 17));
      } else {
        out = RGB(static_cast<BYTE>(d[0] * 16 + d[1]), static_cast<BYTE>(d[2] * 16 + d[3]),
                  static_cast<BYTE>(d[4] * 16 + d[5]));
      }
      return true;
    }
    return false;
  }
  static const struct {
    const char* name;
    COLORREF colour;
  } names[] = {
      {"black", RGB(0, 0, 0)},      {"white", RGB(255, 255, 255)},  {"red", RGB(255, 0, 0)},
      {"green", RGB(0, 128, 0)},    {"blue", RGB(0, 0, 255)},       {"yellow", RGB(255, 255, 0)},
      {"gray", RGB(128, 128, 128)}, {"grey", RGB(128, 128, 128)},   {"navy", RGB(0, 0, 128)},
      {"maroon", RGB(128, 0, 0)},   {"purple", RGB(128, 0, 128)},   {"teal", RGB(0, 128, 128)},
      {"olive", RGB(128, 128, 0)},  {"silver", RGB(192, 192, 192)}, {"lime", RGB(0, 255, 0)},
      {"aqua", RGB(0, 255, 255)},   {"fuchsia", RGB(255, 0, 255)}};
  for (const auto& n : names)
    if (text == n.name) {
      out = n.colour;
      return true;
    }
  return false;
}

// The "color" property of a style attribute.
bool StyleColour(const std::string& style, COLORREF& out) {
  std::size_t pos = 0;
  while (pos <= style.size()) {
    // Without a further semicolon the declaration runs to the end of the string; pos then passes
    // the size and the loop stops.
    const std::size_t end = std::min(style.find(';', pos), style.size());
    const std::string decl = style.substr(pos, end - pos);
    const std::size_t colon = decl.find(':');
    // The whole property name must match, so "background-color" does not count. The first "color"
    // decides the answer, even if its value cannot be parsed.
    if (colon != std::string::npos && Lower(Trim(decl.substr(0, colon))) == "color")
      return ParseColour(decl.substr(colon + 1), out);
    pos = end + 1;
  }
  return false;
}

bool IsBlock(const xmlNode* n) {
  static const char* const blocks[] = {"p",  "div", "h1",         "h2",    "h3",   "h4",     "h5",
                                       "h6", "li",  "tr",         "table", "ul",   "ol",     "dl",
                                       "dt", "dd",  "blockquote", "pre",   "body", "center", "hr"};
  for (const char* b : blocks)
    if (Is(n, b)) return true;
  return false;
}

int HeadingLevel(const xmlNode* n) {
  if (!n->name || std::strlen(reinterpret_cast<const char*>(n->name)) != 2) return 0;
  const char* name = reinterpret_cast<const char*>(n->name);
  // The digit test keeps out other two-letter tags: "h3" gives 3, while "hr" gives 0.
  return (name[0] == 'h' || name[0] == 'H') && name[1] >= '1' && name[1] <= '6' ? name[1] - '0' : 0;
}

class Loader {
 public:
  explicit Loader(Document& doc) : doc_(doc) {}

  // The format and the pre flag are passed by value, so what a tag changes reaches its descendants
  // but not its siblings.
  void Walk(const xmlNode* node, CharFormat format, bool pre, int depth) {
    if (depth > kMaxDepth) return;
    for (const xmlNode* n = node; n; n = n->next) {
      if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        Text(n->content ? win::Utf8ToCp1252(reinterpret_cast<const char*>(n->content)) : "", format,
             pre);
        continue;
      }
      if (n->type != XML_ELEMENT_NODE) continue;
      if (Is(n, "script") || Is(n, "style") || Is(n, "head") || Is(n, "title")) continue;
      Element(n, format, pre, depth);
    }
  }

 private:
  void Element(const xmlNode* n, CharFormat format, bool pre, int depth) {
    if (Is(n, "br")) {
      // A waiting block break is written before the line's own, so "<p>a</p><br>b" becomes "a", an
      // empty paragraph and "b".
      Flush();
      Append("\n", format);
      return;
    }
    if (Is(n, "img")) {
      Flush();
      doc_.InsertPicture(doc_.Length(), Attr(n, "src"), 100, 100, 0);
      return;
    }
    const bool block = IsBlock(n);
    if (block) Break();
    if (const int level = HeadingLevel(n)) {
      // The break has to be written first, or the style would go to the paragraph before the
      // heading.
      Flush();
      doc_.SetParagraphStyle(doc_.ParagraphCount() - 1, "Heading " + std::to_string(level));
      format.bold = true;
    }
    if (Is(n, "b") || Is(n, "strong")) format.bold = true;
    if (Is(n, "i") || Is(n, "em")) format.italic = true;
    if (Is(n, "u")) format.underline = true;
    COLORREF colour = 0;
    if ((Is(n, "font") && ParseColour(Attr(n, "color"), colour)) ||
        StyleColour(Attr(n, "style"), colour)) {
      format.autoColour = false;
      format.colour = colour;
    }
    if (Is(n, "pre")) pre = true;
    if (Is(n, "td") || Is(n, "th")) Separate();
    // An anchor inside another one is treated as ordinary text, because fields may not overlap.
    const bool link =
        Is(n, "a") && !inLink_ && (HasAttr(n, "href") || HasAttr(n, "name") || HasAttr(n, "id"));
    int start = 0;
    if (link) {
      inLink_ = true;
      start = doc_.Length();
      // A pending paragraph belongs before the link, not inside it.
      if (n->children) Flush(), start = doc_.Length();
    }
    // The characters of a link are known only after its children have been walked, so the field is
    // marked afterwards over everything added since start.
    Walk(n->children, format, pre, depth + 1);
    if (link) {
      inLink_ = false;
      if (HasAttr(n, "href"))
        doc_.MarkField(start, doc_.Length(), kLinkField, Attr(n, "href"));
      else
        doc_.MarkField(start, doc_.Length(), kTargetField,
                       HasAttr(n, "name") ? Attr(n, "name") : Attr(n, "id"));
    }
    // Breaking both before and after a block does not double the break, since the flag merely
    // stays set.
    if (block) Break();
  }

  void Text(const std::string& raw, const CharFormat& format, bool pre) {
    std::string out;
    if (pre) {
      for (char c : raw)
        if (c != '\r') out += c;
    } else {
      for (char c : raw) {
        const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
        if (!space) {
          out += c;
          continue;
        }
        // While out is empty, the character before this blank is the last one in the document, so
        // runs of blanks collapse across tags too: "a <b> b</b>" gives "a b".
        const char last = !out.empty() ? out.back() : LastChar();
        if (last != ' ' && last != '\n' && !(out.empty() && AtParagraphStart())) out += ' ';
      }
    }
    // Blanks between two blocks leave nothing to add. Returning before Flush keeps the break
    // pending, so they make no paragraph of their own.
    if (out.empty()) return;
    Flush();
    Append(out, format);
  }

  void Append(const std::string& text, const CharFormat& format) {
    // Selecting the end makes InsertText replace nothing, and a link that ends there does not grow
    // over the new text.
    doc_.Select(doc_.Length(), doc_.Length());
    doc_.InsertFormat() = format;
    doc_.InsertText(text);
  }

  // An empty document answers a break, so its beginning counts as a paragraph start and leading
  // blanks are dropped.
  char LastChar() const { return doc_.Length() ? doc_.Text().back() : '\n'; }
  bool AtParagraphStart() const { return pendingBreak_ || LastChar() == '\n'; }
  // No break is needed in an empty document or right after one. A break still pending when the
  // walk ends is not written, so a closing block leaves no empty last paragraph.
  void Break() { pendingBreak_ = doc_.Length() > 0 && LastChar() != '\n'; }
  void Flush() {
    if (pendingBreak_) Append("\n", CharFormat{});
    pendingBreak_ = false;
  }
  // Puts a blank between table cells, so "a" and "b" in one row read "a b". The first cell of a
  // row gets none, because the row's own break is pending or already written.
  void Separate() {
    if (doc_.Length() && LastChar() != ' ' && LastChar() != '\n' && !pendingBreak_)
      Append(" ", CharFormat{});
  }

  Document& doc_;
  bool pendingBreak_ = false;
  bool inLink_ = false;
};

}  // namespace

bool LoadHtml(Document& doc, std::string_view html) {
  if (html.empty()) return false;
  const std::string utf8 = win::Cp1252ToUtf8(html);
  // The parser takes the length as an int, so a longer text is refused before the cast below.
  if (utf8.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  const int options =
      HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET;
  std::unique_ptr<xmlDoc, DocFree> parsed(
      htmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8", options));
  if (!parsed) return false;
  Document loaded;
  Loader loader(loaded);
  loader.Walk(xmlDocGetRootElement(parsed.get()), CharFormat{}, false, 0);
  // Loading leaves the caret at the end and the last format set, so both go back to their starting
  // state before the document is handed over.
  loaded.Select(0, 0);
  loaded.InsertFormat() = CharFormat{};
  doc = std::move(loaded);
  return true;
}

}  // namespace richtext

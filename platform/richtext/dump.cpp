/*
 * Writes a document out as marked-up text or as HTML, in one pass over the positions. Both dumps
 * visit each position from 0 to Length() inclusive, so that fields ending at the end of the text
 * and pictures standing there are written too. At a position they first close a field, then write
 * empty fields and pictures, and only then open a field that has characters. The picture index
 * only moves forward, which relies on the pictures being sorted by position.
 */
#include "platform/richtext/dump.h"

#include <cstdio>

#include "platform/richtext/document.h"

namespace richtext {
namespace {

// Quotes are replaced as well because the result is also used inside attribute values.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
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

std::string OpenRun(const CharFormat& f) {
  std::string s;
  if (!f.autoColour) {
    char buf[32];
    // The red part is the low byte of a COLORREF, so RGB(255, 128, 0) prints as #ff8000.
    std::snprintf(buf, sizeof buf, "<font color=\"#%02x%02x%02x\">", f.colour & 0xFF,
                  (f.colour >> 8) & 0xFF, (f.colour >> 16) & 0xFF);
    s += buf;
  }
  if (f.bold) s += "<b>";
  if (f.italic) s += "<i>";
  if (f.underline) s += "<u>";
  return s;
}

// The tags close in the reverse order of OpenRun, so they nest properly.
std::string CloseRun(const CharFormat& f) {
  std::string s;
  if (f.underline) s += "</u>";
  if (f.italic) s += "</i>";
  if (f.bold) s += "</b>";
  if (!f.autoColour) s += "</font>";
  return s;
}

}  // namespace

std::string DumpText(const Document& doc) {
  std::string out;
  const std::string& text = doc.Text();
  std::size_t pic = 0;
  const auto& pics = doc.Pictures();
  for (int pos = 0; pos <= doc.Length(); ++pos) {
    // A field 1 over the first two characters of "abc" gives "[1|ab]c", or "[1|ab|x]c" with the
    // link x.
    for (const Field& f : doc.Fields())
      if (f.end == pos && f.start < pos) out += f.link.empty() ? "]" : "|" + f.link + "]";
    for (const Field& f : doc.Fields())
      if (f.start == pos && f.end == pos)
        out += "[" + std::to_string(f.id) + "|" + (f.link.empty() ? "]" : "|" + f.link + "]");
    while (pic < pics.size() && pics[pic].position == pos) out += "{" + pics[pic++].path + "}";
    if (pos == doc.Length()) break;
    for (const Field& f : doc.Fields())
      if (f.start == pos && f.end > pos) out += "[" + std::to_string(f.id) + "|";
    out += text[static_cast<std::size_t>(pos)];
  }
  return out;
}

std::string DumpHtml(const Document& doc) {
  std::string out;
  const std::string& text = doc.Text();
  const auto& pics = doc.Pictures();
  std::size_t pic = 0;
  int para = 0;
  auto openPara = [&](int index) {
    const int indent = doc.Paragraph(index).values[0];
    out += indent ? "<p style=\"margin-left:" + std::to_string(indent) + "tw\">" : "<p>";
  };
  openPara(0);
  bool inRun = false;
  CharFormat run;
  const Field* open = nullptr;
  // Runs are closed before a field tag, a picture or a paragraph end, so a run never straddles
  // one. The next character then opens a new run even if its format is the same.
  auto closeRun = [&] {
    if (inRun) out += CloseRun(run);
    inRun = false;
  };
  for (int pos = 0; pos <= doc.Length(); ++pos) {
    // Closing first lets a field that starts where this one ends be opened in the same round.
    if (open && open->end == pos) {
      closeRun();
      out += "</a>";
      open = nullptr;
    }
    auto anchor = [&](const Field& f) {
      closeRun();
      out += "<a data-field=\"" + std::to_string(f.id) + "\"";
      if (!f.link.empty()) out += " href=\"" + Escape(f.link) + "\"";
      out += ">";
    };
    for (const Field& f : doc.Fields())
      if (f.start == pos && f.end == pos) anchor(f), out += "</a>";
    while (pic < pics.size() && pics[pic].position == pos) {
      closeRun();
      out += "<img src=\"" + Escape(pics[pic++].path) + "\">";
    }
    if (pos == doc.Length()) break;
    for (const Field& f : doc.Fields())
      if (f.start == pos && f.end > pos && !open) anchor(f), open = &f;
    const char c = text[static_cast<std::size_t>(pos)];
    if (c == '\n') {
      closeRun();
      out += "</p>\n";
      openPara(++para);
      continue;
    }
    const CharFormat& f = doc.FormatAt(pos);
    // Two bold characters and a plain one give "<b>ab</b>c", because tags are written only where
    // the format changes.
    if (!inRun || !(f == run)) {
      closeRun();
      run = f;
      inRun = true;
      out += OpenRun(f);
    }
    out += Escape(std::string(1, c));
  }
  closeRun();
  out += "</p>\n";
  return out;
}

}  // namespace richtext

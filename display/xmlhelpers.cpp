/*
 * Turns the XML of a dictionary entry into HTML and answers queries about its senses, translations
 * and frames. The methods share the entry in m_xml and the finished page in m_html: XML2HTML
 * builds the page from the entry, and the idiom and compound blocks are then spliced into it. They
 * therefore have to be added after XML2HTML, and again after each new run, which rebuilds the
 * page. Changes to the entry, such as dropping repeated translations, reach the page only through
 * another XML2HTML. Public methods switch to the module's own state first.
 */
#include "display/xmlhelpers.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "display/glossview_module.h"
#include "display/libraryfolder.h"
#include "display/sheettransform.h"
#include "platform/classlib/modulestate.h"
#include "platform/classlib/msgbox.h"
#include "platform/classlib/resmodule.h"
#include "platform/markup/escape.h"
#include "platform/msxml/domdocument.h"
#include "platform/win/codepage.h"

namespace {

// The entry XML is Windows-1252 text; the DOM works in UTF-8.
bool LoadEntry(DOMDocument& document, const CString& xml) {
  return document.loadXML(win::Cp1252ToUtf8(xml.view()));
}

// Counterpart of LoadEntry: text from the DOM has to pass through here before it is compared with
// or stored in a CString, or characters outside ASCII would not match.
CString FromDom(const std::string& utf8) { return CString(win::Utf8ToCp1252(utf8)); }

}  // namespace

XMLHelpers::XMLHelpers() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  // Sets the folder at once, because the stylesheet and picture paths are built from it.
  SetWorkingDir();
}

XMLHelpers::~XMLHelpers() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  m_idioms.RemoveAll();
  m_vokabs.RemoveAll();
}

void XMLHelpers::XMLEntry(CString xml) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  // Leaves m_html alone; the page shows the new entry only after XML2HTML.
  m_xml = xml;
}

CString XMLHelpers::XMLEntry() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  return m_xml;
}

void XMLHelpers::SetFontSize(int selector) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  // Takes effect with the next XML2HTML, which picks the stylesheet by it, and in the blocks added
  // to the page, which pick their pictures by it.
  m_fontSize = selector;
}

int XMLHelpers::GetFontSize() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  return m_fontSize;
}

void XMLHelpers::SetDisplayPairID(int id) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  m_displayPairId = id;
}

int XMLHelpers::GetDisplayPairID() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  return m_displayPairId;
}

CString XMLHelpers::GetWorkingDir() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  return CString(m_workingDir);
}

void XMLHelpers::SetWorkingDir() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  ComputeWorkingDir(m_workingDir);
}

void XMLHelpers::GetEntryXSLName(CString& name) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  // Only 2 and 8 have sheets of their own; any other selector gets the normal one.
  if (m_fontSize == 2) {
    name = "EntrySmall.xsl";
  } else if (m_fontSize == 8) {
    name = "EntryLarge.xsl";
  } else {
    name = "Entry.xsl";
  }
}

// With a non-empty xml the stored entry is replaced and the page is also handed back in html. An
// empty xml renders the stored entry again, for instance after collapseTranslations; the result
// then goes to m_html only and html stays as it was. The result is 0 in either case and says
// nothing about success.
int XMLHelpers::XML2HTML(CString xml, CString& html) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  const bool replace = !xml.IsEmpty();
  if (replace) m_xml = xml;
  CString sheet;
  GetEntryXSLName(sheet);
  DOMDocument entry;
  LoadEntry(entry, m_xml);  // XML that does not parse leaves an empty document
  std::string output;
  // The sheet name is appended directly, so m_workingDir has to end with a separator.
  TransformWithSheet(std::string(m_workingDir) + sheet.str(), entry, output);
  m_html = CString(std::move(output));
  if (replace) html = m_html;
  return 0;
}

// Works on its arguments alone, so a frame can be rendered for a tooltip without disturbing the
// stored entry or page.
void XMLHelpers::Slotframe2HTML(CString& html, CString& xml) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  DOMDocument frame;
  LoadEntry(frame, xml);
  std::string output;
  TransformWithSheet(std::string(m_workingDir) + "frame.xsl", frame, output);
  html = CString(std::move(output));
}

// An empty html on return means that no frame was found, the entry is empty or it did not parse.
void XMLHelpers::getSlotframe(CString& html, CString& entryid) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  html.Empty();
  if (m_xml.IsEmpty()) return;
  DOMDocument document;
  if (!LoadEntry(document, m_xml)) return;
  // The frame is handed on as Windows-1252 text, so its declaration names that code page.
  static const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>";
  // Stops at the first node with the wanted id, whether or not that node has a frame. It returns
  // true both after a match and after a search without one; false stands only for a node that
  // lacks an id.
  const auto walk = [&](const char* path) {
    for (const DOMNode& node : document.selectNodes(path)) {
      const auto id = node.selectSingleNode("entryid");
      if (!id) return false;  // a node without an id ends the whole search
      if (FromDom(id->text()) != entryid) continue;
      if (const auto frame = node.selectSingleNode("vsyntax/extended")) {
        CString xml = CString(kDeclaration) + FromDom(frame->xml());
        Slotframe2HTML(html, xml);
      }
      break;
    }
    return true;
  };
  // Translations are searched first. The senses follow even after a match, and a frame found there
  // replaces the earlier one.
  if (walk("//dict/entry/sense/trans")) walk("//dict/entry/sense");
}

// Counts the targetlemma elements two levels below the sense with this sid: three trans children
// with one lemma each give 3. XML that does not parse leaves an empty document and so gives 0.
int XMLHelpers::getNrOfTranslations(const CString& sid) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  if (sid.IsEmpty() || m_xml.IsEmpty()) return 0;
  DOMDocument document;
  LoadEntry(document, m_xml);
  // Set before the query, which relies on XPath syntax for the attribute axis and the variable.
  document.setProperty("SelectionLanguage", "XPath");
  document.setProperty("SelectionNamespaces", "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
  // The sid is bound as a variable, never pasted into the expression.
  const XPathVariables variables{{"sid", win::Cp1252ToUtf8(sid.view())}};
  return static_cast<int>(
      document.selectNodes("//dict/entry/sense[attribute::sid=$sid]/*/targetlemma", variables)
          .size());
}

// Tells two failures apart: XML that does not parse shows a message box and gives "0", while a
// missing sense or pos element gives an empty string.
CString XMLHelpers::getPOS(const CString& sid) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  DOMDocument document;
  if (!LoadEntry(document, m_xml)) {
    CString text;
    text.Format("At line %d\n%s", static_cast<int>(document.parseError().line),
                win::Utf8ToCp1252(document.parseError().reason).c_str());
    MessageBox(nullptr, text, "Parse Error", MB_OK);
    return CString("0");
  }
  document.setProperty("SelectionLanguage", "XPath");
  document.setProperty("SelectionNamespaces", "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
  const XPathVariables variables{{"sid", win::Cp1252ToUtf8(sid.view())}};
  const auto pos =
      document.selectSingleNode("//dict/entry/sense[attribute::sid=$sid]/*//pos", variables);
  return pos ? FromDom(pos->text()) : CString();
}

// Removes repeated translations inside each sense and keeps the first of them: Haus, Heim, Haus
// becomes Haus, Heim. The result is the number of senses examined, not of translations removed.
int XMLHelpers::collapseTranslations() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  DOMDocument document;
  // Entry XML that does not parse stays as it is rather than being replaced by nothing.
  if (!LoadEntry(document, m_xml)) return 0;
  const DOMNodeList senses = document.selectNodes("//dict/entry/sense");
  for (const DOMNode& sense : senses) {
    // A new list for each sense, so the same lemma may stay in two different senses.
    CStringList seen;
    CString lemma;
    for (const DOMNode& trans : sense.selectNodes("trans")) {
      if (const auto target = trans.selectSingleNode("targetlemma"))
        lemma = FromDom(target->text());
      if (FindOrAddStringToList(seen, lemma) == 1) sense.removeChild(trans);
    }
  }
  m_xml = FromDom(document.xml());
  return static_cast<int>(senses.size());
}

// Returns 1 if the text is already in the list, otherwise appends it and returns 0. The comparison
// is exact, so "Haus" and "haus" are two entries.
int XMLHelpers::FindOrAddStringToList(CStringList& list, CString text) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  POSITION pos = list.GetHeadPosition();
  while (pos) {
    if (list.GetNext(pos).str() == text.str()) return 1;
  }
  list.AddTail(text);
  return 0;
}

int XMLHelpers::GetIsSource(const CString& text) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  return !text.IsEmpty() && text[0] == '1' ? 1 : 0;
}

int XMLHelpers::AddSomeHtml() {
  AFX_MANAGE_STATE(GlossviewModuleState());
  // The idioms go in front of the closing body tag, and only if it starts a line after CR LF. A
  // page that was never built has no such place, and 0 is returned.
  const int at = m_html.Find("\r\n</BODY>");
  if (at <= 0 || m_idioms.IsEmpty()) return 0;
  const std::string folder(m_workingDir);
  const bool large = m_fontSize == 8;
  std::string blocks;
  int inserted = 0;
  POSITION pos = m_idioms.GetHeadPosition();
  while (pos) {
    const IdiomRecord& idiom = m_idioms.GetNext(pos);
    const std::string source = markup::HtmlEscaped(idiom.source.view());
    std::string target;
    // The replacement comes after the escaping, otherwise the ampersand of the reference would
    // itself be escaped. Byte 0xEA is ê in Windows-1252, whose character number is 234.
    for (const char c : markup::HtmlEscaped(idiom.target.view())) {
      if (static_cast<unsigned char>(c) == 0xEA) {
        target += "&#234;";
      } else {
        target += c;
      }
    }
    // The picture folder is "Img"; file names are case-sensitive here.
    blocks += "<p class=\"idiomsource\"><img src=\"" + folder + "\\Img";
    blocks += large ? "\\wendung14.png\" alt=\"Idiom\" width=\"22\" height=\"14\">"
                    : "\\wendung.png\" alt=\"Idiom\" width=\"22\" height=\"10\">";
    blocks += source;
    blocks += " <img src=\"" + folder + "\\Img\\";
    // Three steps: 80 and above, 60 to 79, and below 60. A quality of 79 gets the 60 picture and
    // 59 the 40 picture.
    blocks += idiom.quality >= 80  ? "idiomqual80.png\""
              : idiom.quality < 60 ? "idiomqual40.png\""
                                   : "idiomqual60.png\"";
    blocks += " width=\"28\" height=\"12\">";
    blocks += "</span></p>\r\n<p class=\"idiomtarget\"><img src=\"" + folder + "\\Img" +
              "\\leer.png\" width=\"22\" height=\"10\">";
    blocks += target;
    blocks += "</p>";
    // Counts the escaped texts plus 3 per idiom, not the markup around them: a source of 10 and a
    // target of 12 bytes add 25.
    inserted += static_cast<int>(source.size() + target.size()) + 3;
  }
  // Inserted in one piece at the place found above, which keeps the idioms in list order. The list
  // is not emptied, so a second call on the same page would add them again.
  m_html.Insert(at, blocks.c_str());
  return inserted;
}

int XMLHelpers::AddHtmlForGermanCompound(const CString& analysis, CString pos) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  const int at = m_html.Find("\r\n<BODY>");
  if (at > 0) {
    const std::string folder(m_workingDir);
    std::string block = "<div class=\"kompositum\">";
    block += " <img src=\"" + folder;
    block += m_fontSize == 8 ? "\\Img\\a12.png\" align=\"bottom\" alt=\"Analyse\">"
                             : "\\Img\\a.png\" align=\"bottom\" alt=\"Analyse\">";
    block += markup::HtmlEscaped(analysis.view());
    block += "<span class=\"wortart\"> " + markup::HtmlEscaped(pos.view()) + "</span></div>";
    m_html.Insert(at, block.c_str());
  }
  // Does not depend on whether the body tag was found, so it cannot serve as a sign that the block
  // was inserted.
  return analysis.GetLength() + 5;
}

void XMLHelpers::VokaExportAbholen(CList<hvVokab, const hvVokab&>& target) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  // Appends copies behind whatever the target already holds; the own list stays filled until the
  // next display pass clears it.
  POSITION pos = m_vokabs.GetHeadPosition();
  while (pos) target.AddTail(m_vokabs.GetNext(pos));
}

int XMLHelpers::FileExists(char* path) {
  AFX_MANAGE_STATE(GlossviewModuleState());
  if (path == nullptr) return 0;
  // Tests by opening for reading, so a file that exists but cannot be opened counts as missing.
  const std::ifstream file(NativePath(path));
  return file.is_open() ? 1 : 0;
}

// A list of translations, one per line, as a small document:
//
//   <?xml version="1.0" encoding="iso-8859-1"?>
//   <dict xml:lang="DE" product="Parlora">
//   <list transdir="0" >
//   <targetlemma>first</targetlemma>
//   <gelberPfeil></gelberPfeil><targetlemma>second, marked</targetlemma>
//   </list>
//   </dict>
//
// xml:lang names the interface language and product the edition; without an options
// object the root is a bare <dict>. The marker goes before each translation whose whole
// text equals a marked string. Bytes that XML 1.0 cannot carry (the control bytes other
// than tab, carriage return and line feed) are left out of the texts, so the document
// always parses.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "editing/xmltext.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "platform/win/controlbytes.h"
#include "shell/exportboundary.h"
#include "shell/renderexports.h"

namespace {

constexpr const char* kRoot = "dict";
constexpr const char* kList = "list";
constexpr const char* kItem = "targetlemma";
constexpr const char* kMarker = "<gelberPfeil></gelberPfeil>";

bool XmlCannotCarry(char c) { return win::IsUncarriedControl(static_cast<unsigned char>(c)); }

// text as it stands in the document: without the bytes XML cannot carry, escaped.
CString ForXml(std::string text) {
  std::erase_if(text, XmlCannotCarry);
  CString out(std::move(text));
  Char2Xml(out);
  return out;
}

const char* LanguageCode(int interfaceLanguage) {
  switch (interfaceLanguage) {
    case 1:
      return "EN";
    case 2:
      return "ES";
    case 4:
      return "FR";
    default:
      return "DE";
  }
}

// The root element's name and attributes.
CString Root() {
  CString root = kRoot;
  const COptionen* const options = GetPOptionen();
  if (options == nullptr) return root;
  const int edition = options->Version();
  root += " xml:lang=\"";
  root += LanguageCode(options->GetGuiLang());
  root += "\" product=\"";
  root += edition == 11 || edition == 12 ? "qx" : "Parlora";
  root += "\"";
  return root;
}

int LanguagePair() {
  const COptionen* const options = GetPOptionen();
  return options != nullptr ? options->m_Sprachpaar : 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

// The marked strings as the list's lines read in the document; each counts once.
std::set<std::string> MarkedTexts(const CStringList* marked) {
  std::set<std::string> texts;
  if (marked == nullptr) return texts;
  for (POSITION pos = marked->GetHeadPosition(); pos != nullptr;) {
    const CString& text = marked->GetNext(pos);
    if (!text.IsEmpty()) texts.insert(ForXml(text.str()).str());
  }
  return texts;
}

CString Document(const CString& list, const CStringList* marked) {
  std::string text = list.str();
  if (!text.empty() && text.back() == '\n') text.pop_back();  // one final line feed only
  const std::set<std::string> marks = MarkedTexts(marked);

  CString items;
  items.Format("<%s transdir=\"%i\" >", kList, LanguagePair());
  items += "\n";
  bool first = true;
  for (const std::string& line : Lines(text)) {
    if (!first) items += "\n";
    first = false;
    const CString escaped = ForXml(line);
    if (marks.contains(escaped.str())) items += kMarker;
    items.AppendFormat("<%s>%s</%s>", kItem, escaped, kItem);
  }
  items.AppendFormat("\n</%s>", kList);

  CString document = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>";
  document += "\n<" + Root() + ">\n";
  document += items;
  document.AppendFormat("\n</%s>", kRoot);
  return document;
}

}  // namespace

int WrapListInXml(CString& list, CStringList* marked) {
  return Guarded(0, [&] {
    if (list.IsEmpty()) return 0;
    list = Document(list, marked);
    return 1;
  });
}

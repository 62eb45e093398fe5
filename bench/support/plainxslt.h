#pragma once
// The baseline of the style-sheet benchmarks: libxslt called directly, the way an expert
// would run one sheet over many documents — compiled once, each document parsed from
// memory, transformed and serialised as the sheet's xsl:output asks.

#include <libxml/parser.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstddef>
#include <string>

namespace benchsupport {

class PlainSheet {
 public:
  explicit PlainSheet(const std::string& path)
      : m_sheet(xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(path.c_str()))) {}
  ~PlainSheet() {
    if (m_sheet != nullptr) xsltFreeStylesheet(m_sheet);
  }
  PlainSheet(const PlainSheet&) = delete;
  PlainSheet& operator=(const PlainSheet&) = delete;

  bool Ok() const { return m_sheet != nullptr; }

  // The size of the serialised result; 0 when a step fails.
  std::size_t Transform(const std::string& xml) const {
    xmlDocPtr input =
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (input == nullptr) return 0;
    xmlDocPtr result = xsltApplyStylesheet(m_sheet, input, nullptr);
    std::size_t size = 0;
    if (result != nullptr) {
      xmlChar* bytes = nullptr;
      int length = 0;
      if (xsltSaveResultToString(&bytes, &length, result, m_sheet) == 0) {
        size = static_cast<std::size_t>(length);
      }
      xmlFree(bytes);
      xmlFreeDoc(result);
    }
    xmlFreeDoc(input);
    return size;
  }

 private:
  xsltStylesheetPtr m_sheet;
};

}  // namespace benchsupport

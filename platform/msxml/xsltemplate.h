#pragma once
// XSLT 1.0 style sheets: a template compiled once from a style-sheet document, and
// processors that run it over an input document into a stream.
//
// A transformation reads no file outside the folder of its style sheet (document(),
// xsl:include and xsl:import alike), uses no network, writes no file and creates no
// folder; a sheet loaded from text reads no file at all. Only the standard XSLT 1.0
// functions are available, and template recursion is bounded.

#include <memory>
#include <string>
#include <string_view>

#include "platform/msxml/domdocument.h"
#include "platform/msxml/memorystream.h"

namespace msxml_detail {
struct CompiledSheet;
}

class XSLProcessor;

class XSLTemplate {
 public:
  XSLTemplate();
  ~XSLTemplate();
  XSLTemplate(const XSLTemplate&) = delete;
  XSLTemplate& operator=(const XSLTemplate&) = delete;

  // Compiles the style sheet (the document is copied, not kept). False with errorText()
  // when it is not a valid style sheet.
  bool putref_stylesheet(const DOMDocument& stylesheet);
  // A processor for the compiled sheet; nullptr before a successful putref_stylesheet.
  std::unique_ptr<XSLProcessor> createProcessor() const;

  const std::string& errorText() const { return error_; }

 private:
  std::shared_ptr<msxml_detail::CompiledSheet> sheet_;
  std::string error_;
};

class XSLProcessor {
 public:
  explicit XSLProcessor(std::shared_ptr<msxml_detail::CompiledSheet> sheet);
  ~XSLProcessor();
  XSLProcessor(const XSLProcessor&) = delete;
  XSLProcessor& operator=(const XSLProcessor&) = delete;

  // The document to transform; it must outlive transform().
  void put_input(const DOMDocument& input) { input_ = &input; }
  // The stream that receives the output; it must outlive transform().
  void put_output(MemoryStream& output) { output_ = &output; }
  // A string value for a top-level xsl:param of the sheet.
  void addParameter(const std::string& name, const std::string& value);

  // Runs the sheet and appends the serialised result (as xsl:output asks) to the output
  // stream. False with errorText() when there is no input or output, or the transformation
  // fails (a refused file, too deep a recursion, xsl:message terminate="yes").
  bool transform();

  const std::string& errorText() const { return error_; }

 private:
  std::shared_ptr<msxml_detail::CompiledSheet> sheet_;
  const DOMDocument* input_ = nullptr;
  MemoryStream* output_ = nullptr;
  std::vector<std::pair<std::string, std::string>> parameters_;
  std::string error_;
};

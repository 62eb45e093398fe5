/*
 * Compiles XSLT style sheets with libxslt and runs them over parsed documents into a byte stream.
 * putref_stylesheet compiles a copy of the source document into a CompiledSheet, which the
 * template and its processors share and which lives until the last of them lets go. Both compiling
 * and transforming open a LoadScope on the sheet's folder, so the same file rules hold for
 * xsl:include and for document(). A processor needs its input and output set before transform is
 * called.
 */
#include "platform/msxml/xsltemplate.h"

#include <cstdarg>
#include <cstdio>

#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include "platform/msxml/libxmlguard.h"

namespace {

// Deep enough for any entry; shallow enough that a runaway recursion ends in an error, not
// in an exhausted stack.
constexpr int kMaxTemplateDepth = 1000;

}  // namespace

namespace msxml_detail {

// Owns the libxslt sheet, and through it the document copy that was compiled. It cannot be copied,
// as two owners would free the same sheet twice.
struct CompiledSheet {
  xsltStylesheetPtr sheet = nullptr;
  std::string folder;  // files below it may be read; empty: none

  CompiledSheet() = default;
  CompiledSheet(const CompiledSheet&) = delete;
  CompiledSheet& operator=(const CompiledSheet&) = delete;
  ~CompiledSheet() {
    if (sheet != nullptr) xsltFreeStylesheet(sheet);
  }
};

}  // namespace msxml_detail

namespace {

// libxslt hands over the path of the URI it checks, already unescaped.
int CheckRead(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value) {
  // Returning 1 permits the read and 0 refuses it. The answer depends on the scope that transform
  // has opened on this thread; without one MayRead refuses.
  if (value == nullptr) return 0;
  std::string path(value);
  if (path.rfind("file://", 0) == 0) path.erase(0, 7);
  if (path.find("://") != std::string::npos) return 0;
  return msxml_detail::MayRead(path) ? 1 : 0;
}

void CollectTransformError(void* context, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // The context is the processor's error_ string, set as errctx in transform.
  auto& errors = *static_cast<std::string*>(context);
  if (errors.size() < 16384) errors += buffer;
}

// The rules of every transformation: no network, no writing, no new folders, reading only
// what CheckRead allows.
struct SecurityPrefs {
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  SecurityPrefs() {
    // A failed allocation leaves prefs null; transform tests for that and does not run without the
    // rules.
    if (prefs == nullptr) return;
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, CheckRead);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
    xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  }
  ~SecurityPrefs() {
    if (prefs != nullptr) xsltFreeSecurityPrefs(prefs);
  }
  SecurityPrefs(const SecurityPrefs&) = delete;
  SecurityPrefs& operator=(const SecurityPrefs&) = delete;
};

}  // namespace

XSLTemplate::XSLTemplate() = default;
XSLTemplate::~XSLTemplate() = default;

bool XSLTemplate::putref_stylesheet(const DOMDocument& stylesheet) {
  // The old sheet goes first, so after a failed compile createProcessor gives nullptr instead of
  // running the former sheet. Processors made earlier keep their own share of it.
  sheet_.reset();
  error_.clear();
  const auto* source = static_cast<xmlDocPtr>(stylesheet.Raw());
  if (source == nullptr) {
    error_ = "The style sheet is an empty document.";
    return false;
  }
  auto compiled = std::make_shared<msxml_detail::CompiledSheet>();
  compiled->folder = msxml_detail::FolderOf(stylesheet.url());
  // For a sheet loaded from text the URL, and so the folder, is empty, and the scope then refuses
  // every file.
  const msxml_detail::LoadScope scope(compiled->folder, error_);
  // libxslt takes the document over; the caller keeps its own.
  xmlDocPtr copy = xmlCopyDoc(const_cast<xmlDocPtr>(source), 1);
  if (copy == nullptr) {
    error_ = "Out of memory.";
    return false;
  }
  compiled->sheet = xsltParseStylesheetDoc(copy);
  if (compiled->sheet == nullptr) {
    // Without a sheet nobody has taken the copy over, so it is freed here. In the case below the
    // sheet owns it, and freeing it by hand as well would free it twice.
    xmlFreeDoc(copy);
    if (error_.empty()) error_ = "The document is not a valid style sheet.";
    return false;
  }
  // libxslt can hand back a sheet although it counted errors while compiling; such a sheet is not
  // kept.
  if (compiled->sheet->errors != 0) {
    if (error_.empty()) error_ = "The style sheet has errors.";
    return false;
  }
  sheet_ = std::move(compiled);
  return true;
}

std::unique_ptr<XSLProcessor> XSLTemplate::createProcessor() const {
  if (!sheet_) return nullptr;
  return std::make_unique<XSLProcessor>(sheet_);
}

XSLProcessor::XSLProcessor(std::shared_ptr<msxml_detail::CompiledSheet> sheet)
    : sheet_(std::move(sheet)) {}
XSLProcessor::~XSLProcessor() = default;

void XSLProcessor::addParameter(const std::string& name, const std::string& value) {
  parameters_.emplace_back(name, value);
}

bool XSLProcessor::transform() {
  error_.clear();
  if (input_ == nullptr || output_ == nullptr) {
    error_ = "The processor has no input or no output.";
    return false;
  }
  auto* input = static_cast<xmlDocPtr>(input_->Raw());
  if (input == nullptr) {
    // An empty input document transforms like a document without elements.
    static thread_local xmlDocPtr empty = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    // This document is made once per thread and used again by later runs, so it must not be freed
    // with the result.
    input = empty;
  }
  const msxml_detail::LoadScope scope(sheet_->folder, error_);
  // The context only points to these rules. They are declared before it and released on return,
  // after the context has been freed.
  const SecurityPrefs security;
  if (security.prefs == nullptr) {
    error_ = "Out of memory.";
    return false;
  }
  xsltTransformContextPtr ctxt = xsltNewTransformContext(sheet_->sheet, input);
  if (ctxt == nullptr) {
    error_ = "Out of memory.";
    return false;
  }
  ctxt->maxTemplateDepth = kMaxTemplateDepth;
  xsltSetCtxtSecurityPrefs(security.prefs, ctxt);
  ctxt->error = CollectTransformError;
  ctxt->errctx = &error_;

  // Parameters are passed as string values, never as expressions.
  std::vector<const char*> params;
  // The array points into the strings of parameters_, so the loop must bind by reference; copies
  // would leave dangling pointers. Two parameters give five entries: name, value, name, value and
  // the closing null.
  for (const auto& [name, value] : parameters_) {
    params.push_back(name.c_str());
    params.push_back(value.c_str());
  }
  params.push_back(nullptr);
  xsltQuoteUserParams(ctxt, params.data());

  xmlDocPtr result = xsltApplyStylesheetUser(sheet_->sheet, input, nullptr, nullptr, nullptr, ctxt);
  // A terminating xsl:message can stop the run and still leave a result tree, so the state is
  // tested as well as the pointer.
  const bool failed = result == nullptr || ctxt->state != XSLT_STATE_OK;
  bool written = false;
  if (!failed) {
    xmlChar* bytes = nullptr;
    int length = 0;
    // The result is serialised to memory first, so a failure adds nothing to the output stream.
    // Null bytes stand for an empty result, which counts as written.
    if (xsltSaveResultToString(&bytes, &length, result, sheet_->sheet) == 0) {
      if (bytes != nullptr) {
        output_->Write(std::string_view(reinterpret_cast<const char*>(bytes),
                                        static_cast<std::size_t>(length)));
      }
      written = true;
    }
    xmlFree(bytes);
  }
  if (result != nullptr) xmlFreeDoc(result);
  xsltFreeTransformContext(ctxt);
  if (failed && error_.empty()) error_ = "The transformation failed.";
  if (!failed && !written) error_ = "The result could not be written.";
  // A successful run may still leave collected messages in error_, so the return value and not the
  // text tells the outcome.
  return !failed && written;
}

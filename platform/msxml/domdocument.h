#pragma once
// DOM documents with XPath selection, the operations the entry display asks of an XML
// parser. Texts are UTF-8 throughout; a caller holding single-byte text converts it first.
//
// Parsing is closed to the outside: no DTD is loaded, no external entity is expanded, no
// network is used, whatever the document declares.
//
// A node keeps its document alive, so a node list may outlive the DOMDocument object that
// selected it.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace msxml_detail {
struct DocumentHolder;
}

class DOMNode;

// The error of the last load: line 0 and an empty reason when it succeeded.
struct DOMParseError {
  long errorCode = 0;
  long line = 0;
  long linepos = 0;
  std::string reason;
};

// Values bound to XPath variables ($name) of one selection: outside text goes in here,
// never into the expression.
using XPathVariables = std::map<std::string, std::string, std::less<>>;

using DOMNodeList = std::vector<DOMNode>;

class DOMNode {
 public:
  DOMNode(std::shared_ptr<msxml_detail::DocumentHolder> document, void* node);

  std::string nodeName() const;
  // The concatenated text of the node and its descendants.
  std::string text() const;
  // The node written as XML.
  std::string xml() const;

  // XPath from this node as the context node; an expression that does not compile or
  // yields no node set gives an empty list (selectNodes) or nothing (selectSingleNode).
  DOMNodeList selectNodes(std::string_view expression, const XPathVariables& variables = {}) const;
  std::optional<DOMNode> selectSingleNode(std::string_view expression,
                                          const XPathVariables& variables = {}) const;

  // Removes `child` from this node; false when it is not a child of this node.
  bool removeChild(const DOMNode& child) const;

  void* Raw() const { return node_; }

 private:
  std::shared_ptr<msxml_detail::DocumentHolder> document_;
  void* node_;
};

class DOMDocument {
 public:
  DOMDocument();
  ~DOMDocument();
  DOMDocument(const DOMDocument&) = delete;
  DOMDocument& operator=(const DOMDocument&) = delete;

  // Parses text; the encoding named in its declaration is ignored, the text is UTF-8.
  // False (and an empty document) when it does not parse; parseError tells why.
  bool loadXML(std::string_view text);
  // Parses a file, honouring the encoding its declaration names.
  bool load(const std::string& path);

  const DOMParseError& parseError() const { return parseError_; }

  // "SelectionNamespaces": a blank-separated list of xmlns:prefix='uri' declarations for
  // the prefixes of later selections. "SelectionLanguage" accepts only "XPath". False for
  // any other property or a malformed value.
  bool setProperty(std::string_view name, std::string_view value);

  // The document element; nothing for an empty document.
  std::optional<DOMNode> documentElement() const;
  // Selections with the document node as the context node.
  DOMNodeList selectNodes(std::string_view expression, const XPathVariables& variables = {}) const;
  std::optional<DOMNode> selectSingleNode(std::string_view expression,
                                          const XPathVariables& variables = {}) const;

  // The whole document written as XML, with an XML declaration when the loaded text had
  // one; empty for an empty document.
  std::string xml() const;

  // The file the document was loaded from; empty for a document loaded from text.
  const std::string& url() const;

  // For the style-sheet processor: the parsed document, owned by this object.
  void* Raw() const;

 private:
  std::shared_ptr<msxml_detail::DocumentHolder> holder_;
  DOMParseError parseError_;
};

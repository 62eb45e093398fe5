/*
 * Gives DOM-style access to libxml2 documents: loading, XPath selection, node removal and
 * serialising. A document and the nodes selected from it share one holder, which owns the tree and
 * frees it when the last of them goes. Each load starts a new holder, so older nodes keep their
 * content, while selection prefixes set before are lost and must be set again. Selection from a
 * document and from a node runs through one function, which answers a failure with an empty list.
 */
#include "platform/msxml/domdocument.h"

#include <cctype>
#include <utility>

#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "platform/msxml/libxmlguard.h"

namespace msxml_detail {

// The parsed document, shared by the DOMDocument and every node handed out. Removed nodes
// stay here until the document goes, so that no node object points at freed memory.
struct DocumentHolder {
  xmlDocPtr doc = nullptr;
  bool hadDeclaration = false;
  std::string url;
  std::vector<std::pair<std::string, std::string>> namespaces;
  std::vector<xmlNodePtr> removed;

  DocumentHolder() = default;
  DocumentHolder(const DocumentHolder&) = delete;
  DocumentHolder& operator=(const DocumentHolder&) = delete;
  ~DocumentHolder() {
    // Removed nodes go first, because freeing them consults the dictionary of their document. They
    // are unlinked, so xmlFreeDoc does not reach them again.
    for (xmlNodePtr node : removed) xmlFreeNode(node);
    if (doc != nullptr) xmlFreeDoc(doc);
  }
};

}  // namespace msxml_detail

namespace {

using msxml_detail::DocumentHolder;

// Takes over a string libxml2 allocated and frees it after copying; null gives an empty string.
std::string FromXmlChar(xmlChar* text) {
  if (text == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(text));
  xmlFree(text);
  return out;
}

bool StartsWithDeclaration(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  // The blank after the five characters tells a declaration from "<?xml-stylesheet".
  return text.substr(0, 5) == "<?xml" && text.size() > 5 &&
         std::isspace(static_cast<unsigned char>(text[5]));
}

DOMNodeList Select(const std::shared_ptr<DocumentHolder>& holder, xmlNodePtr context,
                   std::string_view expression, const XPathVariables& variables) {
  DOMNodeList nodes;
  if (holder->doc == nullptr || context == nullptr) return nodes;
  std::string errors;
  const msxml_detail::LoadScope scope({}, errors);
  xmlXPathContextPtr xpath = xmlXPathNewContext(holder->doc);
  if (xpath == nullptr) return nodes;
  xpath->node = context;
  // Prefixes the document itself declares are not known to XPath, so those an expression uses must
  // be registered before it is evaluated.
  for (const auto& [prefix, uri] : holder->namespaces) {
    xmlXPathRegisterNs(xpath, reinterpret_cast<const xmlChar*>(prefix.c_str()),
                       reinterpret_cast<const xmlChar*>(uri.c_str()));
  }
  for (const auto& [name, value] : variables) {
    // The value is bound as a string and never becomes part of the expression, so quotes in it
    // need no escaping. The context takes over the new object and frees it.
    xmlXPathRegisterVariable(xpath, reinterpret_cast<const xmlChar*>(name.c_str()),
                             xmlXPathNewString(reinterpret_cast<const xmlChar*>(value.c_str())));
  }
  const std::string text(expression);
  xmlXPathObjectPtr result =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(text.c_str()), xpath);
  // An expression that yields no node set, such as count(//a), ends as an empty list, like a
  // failed one.
  if (result != nullptr && result->type == XPATH_NODESET && result->nodesetval != nullptr) {
    const xmlNodeSetPtr set = result->nodesetval;
    nodes.reserve(static_cast<std::size_t>(set->nodeNr));
    for (int i = 0; i < set->nodeNr; ++i) {
      // Namespace nodes of a node set are copies that die with the result: not handed out.
      if (set->nodeTab[i]->type == XML_NAMESPACE_DECL) continue;
      nodes.emplace_back(holder, set->nodeTab[i]);
    }
  }
  // Frees the set, not the tree nodes it lists, so the nodes handed out stay valid.
  xmlXPathFreeObject(result);
  xmlXPathFreeContext(xpath);
  return nodes;
}

// Parses "xmlns:a='u1' xmlns:b=\"u2\"" into (prefix, uri) pairs.
bool ParseNamespaces(std::string_view value,
                     std::vector<std::pair<std::string, std::string>>& out) {
  // Collected apart, so a malformed value leaves the caller's list as it was.
  std::vector<std::pair<std::string, std::string>> parsed;
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at]))) ++at;
  };
  skipBlanks();
  while (at < value.size()) {
    // A default declaration (xmlns='u') is refused too, as it lacks the colon.
    if (value.substr(at, 6) != "xmlns:") return false;
    at += 6;
    const std::size_t equals = value.find('=', at);
    if (equals == std::string_view::npos || equals == at) return false;
    std::string prefix(value.substr(at, equals - at));
    at = equals + 1;
    if (at >= value.size() || (value[at] != '\'' && value[at] != '"')) return false;
    const char quote = value[at++];
    const std::size_t close = value.find(quote, at);
    if (close == std::string_view::npos) return false;
    parsed.emplace_back(std::move(prefix), std::string(value.substr(at, close - at)));
    at = close + 1;
    skipBlanks();
  }
  // Replaces the earlier list instead of adding to it; an empty value clears it.
  out = std::move(parsed);
  return true;
}

}  // namespace

DOMNode::DOMNode(std::shared_ptr<msxml_detail::DocumentHolder> document, void* node)
    : document_(std::move(document)), node_(node) {}

std::string DOMNode::nodeName() const {
  const auto* node = static_cast<xmlNodePtr>(node_);
  if (node->type == XML_TEXT_NODE) return "#text";
  // Has to return before the namespace is read: an xmlDoc shares only the leading fields of a node
  // and has no ns.
  if (node->type == XML_DOCUMENT_NODE) return "#document";
  std::string name;
  if (node->ns != nullptr && node->ns->prefix != nullptr) {
    name = reinterpret_cast<const char*>(node->ns->prefix);
    name += ':';
  }
  if (node->name != nullptr) name += reinterpret_cast<const char*>(node->name);
  return name;
}

std::string DOMNode::text() const {
  return FromXmlChar(xmlNodeGetContent(static_cast<xmlNodePtr>(node_)));
}

std::string DOMNode::xml() const {
  xmlBufferPtr buffer = xmlBufferCreate();
  if (buffer == nullptr) return {};
  xmlNodeDump(buffer, document_->doc, static_cast<xmlNodePtr>(node_), 0, 0);
  std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                  static_cast<std::size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return out;
}

DOMNodeList DOMNode::selectNodes(std::string_view expression,
                                 const XPathVariables& variables) const {
  return Select(document_, static_cast<xmlNodePtr>(node_), expression, variables);
}

std::optional<DOMNode> DOMNode::selectSingleNode(std::string_view expression,
                                                 const XPathVariables& variables) const {
  DOMNodeList nodes = selectNodes(expression, variables);
  if (nodes.empty()) return std::nullopt;
  return std::move(nodes.front());
}

bool DOMNode::removeChild(const DOMNode& child) const {
  auto* node = static_cast<xmlNodePtr>(child.node_);
  // Only a direct child in the same tree is removed. An attribute also has its element as parent,
  // so it needs a test of its own. A second removal fails, as unlinking clears the parent.
  if (child.document_ != document_ || node == nullptr || node->parent != node_ ||
      node->type == XML_ATTRIBUTE_NODE) {
    return false;
  }
  xmlUnlinkNode(node);
  // Kept for the holder to free, since other node objects may still point at it or into its
  // subtree.
  document_->removed.push_back(node);
  return true;
}

DOMDocument::DOMDocument() : holder_(std::make_shared<msxml_detail::DocumentHolder>()) {}
DOMDocument::~DOMDocument() = default;

bool DOMDocument::loadXML(std::string_view text) {
  // A fresh holder: nodes selected from the earlier content keep that content alive.
  holder_ = std::make_shared<msxml_detail::DocumentHolder>();
  std::string errors;
  const msxml_detail::LoadScope scope({}, errors);
  holder_->doc = msxml_detail::ParseBytes(std::string(text), {}, true, nullptr, &parseError_);
  holder_->hadDeclaration = holder_->doc != nullptr && StartsWithDeclaration(text);
  return holder_->doc != nullptr;
}

bool DOMDocument::load(const std::string& path) {
  holder_ = std::make_shared<msxml_detail::DocumentHolder>();
  std::string bytes;
  if (!msxml_detail::ReadWholeFile(path, bytes)) {
    // Starts from a blank error, so nothing of an earlier parse remains. This object has already
    // let go of its old content, even though the load fails.
    parseError_ = DOMParseError{};
    parseError_.errorCode = XML_IO_LOAD_ERROR;
    parseError_.reason = "The file cannot be opened: " + path;
    return false;
  }
  std::string errors;
  const msxml_detail::LoadScope scope({}, errors);
  holder_->doc = msxml_detail::ParseBytes(bytes, path, false, nullptr, &parseError_);
  holder_->hadDeclaration = holder_->doc != nullptr && StartsWithDeclaration(bytes);
  if (holder_->doc != nullptr) holder_->url = path;
  return holder_->doc != nullptr;
}

bool DOMDocument::setProperty(std::string_view name, std::string_view value) {
  // Nothing is stored: selection here is XPath in every case, so any other value is refused.
  if (name == "SelectionLanguage") return value == "XPath";
  if (name == "SelectionNamespaces") return ParseNamespaces(value, holder_->namespaces);
  return false;
}

std::optional<DOMNode> DOMDocument::documentElement() const {
  if (holder_->doc == nullptr) return std::nullopt;
  xmlNodePtr root = xmlDocGetRootElement(holder_->doc);
  if (root == nullptr) return std::nullopt;
  return DOMNode(holder_, root);
}

DOMNodeList DOMDocument::selectNodes(std::string_view expression,
                                     const XPathVariables& variables) const {
  // The cast holds because xmlDoc begins with the same fields as xmlNode, and XPath accepts the
  // document as context node. Without a document the context is null and the list empty.
  return Select(holder_, reinterpret_cast<xmlNodePtr>(holder_->doc), expression, variables);
}

std::optional<DOMNode> DOMDocument::selectSingleNode(std::string_view expression,
                                                     const XPathVariables& variables) const {
  DOMNodeList nodes = selectNodes(expression, variables);
  if (nodes.empty()) return std::nullopt;
  return std::move(nodes.front());
}

std::string DOMDocument::xml() const {
  if (holder_->doc == nullptr) return {};
  std::string out;
  // A fixed declaration is written, so an encoding or standalone given in the source is not
  // repeated; text loaded without a declaration gets none.
  if (holder_->hadDeclaration) out = "<?xml version=\"1.0\"?>\r\n";
  for (xmlNodePtr child = holder_->doc->children; child != nullptr; child = child->next) {
    out += DOMNode(holder_, child).xml();
    out += "\r\n";
  }
  return out;
}

const std::string& DOMDocument::url() const { return holder_->url; }

// Lent, not given: the holder still frees it, and a later load can end its life. Null when nothing
// is loaded.
void* DOMDocument::Raw() const { return holder_->doc; }

#include "platform/hostlibs/memolex/entrycheck.h"

#include <cstring>
#include <memory>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "platform/win/codepage.h"

namespace memolex {
namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

bool IsBlank(const xmlChar* text) {
  if (text == nullptr) return true;
  for (; *text != 0; ++text) {
    if (std::strchr(" \t\r\n", *text) == nullptr) return false;
  }
  return true;
}

}  // namespace

bool IsOneEntryElement(std::string_view text) {
  // Parsed inside a wrapper element, as it will stand inside `dict`: a declaration or a
  // document type there is an error, and the wrapper's children show what else came along.
  const std::string wrapped = "<memolex-entry>" + win::Cp1252ToUtf8(text) + "</memolex-entry>";
  // No network, no entity expansion, no DTD loading: the answer is only read, never run.
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(wrapped.data(), static_cast<int>(wrapped.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr) return false;
  const xmlNode* root = xmlDocGetRootElement(doc.get());
  if (root == nullptr) return false;
  int entries = 0;
  for (const xmlNode* child = root->children; child != nullptr; child = child->next) {
    switch (child->type) {
      case XML_ELEMENT_NODE:
        if (child->ns != nullptr || xmlStrcmp(child->name, BAD_CAST "entry") != 0) return false;
        ++entries;
        break;
      case XML_TEXT_NODE:
        if (!IsBlank(child->content)) return false;
        break;
      case XML_COMMENT_NODE:
        break;
      default:  // processing instructions, CDATA, entity references
        return false;
    }
  }
  return entries == 1;
}

}  // namespace memolex

#pragma once
// A piece of entry XML read back by libxml2.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>
#include <vector>

namespace xmlwriter {

// A piece of entry XML read by libxml2 inside a root element: the names of the elements at
// its top, in order, or the parser's complaint.
struct Reading {
  bool wellFormed = false;
  std::string error;
  std::vector<std::string> names;
};

inline Reading Read(const std::string& xml) {
  Reading reading;
  const std::string doc = "<r>" + xml + "</r>";
  xmlResetLastError();
  // Without a declaration: the single-byte encoding is named by the reader.
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), nullptr, "ISO-8859-1",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (parsed == nullptr) {
    const xmlError* error = xmlGetLastError();
    reading.error = error != nullptr && error->message != nullptr ? error->message : "no document";
    return reading;
  }
  reading.wellFormed = true;
  for (xmlNodePtr n = xmlDocGetRootElement(parsed)->children; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE)
      reading.names.emplace_back(reinterpret_cast<const char*>(n->name));
  }
  xmlFreeDoc(parsed);
  return reading;
}

}  // namespace xmlwriter

// WrapListInXml and MakeEllipsisPath over fuzzed lists and paths. Input: one byte for the
// length given to MakeEllipsisPath, then the list; a 0xFF byte ends the list and starts the
// marked translations, one per line. Whatever the bytes:
//  - MakeEllipsisPath writes nothing beyond length + 1 bytes (the result buffer is exactly
//    that long, so the address sanitizer sees any write past it) and a text of at most
//    length characters;
//  - WrapListInXml answers 0 only for an empty list, and its document parses, with one
//    targetlemma element per line of the list.

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "shell/renderexports.h"

namespace {

void CheckEllipsis(const std::string& path, unsigned length) {
  const std::unique_ptr<char[]> result(new char[length + 1]);
  MakeEllipsisPath(path.c_str(), result.get(), length);
  if (std::strlen(result.get()) > length) std::abort();
  // A path shorter than the length comes back as it is.
  const std::size_t pathLength = std::strlen(path.c_str());
  if (pathLength < length && std::string_view(result.get()) != path.c_str()) std::abort();
}

std::size_t Lines(std::string_view list) {
  if (!list.empty() && list.back() == '\n') list.remove_suffix(1);
  std::size_t lines = 1;
  for (const char c : list) lines += c == '\n' ? 1 : 0;
  return lines;
}

void CheckDocument(const std::string& text, const std::string& marks) {
  CString list(text);
  CStringList marked;
  std::size_t start = 0;
  for (std::size_t at = marks.find('\n'); at != std::string::npos; at = marks.find('\n', start)) {
    marked.AddTail(CString(marks.substr(start, at - start)));
    start = at + 1;
  }
  marked.AddTail(CString(marks.substr(start)));

  const int wrapped = WrapListInXml(list, &marked);
  if (text.empty()) {
    if (wrapped != 0 || !list.IsEmpty()) std::abort();
    return;
  }
  if (wrapped != 1) std::abort();
  xmlDoc* doc = xmlReadMemory(list.GetString(), list.GetLength(), nullptr, nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (doc == nullptr) std::abort();
  xmlXPathContext* context = xmlXPathNewContext(doc);
  xmlXPathObject* count = xmlXPathEvalExpression(BAD_CAST "count(/dict/list/targetlemma)", context);
  const bool oneElementPerLine =
      count != nullptr && count->floatval == static_cast<double>(Lines(text));
  xmlXPathFreeObject(count);
  xmlXPathFreeContext(context);
  xmlFreeDoc(doc);
  if (!oneElementPerLine) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const unsigned length = data[0];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find('\xff');
  const std::string list = rest.substr(0, split);
  const std::string marks = split == std::string::npos ? std::string() : rest.substr(split + 1);
  CheckEllipsis(list, length);
  CheckDocument(list, marks);
  return 0;
}

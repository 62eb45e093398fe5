#include "platform/hostlibs/memolex/entrycheck.h"

#include <cstring>
#include <memory>
#include <string>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "platform/win/codepage.h"

namespace memolex {
namespace {

constexpr char kWrapperOpen[] = "<memolex-entry>";
constexpr char kWrapperClose[] = "</memolex-entry>";

// What the parse saw at the wrapper's level (depth 1). Read by events, not from a tree:
// the check runs for every entry a build writes, and building a tree only to look at
// the wrapper's children was most of its cost.
struct Seen {
  int depth = 0;
  int entries = 0;
  bool stray = false;  // anything but blanks, comments and entry elements at depth 1
};

Seen& SeenOf(void* context) {
  return *static_cast<Seen*>(static_cast<xmlParserCtxt*>(context)->_private);
}

bool IsBlank(const xmlChar* text, int length) {
  for (int i = 0; i < length; ++i) {
    if (std::strchr(" \t\r\n", text[i]) == nullptr || text[i] == 0) return false;
  }
  return true;
}

void StartElement(void* context, const xmlChar* localname, const xmlChar* prefix,
                  const xmlChar* uri, int, const xmlChar**, int, int, const xmlChar**) {
  Seen& seen = SeenOf(context);
  if (seen.depth++ != 1) return;
  if (prefix != nullptr || uri != nullptr || xmlStrcmp(localname, BAD_CAST "entry") != 0)
    seen.stray = true;
  else
    ++seen.entries;
}

void EndElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  --SeenOf(context).depth;
}

void Characters(void* context, const xmlChar* text, int length) {
  Seen& seen = SeenOf(context);
  if (seen.depth == 1 && !IsBlank(text, length)) seen.stray = true;
}

// Processing instructions, CDATA and entity references at depth 1.
void Instruction(void* context, const xmlChar*, const xmlChar*) {
  Seen& seen = SeenOf(context);
  if (seen.depth == 1) seen.stray = true;
}
void Cdata(void* context, const xmlChar*, int) {
  Seen& seen = SeenOf(context);
  if (seen.depth == 1) seen.stray = true;
}
void Reference(void* context, const xmlChar*) {
  Seen& seen = SeenOf(context);
  if (seen.depth == 1) seen.stray = true;
}

void Quiet(void*, const char*, ...) {}

struct ContextFree {
  void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

}  // namespace

bool IsOneEntryElement(std::string_view text) {
  return detail::IsPlainlyOneEntryElement(text) || detail::IsOneEntryElementByLibxml(text);
}

bool detail::IsOneEntryElementByLibxml(std::string_view text) {
  // Parsed inside a wrapper element, as it will stand inside `dict`: a declaration or a
  // document type there is an error, and the wrapper's children show what else came along.
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = &StartElement;
  handler.endElementNs = &EndElement;
  handler.characters = &Characters;
  handler.ignorableWhitespace = &Characters;
  handler.processingInstruction = &Instruction;
  handler.cdataBlock = &Cdata;
  handler.reference = &Reference;
  handler.warning = &Quiet;
  handler.error = &Quiet;
  handler.fatalError = &Quiet;
  // No entity handlers: nothing is declared, loaded or expanded but the predefined
  // entities and character references; the answer is only read, never run.
  const std::unique_ptr<xmlParserCtxt, ContextFree> context(
      xmlCreatePushParserCtxt(&handler, nullptr, nullptr, 0, nullptr));
  if (context == nullptr) return false;
  xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  Seen seen;
  context->_private = &seen;
  const std::string utf8 = win::Cp1252ToUtf8(text);
  xmlParseChunk(context.get(), kWrapperOpen, static_cast<int>(sizeof kWrapperOpen - 1), 0);
  if (!utf8.empty()) xmlParseChunk(context.get(), utf8.data(), static_cast<int>(utf8.size()), 0);
  xmlParseChunk(context.get(), kWrapperClose, static_cast<int>(sizeof kWrapperClose - 1), 1);
  return context->wellFormed != 0 && !seen.stray && seen.entries == 1;
}

}  // namespace memolex

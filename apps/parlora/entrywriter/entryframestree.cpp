// The frames put in through a libxml2 tree: the text is parsed, the elements added to the
// tree and the root written out. Used for every text the one-pass writer leaves alone, and
// it defines the result that the one-pass writer must equal.

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/parlora/entrywriter/entryframes.h"
#include "platform/win/codepage.h"

namespace entrywriter::detail {
namespace {

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
  std::vector<xmlNode*> out;
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0)
      out.push_back(child);
  }
  return out;
}

// `vsyntax/extended` with one `slot` per text, in front of `before` (or at the end of
// `parent` when it is null).
void AddFrame(xmlNode* parent, xmlNode* before, const Frame& frame) {
  if (!frame) return;
  xmlNode* vsyntax = xmlNewNode(nullptr, BAD_CAST "vsyntax");
  xmlNode* extended = xmlNewChild(vsyntax, nullptr, BAD_CAST "extended", nullptr);
  for (const std::string& text : *frame) {
    // xmlNewTextChild escapes the text.
    xmlNewTextChild(extended, nullptr, BAD_CAST "slot", BAD_CAST win::Cp1252ToUtf8(text).c_str());
  }
  if (before != nullptr) {
    xmlAddPrevSibling(before, vsyntax);
  } else {
    xmlAddChild(parent, vsyntax);
  }
}

void AddDictionaryName(xmlNode* sense, const std::string& name) {
  if (!Children(sense, "termdbname").empty()) return;
  xmlNode* element = xmlNewNode(nullptr, BAD_CAST "termdbname");
  xmlNodeAddContent(element, BAD_CAST win::Cp1252ToUtf8(name).c_str());
  const std::vector<xmlNode*> translations = Children(sense, "trans");
  if (translations.empty()) {
    xmlAddChild(sense, element);
  } else {
    xmlAddPrevSibling(translations.front(), element);
  }
}

}  // namespace

CString FramedEntryByTree(std::string_view entryXml, const EntryFrames& frames) {
  const std::string utf8 = win::Cp1252ToUtf8(entryXml);
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr) throw std::runtime_error("the edit model wrote XML that does not parse");
  xmlNode* root = xmlDocGetRootElement(doc.get());
  const std::vector<xmlNode*> senses = Children(root, "sense");
  for (std::size_t s = 0; s < senses.size() && s < frames.senses.size(); ++s) {
    const SenseFrames& sense = frames.senses[s];
    const std::vector<xmlNode*> translations = Children(senses[s], "trans");
    AddFrame(senses[s], translations.empty() ? nullptr : translations.front(), sense.source);
    for (std::size_t t = 0; t < translations.size() && t < sense.translations.size(); ++t)
      AddFrame(translations[t], nullptr, sense.translations[t]);
  }
  if (frames.namesDictionaries) {
    for (std::size_t s = 0; s < senses.size() && s < frames.senses.size(); ++s)
      AddDictionaryName(senses[s], frames.senses[s].dictionaryName);
  }
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(),
                                                                    &xmlBufferFree);
  xmlNodeDump(buffer.get(), doc.get(), root, 0, 0);
  const std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                        static_cast<std::size_t>(xmlBufferLength(buffer.get())));
  // The conversion gives the controls U+0081, U+008D, ... back as the bytes Windows-1252
  // leaves undefined, which a document in that code page cannot hold: they stay references.
  std::string cp1252;
  for (const char c : win::Utf8ToCp1252(out)) {
    if (win::Cp1252Defines(static_cast<unsigned char>(c)))
      cp1252 += c;
    else
      cp1252 += "&#" + std::to_string(static_cast<unsigned char>(c)) + ";";
  }
  return CString(cp1252);
}

}  // namespace entrywriter::detail

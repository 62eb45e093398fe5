#include "apps/parlora/entrywriter/editmodelwriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "editing/editenums.h"
#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/lexstore/lexstore.h"
#include "platform/hostlibs/tonguekit/tonguekit.h"
#include "platform/win/codepage.h"

namespace entrywriter {
namespace {

// The words ToXml writes, in its order: per live sense its source word and its written
// translations (the translations from the last to the first).
struct SenseWords {
  CEditWord* source = nullptr;
  std::vector<CEditWord*> translations;
};

bool IsGone(int state) { return state == kStateDeleted || state == kStateNewDeleted; }

std::vector<SenseWords> WrittenWords(CEditLemma& entry) {
  std::vector<SenseWords> out;
  for (int i = 0; i < entry.m_Senses.GetSize(); ++i) {
    auto* sense = static_cast<CEditSense*>(entry.m_Senses.GetAt(i));
    if (IsGone(sense->m_EditState) || sense->GetPos() == 24) continue;
    SenseWords words{sense->m_pSourceEditWord, {}};
    for (int t = sense->m_Translations.GetSize() - 1; t >= 0; --t) {
      auto* translation = static_cast<CEditTStruct*>(sense->m_Translations.GetAt(t));
      if (IsGone(translation->m_EditState) || translation->m_EditState == kStateMerged) continue;
      CString lemma;
      if (translation->getTranslation(lemma) == "0") continue;
      words.translations.push_back(translation->m_pTargetEditWord);
    }
    out.push_back(words);
  }
  return out;
}

// The case a slot's filler texts are read in: the role's default case from the language's
// table, else the accusative.
int DefaultCase(CComplementSlot& slot) {
  if (const RoleTableRow* row = slot.GetRoleTable()) {
    for (; row->keyword[0] != '\0'; ++row) {
      if (row->role == slot.m_Code && row->defaultCase != -1) return row->defaultCase;
    }
  }
  return 101;
}

// The role's keyword from the language's table ("" when the table lacks it).
CString RoleKeyword(CComplementSlot& slot) {
  if (const RoleTableRow* row = slot.GetRoleTable()) {
    for (; row->keyword[0] != '\0'; ++row) {
      if (row->role == slot.m_Code) return CString(row->keyword);
    }
  }
  return CString();
}

// What a slot shows, as the entry window shows it: its literal text, else its fillers as
// the person reads them ("jemanden/etwas"), in brackets unless it is the subject or a
// must; failing both the readable name of its role, else the role's keyword. Only the
// slot's virtual operations and members are used: the class itself is not among the
// library's exports.
CString SlotText(CComplementSlot& slot, int uiOffset) {
  CString out;
  if (slot.m_Text == "<e>") return out;
  if (!slot.m_Text.IsEmpty()) {
    out = slot.m_Text;
  } else if (slot.m_pValues) {
    int unused = 0;
    slot.m_pValues->GetUserText(slot.m_Code, DefaultCase(slot), slot.m_SemType, 0, out, unused);
  }
  out.Trim(" ");
  if (!out.IsEmpty()) {
    if (slot.m_Code != 1 && slot.m_OneFlag == 0) out = "(" + out + ")";
    return out;
  }
  slot.GetRoleLabel(out, uiOffset);
  if (!out.IsEmpty()) return out;
  out = RoleKeyword(slot);
  return out.IsEmpty() ? CString("slot") : out;
}

// `vsyntax/extended` with one `slot` per complement item, in front of `before` (or at the
// end of `parent` when it is null); nothing for a word without complement items.
void AddFrame(xmlNode* parent, xmlNode* before, CEditWord* word, int uiOffset) {
  if (word == nullptr || word->m_pWord == nullptr) return;
  CWord& lexWord = *word->m_pWord;
  if (lexWord.GetSlotCount() == 0) return;
  xmlNode* vsyntax = xmlNewNode(nullptr, BAD_CAST "vsyntax");
  xmlNode* extended = xmlNewChild(vsyntax, nullptr, BAD_CAST "extended", nullptr);
  for (int i = 0; i < lexWord.GetSlotCount(); ++i) {
    auto* slot = static_cast<CComplementSlot*>(lexWord.m_Slots.GetAt(i));
    if (slot == nullptr) continue;
    // xmlNewTextChild escapes the text.
    xmlNewTextChild(extended, nullptr, BAD_CAST "slot",
                    BAD_CAST win::Cp1252ToUtf8(SlotText(*slot, uiOffset).view()).c_str());
  }
  if (before != nullptr) {
    xmlAddPrevSibling(before, vsyntax);
  } else {
    xmlAddChild(parent, vsyntax);
  }
}

std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
  std::vector<xmlNode*> out;
  for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && xmlStrcmp(child->name, BAD_CAST name) == 0)
      out.push_back(child);
  }
  return out;
}

struct DocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// Puts the frames into the entry text: the n-th `sense` element is the n-th written sense,
// its m-th `trans` element that sense's m-th written translation.
CString WithFrames(const CString& entryXml, CEditLemma& entry, int uiOffset) {
  const std::string utf8 = win::Cp1252ToUtf8(entryXml.view());
  const std::unique_ptr<xmlDoc, DocFree> doc(
      xmlReadMemory(utf8.data(), static_cast<int>(utf8.size()), nullptr, "UTF-8",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (doc == nullptr) throw std::runtime_error("the edit model wrote XML that does not parse");
  xmlNode* root = xmlDocGetRootElement(doc.get());
  const std::vector<SenseWords> words = WrittenWords(entry);
  const std::vector<xmlNode*> senses = Children(root, "sense");
  for (std::size_t s = 0; s < senses.size() && s < words.size(); ++s) {
    const std::vector<xmlNode*> translations = Children(senses[s], "trans");
    AddFrame(senses[s], translations.empty() ? nullptr : translations.front(), words[s].source,
             uiOffset);
    for (std::size_t t = 0; t < translations.size() && t < words[s].translations.size(); ++t)
      AddFrame(translations[t], nullptr, words[s].translations[t], uiOffset);
  }
  const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(),
                                                                    &xmlBufferFree);
  xmlNodeDump(buffer.get(), doc.get(), root, 0, 0);
  const std::string out(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                        static_cast<std::size_t>(xmlBufferLength(buffer.get())));
  return CString(win::Utf8ToCp1252(out));
}

}  // namespace

std::optional<CString> EditModelEntry(const CString& headword, const MemolexSettings& settings) {
  std::string word = headword.str();
  int result = -1;
  CEditLemma entry(settings.languagePair, settings.dictionarySelector, word.data(), &result);
  if (result == LEX_NOT_FOUND) return std::nullopt;
  if (result != 0) throw std::runtime_error("the entry did not load: " + std::to_string(result));
  if (WrittenWords(entry).empty()) return std::nullopt;
  const bool english = settings.interfaceLanguage == 1 || settings.interfaceLanguage == 10000;
  const int uiOffset = english ? 10000 : 0;
  const CString body = entry.ToXml(0, settings.sourceMask, settings.targetMask, uiOffset);
  int source = 0;
  int target = 0;
  GetLanguageCodes(settings.languagePair, &source, &target);
  const CString xml = "<entry transdir=\"" + CString(std::to_string(source)) + "-" +
                      CString(std::to_string(target)) + "\">" + body + "</entry>";
  return WithFrames(xml, entry, uiOffset);
}

}  // namespace entrywriter

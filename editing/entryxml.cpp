// The entry XML of the entry, sense and translation views: the headword, the senses with
// their source words and the translations with their target words. The words write their
// own pieces (ToXml of the edit classes).

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/viewstates.h"
#include "editing/xmlappend.h"
#include "editing/xmltext.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/entries/sense.h"
#include "lexicon/entries/tstruct.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/modulestate.h"
#include "resources/wordforge_module.h"

namespace {

// What an entry, a sense and a translation usually take, reserved at once: the pieces are
// appended one by one.
constexpr int kEntryRoom = 1024;
constexpr int kSenseRoom = 512;
constexpr int kTranslationRoom = 256;

bool Counts(CEditSense* sense, int flags) { return viewstates::ShowsSense(*sense, flags); }

// The decimal text of a number, after a prefix ("f"), and ".b" when b is given.
CString Number(int a, const char* prefix = "", std::optional<int> b = std::nullopt) {
  std::string text = prefix;
  std::array<char, 12> digits{};  // an int's sign and ten digits
  text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), a).ptr);
  if (b) {
    text += '.';
    text.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), *b).ptr);
  }
  return CString(std::move(text));
}

// The translation's XML once its lemma is known not to be "0" (or, from a direct call,
// whatever it is).
CString TranslationXml(CEditTStruct& translation, const CString& lemma, int senseIndex,
                       int translationIndex, int sensePos, int flags, int sourceMask,
                       int targetMask, int uiOffset, int languagePair) {
  CString id = translation.m_TidText;
  if (id.IsEmpty()) {
    // The engine's sequence number identifies a stored translation; a handle of 63 is
    // compared as the code has always done, although it reads like a dictionary number.
    const int sequence = translation.m_pTransfer->m_TransferPart.sequence;
    if ((GetTransHandle() == 63 || sequence != 0) && languagePair != 9 && languagePair != 10) {
      id = Number(sequence);
    } else {
      id = Number(translationIndex, "f");
    }
  }
  Char2Xml(id);
  CString xml = CEditWord::XmlLine(XmlCopyFile, "<trans tid=\"-" + id + "-\">");
  xml.Preallocate(kTranslationRoom);
  if (lemma != "0") {
    if (targetMask & kShowNumber) {
      AppendXmlLine(xml, "entryid", Number(senseIndex + 1, "", translationIndex + 1).view(), 1);
    }
    if (translation.m_pTargetEditWord != nullptr) {
      xml += translation.m_pTargetEditWord->ToXml(sensePos, flags | kRenderTarget, sourceMask,
                                                  targetMask, uiOffset);
    }
  }
  xml += CEditWord::XmlLine(XmlCopyFile, "</trans>");
  return xml;
}

}  // namespace

CString CEditLemma::XmlStartTag(CString name, int closing, CString attribute, CString value) {
  if (closing == 1) return "</" + name + ">";
  Char2Xml(value);
  return "<" + name + " " + attribute + "=\"" + value + "\">";
}

CString CEditLemma::ToXml(int flags, int sourceMask, int targetMask, int uiOffset) {
  // A host calls this directly (its entry writer): the texts come from the library's resources.
  AFX_MANAGE_STATE(WordforgeModuleState());
  CString xml;
  xml.Preallocate(kEntryRoom);
  CString headword;
  GetHeadwordDisplayText(headword);
  if (!headword.IsEmpty()) {
    const char* element = (flags & kRenderTarget) ? "targetlemma" : "sourcelemma";
    AppendXmlLine(xml, element, headword.view(), 1);
  }
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    auto* sense = static_cast<CEditSense*>(m_Senses.GetAt(i));
    CEditWord* word = sense->m_pSourceEditWord;
    if (!Counts(sense, flags) || word == nullptr) continue;
    CString label;
    if (!word->VariantLabelText(label, 0, uiOffset).IsEmpty()) {
      xml += CEditWord::XmlElement("ortho", label, 1);
      break;
    }
    CString region;
    if (!word->RegionXml(region, 0, uiOffset).IsEmpty()) {
      xml += region;
      break;
    }
  }
  if (static_cast<unsigned>(sourceMask) > 1 || targetMask != 0) {
    int written = 0;
    for (int i = 0; i < m_Senses.GetSize(); ++i) {
      auto* sense = static_cast<CEditSense*>(m_Senses.GetAt(i));
      if (!Counts(sense, flags)) continue;
      xml += sense->ToXml(written++, flags, sourceMask, targetMask, uiOffset, 0);
    }
  }
  return xml;
}

CString CEditSense::ToXml(int senseIndex, int flags, int sourceMask, int targetMask, int uiOffset,
                          int) {
  CString reference;
  if (m_pSense->m_pWord != nullptr) reference = m_pSense->m_pWord->m_PartReference;
  Char2Xml(reference);
  CString xml = CEditWord::XmlLine(XmlCopyFile, "<sense sid=\"" + reference + "\">");
  xml.Preallocate(kSenseRoom);
  if (static_cast<unsigned>(sourceMask) > 1 && (sourceMask & kShowNumber)) {
    AppendXmlLine(xml, "entryid", Number(senseIndex + 1).view(), 1);
  }
  if ((m_Edition == 11 || m_Edition == 12) && (flags & kRenderNoDictLine) == 0) {
    AppendXmlLine(xml, "termdbname", m_pSense->m_FileName.view(), 1);
  }
  if (m_pSourceEditWord != nullptr) {
    xml += m_pSourceEditWord->ToXml(GetPos(), flags, sourceMask, targetMask, uiOffset);
  }
  if (targetMask != 0) {
    int written = 0;
    // In the list's order, the order the entry was stored in, as every view shows it.
    for (int i = 0; i < m_Translations.GetSize(); ++i) {
      auto* translation = static_cast<CEditTStruct*>(m_Translations.GetAt(i));
      // The lemma decides whether the translation is written and is then written: made once.
      if (!viewstates::ShowsTranslation(*translation)) continue;
      CString lemma;
      if (translation->getTranslation(lemma) == "0") continue;
      xml += TranslationXml(*translation, lemma, senseIndex, written++, GetPos(), flags, sourceMask,
                            targetMask, uiOffset, m_pSense->m_LanguagePair);
    }
  }
  xml += CEditWord::XmlLine(XmlCopyFile, "</sense>");
  return xml;
}

CString CEditTStruct::ToXml(int senseIndex, int translationIndex, int sensePos, int flags,
                            int sourceMask, int targetMask, int uiOffset, int languagePair) {
  CString lemma;
  getTranslation(lemma);
  return TranslationXml(*this, lemma, senseIndex, translationIndex, sensePos, flags, sourceMask,
                        targetMask, uiOffset, languagePair);
}

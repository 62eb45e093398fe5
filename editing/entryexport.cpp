// The exports of one entry for use outside the dictionary: the terminology format onto an
// open stream, and the entry XML in its plain or tei-ms dialect.

#include <cstdio>
#include <string>

#include "editing/editlemma.h"
#include "editing/editsense.h"
#include "editing/editword.h"
#include "editing/filetext.h"
#include "editing/teiexport.h"
#include "editing/xmltext.h"
#include "lexicon/entries/lemma.h"
#include "lexicon/records/globals.h"
#include "platform/classlib/modulestate.h"
#include "platform/hostlibs/prefdeck/prefdeck.h"
#include "resources/wordforge_module.h"

namespace {

// Keeps the copy file of the XML lines at none for the length of one export and after it.
// The line copy would give the file only the pieces that are lines (no "ortho" element, no
// "syntax" tags around a target's slot lines, every "descr1" line twice); the export writes
// the whole text it returns instead, so file and result are always the same.
class NoCopyFileScope {
 public:
  NoCopyFileScope() { XmlCopyFile = nullptr; }
  ~NoCopyFileScope() { XmlCopyFile = nullptr; }
  NoCopyFileScope(const NoCopyFileScope&) = delete;
  NoCopyFileScope& operator=(const NoCopyFileScope&) = delete;
};

}  // namespace

void CEditLemma::ExportTM(FILE* stream) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  // The host passes an open stream; without one there is nowhere to write.
  if (stream == nullptr) return;
  CString headword = m_pLemma->m_Headword;
  Char2Xml(headword);
  WriteFileText(stream, "<entry>\n");
  WriteFileText(stream, "<hdterm>" + headword + "</hdterm>\n");
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    static_cast<CEditSense*>(m_Senses.GetAt(i))->ExportTM(stream);
  }
  WriteFileText(stream, "</entry>\n");
}

CString CEditLemma::ExportXML(FILE* file, FILE* linkFile, CString linkTarget, int dialect,
                              unsigned sourceMask, unsigned targetMask, int value) {
  AFX_MANAGE_STATE(WordforgeModuleState());
  SetGlobalVars(GetTransHandle(), value);
  const NoCopyFileScope noCopyFile;
  const COptionen* options = GetPOptionen();
  const int uiOffset = options != nullptr ? options->GetGuiLang() * 10000 : 0;
  MergeEqualTranslations();

  if (dialect == 0) {
    CString result = CEditWord::XmlLine(
        nullptr, XmlStartTag("entry", 0, "transdir", CString(std::to_string(GetLanguagePair()))));
    result += ToXml(0, static_cast<int>(sourceMask), static_cast<int>(targetMask), uiOffset);
    result += CEditWord::XmlLine(nullptr, XmlStartTag("entry", 1, "", ""));
    if (file != nullptr) WriteFileText(file, result);
    return result;
  }

  CString result;
  EmitFileText(file, result, "<tei-ms:div2>\n");
  CString headword = m_pLemma->m_Headword;
  Char2Xml(headword);
  const CString id = MakeTeiEntryId(headword, LastTeiEntryId, TeiEntryIdCounter);
  if (id != headword) ++TeiEntryIdCounter;
  LastTeiEntryId = id;
  if (linkFile != nullptr) WriteTeiLinkLine(linkFile, id, headword, linkTarget);
  EmitFileText(file, result, "<tei-ms:entry id=\"" + id + "\">\n");
  EmitFileText(file, result,
               "<tei-ms:form>\n\t<tei-ms:orth>" + headword + "</tei-ms:orth>\n</tei-ms:form>\n");
  for (int i = 0; i < m_Senses.GetSize(); ++i) {
    // The sense writes its pieces to the file itself.
    result += static_cast<CEditSense*>(m_Senses.GetAt(i))->ExportTei(file);
  }
  EmitFileText(file, result, "</tei-ms:entry>\n");
  EmitFileText(file, result, "</tei-ms:div2>\n");
  return result;
}

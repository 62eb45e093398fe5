// The tei-ms export: ids and link lines of entries, and the sense, translation and word
// blocks. Every piece is written to the file when one is given, as plain text, and added to
// the text returned, so the two are always the same.

#include "editing/teiexport.h"
#include "editing/filetext.h"
#include "editing/plainword.h"

#include <initializer_list>
#include <string>

#include "editing/editsense.h"
#include "editing/edittstruct.h"
#include "editing/editword.h"
#include "editing/subjectareanames.h"
#include "editing/xmltext.h"
#include "lexicon/entries/sense.h"
#include "lexicon/words/word.h"

CString LastTeiEntryId;
// MakeTeiEntryId neither reads nor changes this counter or the last id above; it works from its
// arguments.
int TeiEntryIdCounter = 0;

namespace {

// The pieces of the word blocks; "%s" stands for the escaped value.
constexpr const char* kSourcePos =
    "<tei-ms:gramGrp><tei-ms:pos><font color = \"#0000c8\">%s</font></tei-ms:pos>\n";
constexpr const char* kSourceDescription =
    "<br></br><tei-ms:lbl><font color=\"#800080\">%s</font></tei-ms:lbl>\n";
// Closes the group that kSourcePos opens, so the two must be written together.
constexpr const char* kSourceEnd = "</tei-ms:gramGrp>";
constexpr const char* kTargetStart = "<tei-ms:sense>\n";
constexpr const char* kTargetAreas =
    "Sachgebiet(e): <tei-ms:form><tei-ms:lbl>%s</tei-ms:lbl></tei-ms:form>\n";
constexpr const char* kTargetLemma =
    "<br></br><tei-ms:form><tei-ms:lbl><b>%s</b></tei-ms:lbl></tei-ms:form>\n";
constexpr const char* kTargetPos =
    "<tei-ms:form><tei-ms:lbl><i><font color = \"#0000c8\">%s</font></i></tei-ms:lbl>"
    "</tei-ms:form>\n";
constexpr const char* kTargetDescription =
    "<br></br><tei-ms:form><tei-ms:lbl><font color=\"#800080\">%s</font></tei-ms:lbl>"
    "</tei-ms:form>\n";
constexpr const char* kTargetEnd = "</tei-ms:sense>\n";
// Filled by position: target file, id, headword.
constexpr const char* kLinkLine = "<a href= \"%s#%s\">%s</a><br/>";

// The piece with its "%s" markers replaced by the values in order; never a format string.
CString Fill(const char* piece, std::initializer_list<CString> values) {
  std::string out;
  auto value = values.begin();
  for (const char* p = piece; *p != '\0'; ++p) {
    // Inserted values are not scanned again, so a "%s" inside a headword stays plain text. A
    // marker left over when the values run out is copied as it stands.
    if (p[0] == '%' && p[1] == 's' && value != values.end()) {
      out += value->str();
      ++value;
      ++p;
    } else {
      out += *p;
    }
  }
  return CString(out);
}

// Takes its argument by value because Char2Xml changes the text in place; the caller's string
// stays as it was.
CString Escaped(CString text) {
  Char2Xml(text);
  return text;
}

}  // namespace

// Keeps ASCII letters and turns every other byte into an underscore. With counter 7, Haus stays
// Haus, but becomes Haus_7 if the last id was Haus; A4 becomes A_7.
CString MakeTeiEntryId(CString escapedHeadword, CString lastId, int counter) {
  Char2Xml(escapedHeadword);
  std::string id;
  bool changed = false;
  for (const char c : escapedHeadword.str()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      id += c;
    } else {
      id += '_';
      changed = true;
    }
  }
  // Compared before the counter is added, and only with the one id passed in.
  if (id == lastId.str()) {
    id += '_';
    changed = true;
  }
  // The counter tells apart headwords that the underscores made equal: A4 and A5 both give A_ up
  // to here.
  if (changed) id += std::to_string(counter);
  return CString(id);
}

void WriteTeiLinkLine(FILE* linkFile, CString id, CString headword, CString linkTarget) {
  // Only the file name goes into the link: for out\a.html the backslash is at 3 and the text from
  // 4 on is a.html. Without a backslash the whole target is used.
  const int slash = linkTarget.ReverseFind('\\');
  const CString target = slash >= 0 ? linkTarget.Mid(slash + 1) : linkTarget;
  const CString line = Fill(kLinkLine, {target, id, headword});
  WriteFileText(linkFile, line);
}

// Needs m_pWord to be set. The source form holds the part of speech and description; the target
// form adds the subject areas and lemma and has its own enclosing element.
CString CEditWord::ExportTei(FILE* file, int isTarget) {
  CString result;
  CString tag;
  GetPosTag(tag);
  const CString description = m_pWord->m_Description;
  if (!isTarget) {
    EmitFileText(file, result, Fill(kSourcePos, {Escaped(tag)}));
    if (!description.IsEmpty()) {
      EmitFileText(file, result, Fill(kSourceDescription, {Escaped(description)}));
    }
    // Written with or without a description, since the group is already open.
    EmitFileText(file, result, kSourceEnd);
    return result;
  }
  EmitFileText(file, result, kTargetStart);
  int shown = 0;
  const CString names = RefreshedSubjectAreaNames(*m_pWord, &shown);
  // With no area to show, the whole line is left out, its label included.
  if (shown > 0) {
    EmitFileText(file, result, Fill(kTargetAreas, {Escaped(names)}));
  }
  CString lemma;
  CreateLemma("", 1, 0, lemma);
  EmitFileText(file, result, Fill(kTargetLemma, {Escaped(lemma)}));
  EmitFileText(file, result, Fill(kTargetPos, {Escaped(tag)}));
  if (!description.IsEmpty()) {
    EmitFileText(file, result, Fill(kTargetDescription, {Escaped(description)}));
  }
  EmitFileText(file, result, kTargetEnd);
  return result;
}

CString CEditSense::ExportTei(FILE* file) {
  CString result;
  plainword::ExportWord source(m_pSourceEditWord,
                               m_pSense != nullptr ? m_pSense->m_pWord : nullptr);
  // Without a word for the source, its block is skipped and the translations still follow. Each
  // call writes to the file before its text is appended, so both keep the same order.
  if (CEditWord* word = source.get()) result += word->ExportTei(file, 0);
  for (int i = 0; i < m_Translations.GetSize(); ++i) {
    result += static_cast<CEditTStruct*>(m_Translations.GetAt(i))->ExportTei(file);
  }
  return result;
}

CString CEditTStruct::ExportTei(FILE* file) {
  plainword::ExportWord target(m_pTargetEditWord,
                               m_pTransfer != nullptr ? m_pTransfer->m_pWord : nullptr);
  CEditWord* word = target.get();
  // Without a word nothing is written to the file and the text is empty, so the caller can append
  // it unchecked.
  return word != nullptr ? word->ExportTei(file, 1) : CString();
}

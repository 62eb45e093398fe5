// The building blocks of the entry XML that every edit class writes with: elements, tags,
// lines (also copied to the export's copy file), the region and variant labels and the
// attribute lines (subject areas, broader terms, conditions, description).

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "editing/editword.h"
#include "editing/filetext.h"
#include "editing/subjectareanames.h"
#include "editing/xmlappend.h"
#include "editing/xmltext.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/records/collections.h"
#include "lexicon/words/word.h"
#include "platform/markup/escape.h"

namespace {

struct RegionLabel {
  int code;
  int label;
};
// Codes are compared whole, not bit by bit: 5, which is 1 and 4 together, matches no row.
constexpr RegionLabel kRegionLabels[] = {{1, 418}, {2, 419}, {4, 420}, {8, 421}, {16, 900}};
constexpr int kButLabel = 494;

// The blanks CString::Trim takes off.
constexpr std::string_view kBlanks = " \t\n\v\f\r";

// Returns a view into the caller's text without copying, so it must not outlive that text. " a b "
// has its first letter at 1 and its last at 3, which gives "a b"; a text of blanks alone gives an
// empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

// The value must not be a view into xml itself: the appends below can move xml's buffer while the
// value is still being read.
void AppendXmlElement(CString& xml, std::string_view name, std::string_view value, int escape) {
  // Trimmed before escaping: the same text, since no entity starts or ends with a blank.
  const std::string_view text = Trimmed(value);
  xml += '<';
  xml += name;
  xml += '>';
  // The markup test spares the usual value an escaped copy. Any escape other than 1 writes the
  // text as it stands, which nested elements need because their parts are escaped already.
  if (escape == 1 && HasXmlMarkup(text)) {
    xml += std::string_view(markup::XmlEscaped(text));
  } else {
    xml += text;
  }
  xml += std::string_view("</");
  xml += name;
  xml += '>';
}

void AppendXmlLine(CString& xml, std::string_view name, std::string_view value, int escape) {
  // An offset, not a pointer: it stays valid when xml grows, and it limits the copy below to the
  // element just added.
  const std::size_t start = xml.view().size();
  AppendXmlElement(xml, name, value, escape);
  if (XmlCopyFile != nullptr) {
    WriteFileText(XmlCopyFile, CString(xml.view().substr(start)));
    std::fputc('\n', XmlCopyFile);
  }
  xml += '\n';
}

// The room is exact for text that needs no escaping: "pos" and "Verb" reserve 6 + 4 + 6 = 16,
// which is 15 characters of element and one line end. Escaped text may take more.
CString CEditWord::XmlElement(CString name, CString value, int escape) {
  CString out;
  // Room for the line end too: most elements become lines (XmlLine).
  out.Preallocate(2 * name.GetLength() + value.GetLength() + 6);
  AppendXmlElement(out, name.view(), value.view(), escape);
  return out;
}

CString CEditWord::XmlTag(CString name, int closing) {
  return closing == 1 ? "</" + name + ">" : "<" + name + ">";
}

CString CEditWord::XmlLine(FILE* stream, CString text) {
  if (stream != nullptr) {
    WriteFileText(stream, text);
    std::fputc('\n', stream);
  }
  text += '\n';
  return text;
}

CString& CEditWord::RegionXml(CString& out, int, int uiOffset) {
  out = "";
  m_RegionFieldId = 0;
  const int region = m_pWord->m_Region;
  // Code 0 means no region, and then no element is written, not even an empty one.
  if (region == 0) return out;
  CString label;
  for (const RegionLabel& row : kRegionLabels) {
    if (row.code == region) label.LoadString(row.label + uiOffset);
  }
  // A code that combines regions has no label; the element then holds the parentheses.
  return out = XmlLine(XmlCopyFile, XmlElement("region", "(" + label + ")", 1));
}

CString& CEditWord::VariantLabelText(CString& out, int, int uiOffset) {
  CString label;
  GetLabel(m_pWord->m_UsageOption, uiOffset, label);
  // Returned unescaped, because the caller escapes it when it writes the ortho line; the leading
  // blank is trimmed off there too.
  out = label.IsEmpty() ? CString() : " (" + label + ")";
  return out;
}

CString CEditWord::ConditionsXml(int uiOffset) {
  CString joined;
  for (int i = 0; i < m_pWord->GetDescriberCount(); ++i) {
    CConditionDescriber* describer = m_pWord->GetDescriber(i);
    const CComplementSlot* slot = describer->GetOwnerSlot();
    // Conditions tied to a slot count only when the slot's code is 1; those without an owner slot
    // always count.
    if (slot != nullptr && slot->m_Code != 1) continue;
    CString text;
    describer->RenderWithRemarks(m_pWord->m_pOwner, text, uiOffset);
    if (text.IsEmpty()) continue;
    if (!joined.IsEmpty()) joined += "; ";
    joined += text;
  }
  // Describers that yield no text still leave an empty tcondition element, so the XML tells
  // "conditions without text" from "no conditions".
  if (joined.IsEmpty()) {
    return m_pWord->GetDescriberCount() > 0 ? XmlLine(XmlCopyFile, XmlElement("tcondition", "", 1))
                                            : CString();
  }
  if (m_ConditionsInBrackets) joined = "[" + joined + "]";
  return XmlLine(XmlCopyFile, XmlElement("tcondition", joined, 1));
}

CString CEditWord::AttributesXml(int flags, int sourceMask, int targetMask, int uiOffset) {
  m_SubjectAreaFieldId = 0;
  m_DescriptionFieldId = 0;
  m_BroaderTermsFieldId = 0;
  const bool editable = (flags & kRenderEditable) != 0;
  const bool target = (flags & kRenderTarget) != 0;
  const bool hasAreas = m_pWord->m_SubjectAreas.GetSize() > 0;
  const int mask = target ? targetMask : sourceMask;
  // Editing a target word asks for its subject areas whatever the mask says, but an empty list of
  // names still writes no line.
  const bool showAreas = target ? (hasAreas && (mask & kShowSubjectAreas)) || editable
                                : hasAreas && (mask & kShowSubjectAreas);
  const bool showTerms = (mask & kShowBroaderTerms) != 0;
  const bool showDescription = (mask & kShowDescription) != 0 || editable;
  // Conditions have no mask bit of their own here: they follow the description, and on the target
  // side only.
  const bool showConditions = target && showDescription;

  CString xml;
  if (showAreas) {
    const CString names = RefreshedSubjectAreaNames(*m_pWord);
    if (!names.IsEmpty()) AppendXmlLine(xml, "subjarea", names.view(), 1);
  }
  if (showTerms) {
    // A separator only between terms: an empty last entry must not leave one behind.
    CString terms;
    for (int i = 0; i < m_pWord->m_SemTypes.GetSize(); ++i) {
      const auto* term = static_cast<CStringElement*>(m_pWord->m_SemTypes.GetAt(i));
      if (term == nullptr || term->IsEmpty()) continue;
      if (!terms.IsEmpty()) terms += ", ";
      terms += *term;
    }
    if (!terms.IsEmpty()) AppendXmlLine(xml, "semtype", terms.view(), 1);
  }
  if (showConditions) xml += ConditionsXml(uiOffset);
  if (showDescription && !m_pWord->m_Description.IsEmpty()) {
    CString butLabel;
    butLabel.LoadString(kButLabel + uiOffset);
    const CString prefix = XmlElement("but", butLabel, 1);
    CString rest = m_pWord->m_Description;
    // Each description line becomes its own descr element: "a\nb" gives "a" and then "b". A text
    // that ends in a newline leaves an empty rest, which is written as an empty descr.
    for (bool last = false; !last;) {
      CString piece;
      const int newline = rest.Find('\n');
      if (newline >= 1) {
        piece = rest.Left(newline);
        rest = rest.Mid(newline + 1);
      } else {
        piece = rest;
        last = true;
      }
      if (piece.IsEmpty()) {
        xml += XmlLine(XmlCopyFile, XmlElement("descr", "", 1));
        continue;
      }
      // XmlLine sends this inner element to XmlCopyFile as well, while the returned text holds it
      // only inside descr. Its line end is removed before it is nested.
      CString line = XmlLine(XmlCopyFile, XmlElement("descr1", piece, 1));
      line.TrimRight("\n");
      // A star marks the line for the "but" label and becomes a blank: "*x" gives the label
      // element followed by descr1 holding " x". Both parts are escaped already, so the outer
      // descr must not escape again.
      const bool starred = line.Replace('*', ' ') > 0;
      xml += XmlLine(XmlCopyFile, XmlElement("descr", starred ? prefix + line : line, 0));
    }
  }
  return xml;
}

// The entry XML of the edit words. Each class writes, in this order, the pieces it has:
// lemma, spelling-variant label, region, part of speech, inflection, syntax, attributes.
// Every value passes through Char2Xml once, so entry texts with "<" or "&" always give
// well-formed XML; an element written inside another is escaped once, the outer not again.

#include "editing/editadjective.h"
#include "editing/editnoun.h"
#include "editing/editrest.h"
#include "editing/editverb.h"
#include "editing/xmlappend.h"
#include "editing/xmltext.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/word.h"

namespace {

// Where a piece stands: the side and the mask that decides it.
struct Side {
  // The two masks never mix: a target word is judged by targetMask alone, any other by sourceMask
  // alone.
  Side(int flags, int sourceMask, int targetMask)
      : target((flags & kRenderTarget) != 0),
        editable((flags & kRenderEditable) != 0),
        extended((flags & kRenderExtended) != 0),
        mask(target ? targetMask : sourceMask) {}
  bool Has(int bit) const { return (mask & bit) != 0; }

  // Has to stay declared ahead of mask: members are initialised in the order of their declaration,
  // and the initialiser of mask reads target.
  bool target;
  bool editable;
  bool extended;
  int mask;
};

// Part-of-speech label strings of the edit classes.
constexpr int kNounLabel = 361;
constexpr int kVerbLabel = 362;
constexpr int kAdjectiveLabel = 363;
constexpr int kAdverbLabel = 364;
constexpr int kProperNameLabel = 365;
constexpr int kTransitiveLabel = 891;
constexpr int kIntransitiveLabel = 892;
constexpr int kReflexiveLabel = 893;

constexpr int kFrenchPhraseLabel = 302;  // a French "preposition" with a direct object
constexpr int kFrench = 4;

constexpr int kWordRoom = 256;  // what a word's XML usually takes

// The element as a line at the end of xml.
void Line(CString& xml, const char* name, const CString& value, int escape) {
  AppendXmlLine(xml, name, value.view(), escape);
}

// uiOffset shifts the string id, so one base id serves several blocks of strings: with an offset
// of 1000 the noun label would be string 1361.
CString Label(int id, int uiOffset) {
  CString label;
  label.LoadString(id + uiOffset);
  return label;
}

void PosLine(CString& xml, int id, int uiOffset) { Line(xml, "pos", Label(id, uiOffset), 1); }

// Lemma of a target word, spelling-variant label and region: the first pieces of a word.
CString LemmaAndLabels(CEditWord& word, const Side& side, bool ortho, int uiOffset) {
  CString xml;
  xml.Preallocate(kWordRoom);  // the word's whole XML grows from here
  // A source word gets no lemma element here; CEditVerb::ToXml writes one of its own for source
  // verbs.
  if (side.target && side.Has(kShowHeadword)) {
    CString lemma;
    Line(xml, "targetlemma", word.PreferLemmaText(word.CreateLemma("", 1, 0, lemma)), 1);
  }
  if (ortho && side.Has(kShowVariantLabel)) {
    CString label;
    if (!word.VariantLabelText(label, 0, uiOffset).IsEmpty()) Line(xml, "ortho", label, 1);
  }
  if (side.Has(kShowRegion)) {
    CString region;
    // RegionXml returns a finished line that has already gone to XmlCopyFile, so it is appended as
    // it is; passing it through Line would nest and copy it again.
    xml += word.RegionXml(region, 0, uiOffset);
  }
  return xml;
}

// The text of the source slots this target word stands for; empty for a source word.
CString TransferText(CEditWord& word) {
  CString text;
  if (word.m_pSourceEditWord != nullptr) {
    // The source's edit word does the writing, with this word as the argument, so the phrase is
    // built round the source lemma by the rules of the source's own class.
    word.m_pSourceEditWord->GetTransferSyntaxText(word.m_pWord, text);
  }
  return text;
}

// Gender and plural of a noun's inflection text, or the text as it is.
void FlexLine(CString& xml, const CString& gender, const CString& plural) {
  // The two inner elements are collected in a local text, which escapes them and keeps them out of
  // XmlCopyFile; only the finished flex line is copied. An empty gender or plural still leaves its
  // empty element.
  CString value;
  AppendXmlElement(value, "gender", gender.view(), 1);
  AppendXmlElement(value, "plural", plural.view(), 1);
  Line(xml, "flex", value, 0);
}

// A target word's syntax: the source slots it stands for and its own frame.
void TargetSyntax(CString& xml, const CString& transfer, const CString& text) {
  // The wrapper tags are appended directly, without a line end and without a copy to XmlCopyFile;
  // only the two lines inside are copied.
  xml += "<syntax>";
  Line(xml, "slotconds", transfer, 1);
  Line(xml, "slottrans", text, 1);
  xml += "</syntax>";
}

// Called at the start of each rendering so that no id from an earlier one survives. The inflection
// and syntax ids are cleared by the classes that have them.
void ResetFieldIds(CEditWord& word) {
  word.m_HeadwordFieldId = 0;
  word.m_SubjectAreaFieldId = 0;
  word.m_DescriptionFieldId = 0;
  word.m_RegionFieldId = 0;
  word.m_BroaderTermsFieldId = 0;
}

}  // namespace

// An edit class that does not override this contributes no XML at all.
CString CEditWord::ToXml(int, int, int, int, int) { return CString(); }

CString CEditNoun::ToXml(int, int flags, int sourceMask, int targetMask, int uiOffset) {
  const Side side(flags, sourceMask, targetMask);
  ResetFieldIds(*this);
  m_InflectionFieldId = 0;
  m_SyntaxFieldId = 0;
  CString xml = LemmaAndLabels(*this, side, true, uiOffset);
  if (side.Has(kShowPos)) {
    PosLine(xml, m_pWord->IsProperName() ? kProperNameLabel : kNounLabel, uiOffset);
  }
  if (side.Has(kShowInflection)) {
    CString text;
    // Trim changes text itself, because InflectionText returns the string it was given to fill.
    InflectionText(text, side.editable, uiOffset).Trim();
    const int split = text.Find("; ");
    // "der; Pl: Tische" splits at 3 into gender "der" and, from position 5, plural "Pl: Tische". A
    // text with no separator, or with one at its very start, is not split and goes out whole as
    // vflex.
    if (split >= 1) {
      FlexLine(xml, text.Left(split), text.Mid(split + 2));
    } else if (!text.IsEmpty()) {
      Line(xml, "vflex", text, 1);
    }
  }
  if (side.Has(kShowSyntax) && (m_pWord->GetSlotCount() > 0 || side.editable)) {
    CString text;
    GetSyntaxText(text);
    if (!side.target) {
      if (!text.IsEmpty()) Line(xml, "syntax", text, 1);
    } else {
      const CString transfer = TransferText(*this);
      // One of the two texts is enough: the other then stands as an empty element, so slotconds
      // and slottrans always appear together.
      if (!text.IsEmpty() || !transfer.IsEmpty()) TargetSyntax(xml, transfer, text);
    }
  }
  xml += AttributesXml(flags | kRenderBroaderTerms, sourceMask, targetMask, uiOffset);
  return xml;
}

CString CEditProperNoun::ToXml(int, int flags, int sourceMask, int targetMask, int uiOffset) {
  const Side side(flags, sourceMask, targetMask);
  ResetFieldIds(*this);
  m_InflectionFieldId = 0;
  CString xml = LemmaAndLabels(*this, side, false, uiOffset);
  if (side.Has(kShowPos)) PosLine(xml, kProperNameLabel, uiOffset);
  if (side.Has(kShowInflection)) {
    CString text;
    InflectionText(text, side.editable, uiOffset).Trim();
    const int p1 = text.Find("; ");
    const int colon = text.Find(": ");
    // A colon wins over the semicolon as the start of the plural, which drops the label: in "der;
    // Plural: Alpen" the semicolon is at 3 and the colon at 11, giving "der" and "Alpen". "Plural:
    // Alpen" alone gives an empty gender and "Alpen".
    const int p2 = colon >= 0 ? colon : p1;
    if (p1 < 1 && p2 < 1) {
      if (!text.IsEmpty()) Line(xml, "vflex", text, 1);
    } else {
      FlexLine(xml, p1 >= 0 ? text.Left(p1) : CString(), text.Mid(p2 + 2));
    }
  }
  xml += AttributesXml(flags | kRenderBroaderTerms, sourceMask, targetMask, uiOffset);
  return xml;
}

CString CEditVerb::ToXml(int, int flags, int sourceMask, int targetMask, int uiOffset) {
  const Side side(flags, sourceMask, targetMask);
  ResetFieldIds(*this);
  m_InflectionFieldId = 0;
  m_SyntaxFieldId = 0;
  CString xml;
  xml.Preallocate(kWordRoom);
  if (!side.target && side.Has(kShowHeadword)) {
    CString lemma;
    CreateLemma("", 0, 0, lemma);
    // Written only when the built lemma differs from the stored one, so an ordinary source verb
    // adds nothing here.
    if (lemma != m_pWord->m_Lemma) Line(xml, "sourcelemmaEx", lemma, 1);
  }
  xml += LemmaAndLabels(*this, side, side.target, uiOffset);
  // An uninflected verb skips part of speech, inflection and syntax, but keeps its lemma, labels
  // and attributes.
  const bool inflects = !IsUninflected();
  if (side.Has(kShowPos) && inflects) PosLine(xml, kVerbLabel, uiOffset);
  if (side.Has(kShowInflection) && inflects) {
    CString main, before, lead;
    InflectionTexts(flags, main, before, lead);
    // The lead loses its outer blanks and commas before it goes in front: lead "a, " and main "b"
    // give "a b".
    if (!lead.IsEmpty()) main = lead.Trim(" ,") + " " + main;
    if (!main.IsEmpty()) Line(xml, "vflex", main, 1);
  }
  if (side.Has(kShowSyntax) && inflects && (m_pWord->GetSlotCount() > 0 || side.editable)) {
    // The order decides: a verb with both a 1024 slot and a 2 slot is labelled reflexive, and
    // transitive is tried only after that.
    const int labelId = m_pWord->FindSlot(1024, 1) != nullptr ? kReflexiveLabel
                        : m_pWord->FindSlot(2, 1) != nullptr  ? kTransitiveLabel
                                                              : kIntransitiveLabel;
    const CString label = Label(labelId, uiOffset);
    CString text;
    GetSyntaxText(text);
    // Three shapes of syntax: the bare label for an editable source verb or an editable, extended
    // target; label, conditions and frame for any other target; label and, if there is one, the
    // frame for a source verb that is not editable.
    if (side.editable && (side.extended || !side.target)) {
      Line(xml, "syntax", label, 1);
    } else if (side.target) {
      Line(xml, "syntax",
           XmlElement("simple", label, 1) + XmlElement("slotconds", TransferText(*this), 1) +
               XmlElement("slottrans", text, 1),
           0);
    } else {
      CString value = XmlElement("simple", label, 1);
      if (!text.IsEmpty()) value += XmlElement("extended", text, 1);
      Line(xml, "syntax", value, 0);
    }
  }
  xml += AttributesXml(flags, sourceMask, targetMask, uiOffset);
  return xml;
}

CString CEditAdjective::ToXml(int, int flags, int sourceMask, int targetMask, int uiOffset) {
  const Side side(flags, sourceMask, targetMask);
  ResetFieldIds(*this);
  m_InflectionFieldId = 0;
  m_SyntaxFieldId = 0;
  CString xml = LemmaAndLabels(*this, side, side.target, uiOffset);
  if (side.Has(kShowPos)) PosLine(xml, kAdjectiveLabel, uiOffset);
  if (side.Has(kShowInflection)) {
    CString text;
    // Blanks round the text, such as those the German adjective puts outside its parentheses, are
    // taken off when the element is written.
    if (!InflectionText(text).IsEmpty()) Line(xml, "vflex", text, 1);
  }
  if (side.Has(kShowSyntax)) {
    CString extra;
    ExtraSyntaxText(extra, side.target, side.editable, uiOffset);
    const bool hasSlots = m_pWord->GetSlotCount() > 0;
    // Unlike the noun, an editable adjective always gets its syntax element, even when both texts
    // are empty.
    if (!extra.IsEmpty() || hasSlots || side.editable) {
      CString text;
      // Without slots the extra text stands alone. Otherwise the adjective's own frame comes first
      // and the extra follows after a comma: "A" and "B" give "A, B", and an empty one leaves no
      // comma behind.
      if (!hasSlots && !side.editable) {
        text = extra;
      } else {
        GetSyntaxText(text);
        if (text.IsEmpty()) {
          text = extra;
        } else if (!extra.IsEmpty()) {
          text += ", " + extra;
        }
      }
      if (side.target) {
        TargetSyntax(xml, TransferText(*this), text);
      } else {
        Line(xml, "syntax", text, 1);
      }
    }
  }
  xml += AttributesXml(flags, sourceMask, targetMask, uiOffset);
  return xml;
}

// An adverb has no syntax piece, so its slots never reach the XML from here.
CString CEditAdverb::ToXml(int, int flags, int sourceMask, int targetMask, int uiOffset) {
  const Side side(flags, sourceMask, targetMask);
  ResetFieldIds(*this);
  CString xml = LemmaAndLabels(*this, side, side.target, uiOffset);
  if (side.Has(kShowPos)) PosLine(xml, kAdverbLabel, uiOffset);
  if (side.Has(kShowInflection)) {
    CString text;
    if (!InflectionText(text).IsEmpty()) Line(xml, "vflex", text, 1);
  }
  xml += AttributesXml(flags, sourceMask, targetMask, uiOffset);
  return xml;
}

CString CEditRest::ToXml(int, int flags, int sourceMask, int targetMask, int uiOffset) {
  const Side side(flags, sourceMask, targetMask);
  ResetFieldIds(*this);
  CString xml = LemmaAndLabels(*this, side, side.target, uiOffset);
  if (side.Has(kShowPos)) {
    const int code = GetPos();
    int label = PosLabelString(code);
    const int slots = m_pWord->GetSlotCount();
    // The slot count is tested before the last slot is fetched, since index slots - 1 would be -1
    // for a word without slots. Only the last slot decides the label.
    if (code == 8 && !side.target && GetLanguage() == kFrench && slots > 0 &&
        m_pWord->GetSlot(slots - 1)->m_Code == 2) {
      label = kFrenchPhraseLabel;
    }
    // Label 0 means that the code has no part-of-speech text; the element is then left out, not
    // written empty.
    if (label != 0) PosLine(xml, label, uiOffset);
  }
  xml += AttributesXml(flags, sourceMask, targetMask, uiOffset);
  return xml;
}

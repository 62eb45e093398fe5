#include "editing_other/french/editfrenchverb.h"
#include "editing/usageslots.h"

#include <cstdlib>
#include <memory>

#include "editing_other/french/frenchrules.h"
#include "editing_other/french/frenchverbcompldlg.h"
#include "editing_other/french/frenchverbdlg.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/closedclass.h"
#include "platform/hostlibs/flexa/flexa.h"
#include "wordclasses/french/words/frenchverb.h"

namespace {

constexpr int kRoleSubject = 1;
constexpr int kRoleReflexive = 1024;
constexpr int kRoleDativeReflexive = 2048;  // a German "sich" in the dative

// Citation form (infinitive), present (third person singular) and compound past.
CFFlexSpec CitationSpec() { return CFFlexSpec(5, 1, 3, 1, 1, 0, 0, 0, 0, 0); }
CFFlexSpec PresentSpec() { return CFFlexSpec(1, 1, 3, 1, 1, 0, 0, 0, 0, 0); }

CMultiwordPart* Segment(CWord* word, int i) {
  return static_cast<CMultiwordPart*>(word->m_Segments.GetAt(i));
}

}  // namespace

CEditFrenchVerb::CEditFrenchVerb(CWord* word, CEditWord* sourceEditWord, int isTarget,
                                 int editState)
    : CEditVerb(word, sourceEditWord, isTarget, editState) {}

CFrenchVerb* CEditFrenchVerb::Verb() const { return static_cast<CFrenchVerb*>(m_pWord); }

CString CEditFrenchVerb::VerbForm(CFFlexSpec& spec) {
  CFrenchVerb* verb = Verb();
  CString classText;
  classText.Format("%d", verb->m_InflectionClass);
  CFFlexClass flexClass(0, classText);
  // Reading the verb resets the mode; the edit word knows which side it stands on.
  verb->m_TargetSide = m_pSourceEditWord != nullptr ? 1 : 0;
  // A translation's verb is kept as its infinitive (its stored text is made from it); the
  // inflection wants the stem, as a headword keeps it.
  CString stem = verb->m_BaseForm;
  if (CString cut; verb->m_TargetSide != 0 &&
                   getVerbStem(1, verb->m_BaseForm, verb->m_InflectionClass, cut) && !cut.IsEmpty())
    stem = cut;
  CString form;
  fverb(&flexClass, &spec, stem, form, verb->m_TargetSide);
  return form;
}

CString& CEditFrenchVerb::AddReflexiveBefore(CString& lemma) {
  const CComplementSlot* reflexive = m_pWord->FindSlot(kRoleReflexive, 1);
  if (reflexive && reflexive->m_OneFlag) lemma = frenchrules::ReflexivePronounFor(lemma) + lemma;
  return lemma;
}

int CEditFrenchVerb::ChooseHead(int, int, int) {
  CWord* word = m_pWord;
  if (word->m_Segments.GetSize() == 0) return -1;
  const std::unique_ptr<CPronoun> pronoun(CreatePronounWord());
  CMultiwordPart* first = Segment(word, 0);
  if (pronoun && word->m_Segments.GetSize() > 1 && pronoun->IsReflexivePronoun(first->m_Text)) {
    // The pronoun becomes an obligatory reflexive complement; the lemma gets it back in
    // front when it is built.
    word->AddSlot(kRoleReflexive, 1, "", "a", "", "", -1);
    const int length = first->m_Text.GetLength();
    CString& lemma = word->m_Lemma;
    if (lemma.Left(length) == first->m_Text) {
      lemma = lemma.Mid(length);
      lemma.TrimLeft(' ');
    }
    word->m_Segments.RemoveAt(0);
    delete first;
  }
  const int count = word->m_Segments.GetSize();
  constexpr int kNotHead = kSegPreposition | kSegArticle | kSegPlaceholder;
  int head = 0;
  for (int i = count - 1; i >= 0; --i) {
    if (Segment(word, i)->m_Flags & kNotHead) continue;
    if (i > 0 && (Segment(word, i - 1)->m_Flags & (kSegPreposition | kSegArticle))) continue;
    head = i;
    break;
  }
  Segment(word, head)->m_Flags = kSegHead;
  return head;
}

CString CEditFrenchVerb::FinishUsageText(CString reflexive, const CString& objects,
                                         const CString& indirect, const CString& rest,
                                         int headMask) {
  CFFlexSpec citation = CitationSpec();
  CString verbText = VerbForm(citation);
  CString part;
  GetSegmentText(headMask, part);
  // A verb of several words whose head the inflection library cannot form ("faire
  // attention") is named as written rather than leave a gap where it stands; so is a
  // translation of several words ("parler à qqn"), whose text is stored as written and would
  // otherwise show only its head before the Save.
  const bool severalWords = m_pSourceEditWord != nullptr && m_pWord->m_Lemma.Find(' ') >= 0;
  if (verbText.IsEmpty() || severalWords) {
    verbText = !m_pWord->m_Lemma.IsEmpty() ? m_pWord->m_Lemma : m_pWord->m_BaseForm;
    part = "";
  }
  if (!part.IsEmpty()) verbText += " " + part;
  const CString& base = m_pWord->m_BaseForm;
  if (!reflexive.IsEmpty() && !base.IsEmpty() && IsVowel(static_cast<unsigned char>(base.GetAt(0))))
    reflexive = "s'";
  CString out = reflexive + verbText + objects + indirect + rest;
  CString tail;
  GetSegmentText(kSegBehindLast, tail);
  if (!tail.IsEmpty()) out += " " + tail;
  return out;
}

CString& CEditFrenchVerb::GetSyntaxText(CString& out) {
  CString reflexive;
  CString objects;
  CString indirect;
  CString rest;
  int counted = 0;
  // The subject never shows, and a slot of role -1 only when it is realised.
  // The verb's own reflexive pronoun stands in front of it wherever its slot stands among the
  // others (typed, it comes last; read back, first) and whatever values the slot holds.
  if (const CComplementSlot* own = m_pWord->FindSlot(kRoleReflexive, 1)) {
    reflexive = own->m_OneFlag != 0 ? "se " : "(se) ";
    ++counted;
  }
  constexpr usageslots::ShownSlotRule kVerbSlots{.passedRole = kRoleSubject,
                                                 .realisedOnlyRole = -1};
  usageslots::ForEachShownSlot(
      m_pWord,
      [&](CComplementSlot* slot) {
        if (slot->m_Code == kRoleReflexive) return;
        CString text;
        slot->GetDisplayText(text);
        if (text.IsEmpty()) return;
        ++counted;
        if (text == "se" || text == "(se)") {
          reflexive = text + " ";
        } else if (slot->m_Code == 2) {
          objects += " " + text;
        } else if (slot->m_Code == 4) {
          indirect += " " + text;
        } else {
          CString plain;
          UndoubleQuotes(text, plain);
          rest += " " + plain;
        }
      },
      kVerbSlots);
  if (counted == 0) return out = "";
  return out = FinishUsageText(reflexive, objects, indirect, rest, kSegPlain | 0x4000);
}

CString& CEditFrenchVerb::GetTransferSyntaxText(CWord* target, CString& out) {
  CString reflexive;
  CString objects;
  CString indirect;
  CString rest;
  const int counted = usageslots::ForEachLinkedSlot(target,
                                                    [&](int role, const CString& text) {
                                                      if (role == kRoleReflexive)
                                                        reflexive += text + " ";
                                                      else if (role == 2)
                                                        objects += " " + text;
                                                      else if (role == 4)
                                                        indirect += " " + text;
                                                      else
                                                        rest += " " + text;
                                                    },
                                                    {.passedSourceRole = kRoleSubject});
  if (counted == 0) return out = "";
  return out = FinishUsageText(reflexive, objects, indirect, rest, kSegPlain);
}

int CEditFrenchVerb::DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) {
  if (sourceCode == kRoleSubject) {
    notation = "nom";
    return 1;
  }
  // French "se" stands for either case; a source item left without a partner would shift
  // the items after it onto the wrong slots.
  if (sourceCode == kRoleReflexive || sourceCode == kRoleDativeReflexive) {
    notation = "e";
    return 555;
  }
  // The steps of the tables, named a to h; each source role tries them in its own order.
  const char* order = nullptr;
  CString fallback;
  switch (sourceCode) {
    case 2:
      order = "abcdefgh";
      fallback = "pc('pour')";
      break;
    case 8:
      order = "abcdefgh";
      fallback = "pc('de')";
      break;
    case 4:
      order = "bacdfegh";
      fallback = "pc('\xE0')";
      break;
    case 16:
    case 32:
      order = "cdabghef";
      fallback = "x";
      break;
    default:
      return -1;
  }
  const int t = m_pWord->GetSlotMask();
  const int m = rolesUsed & 0xFF;
  const int reflexive = GetReflexive();
  const bool accAllowed = reflexive != 1;
  const bool datAllowed = reflexive != 2;
  const auto has = [t](int role) { return (t & role) != 0; };
  const auto free = [m](int role) { return (m & role) == 0; };
  for (const char* step = order; *step; ++step) {
    CString text;
    int role = -1;
    switch (*step) {
      case 'a':
      case 'e':
        if (has(2) == (*step == 'a') && free(2) && accAllowed) text = "acc", role = 2;
        break;
      case 'b':
      case 'f':
        if (has(4) == (*step == 'b') && free(4) && datAllowed) text = "dat", role = 4;
        break;
      case 'c':
        if (has(0x10) && free(0x10))
          text = usageslots::PrepositionNotation(usageslots::PrepositionOfSlot(m_pWord, 1)),
          role = 16;
        break;
      case 'd':
        if (has(0x20) && free(0x20))
          text = usageslots::PrepositionNotation(usageslots::PrepositionOfSlot(m_pWord, 2)),
          role = 32;
        break;
      case 'g':
        if (!has(0x10) && free(0x10)) text = fallback, role = 16;
        break;
      case 'h':
        if (!has(0x20) && free(0x20)) text = fallback, role = 32;
        break;
    }
    if (role >= 0) {
      notation = text;
      return role;
    }
  }
  return -1;
}

int CEditFrenchVerb::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  if (extended != 0)
    return RunWordDialog<CFrenchVerbComplDlg>((isTarget != 0 ? 105 : 102) + uiOffset, parent, this,
                                              isTarget, uiOffset);
  return RunWordDialog<CFrenchVerbDlg>((isTarget != 0 ? 104 : 101) + uiOffset, parent, this,
                                       isTarget, uiOffset);
}

void CEditFrenchVerb::SetDefaults(int isTarget) {
  CFrenchVerb* verb = Verb();
  int inflectionClass = 0;
  int usesEtre = 0;
  if (FindEntryForPair(verb->m_BaseForm, &inflectionClass, &usesEtre)) {
    verb->m_InflectionClass = inflectionClass;
    verb->m_BeAuxiliary = usesEtre;
    CString stem;
    // A verb the library cannot cut keeps its base form, and a translation its infinitive.
    if (isTarget == 0 && getVerbStem(isTarget, verb->m_BaseForm, inflectionClass, stem) &&
        !stem.IsEmpty())
      verb->m_BaseForm = stem;
  } else {
    CString classText;
    CString stem;
    getVerbMorph(isTarget, verb->m_BaseForm, classText, stem);
    if (classText.IsEmpty()) {
      verb->m_InflectionClass = 0;
    } else {
      verb->m_InflectionClass = std::atoi(classText);
      if (isTarget == 0 && !stem.IsEmpty()) verb->m_BaseForm = stem;
    }
  }
  verb->m_TargetSide = isTarget != 0 ? 1 : 0;
}

void CEditFrenchVerb::GetAuxiliaryCaption(int which, CString& out) {
  const int rx = m_pWord->FindSlot(kRoleReflexive, 1) ? 8 : 0;
  const int auxiliary = which == 1 ? 2 : 1;
  const int agrees = which == 1 && rx == 0 ? 1 : 0;
  CFFlexSpec compound(1, 9, 3, 1, 1, 0, 0, 0, auxiliary, agrees);
  CString form = VerbForm(compound);
  const CString pronoun = rx == 8 ? "s'" : "";
  if (!form.IsEmpty()) {
    out = "Il " + pronoun + form;
    return;
  }
  CFFlexSpec citation = CitationSpec();
  form = VerbForm(citation);
  out = pronoun + (auxiliary == 2 ? "\xEAtre " : "avoir ") + form;
}

void CEditFrenchVerb::GetUsageCaption(int pattern, CString& out) {
  const CString& base = m_pWord->m_BaseForm;
  if (pattern == 0) {
    out = base;
    return;
  }
  CFFlexSpec present = PresentSpec();
  CString form = VerbForm(present);
  if (!form.IsEmpty()) {
    out = "Il ";
  } else {
    CFFlexSpec citation = CitationSpec();
    form = VerbForm(citation);
    out = "";
  }
  if (GetReflexive() != 0)
    out += !base.IsEmpty() && IsVowel(static_cast<unsigned char>(base.GetAt(0))) ? "s'" : "se ";
  out += form;
  if ((pattern & 2) && (pattern & 4))
    out += " qn/qc \xE0 qn/qc";
  else if (pattern & 2)
    out += " qn/qc";
  else if (pattern & 4)
    out += " \xE0 qn/qc";
}

void CEditFrenchVerb::SetVerbUsage(int usesEtre, int complementMask, int reflexive) {
  SetComplementRoles(complementMask);
  Verb()->m_BeAuxiliary = usesEtre;
  if (reflexive != 0) m_pWord->AddSlot(kRoleReflexive, 1, "", "a", "", "", -1);
}

// The German verb edit word: normalisation of loaded verbs, defaults of new ones, lemma
// texts, decorations, conjugation text, head choice and storing.
#include "editing_german/editgermanverb.h"

#include <memory>

#include "editing/editenums.h"
#include "editing_german/germandialogs.h"
#include "editing_german/germanverbtexts.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/closedclass.h"
#include "lexicon/words/verb.h"

using germanverb::Append;
using germanverb::Clear;
using germanverb::EndsInBlank;
using germanverb::EntryAt;
using germanverb::Joined;
using germanverb::JoinedBackwards;

namespace {

constexpr int kLassenFlag = 4;
constexpr int kNewState = 2;
const char kLassenSuffix[] = " (lassen)";
constexpr int kLassenSuffixLength = sizeof(kLassenSuffix) - 1;

CString WithoutLast(const CString& text, int count) {
  return text.GetLength() >= count ? text.Left(text.GetLength() - count) : CString();
}

}  // namespace

CEditGermanVerb::CEditGermanVerb(CWord* word, CEditWord* sourceEditWord, int isTarget,
                                 int editState)
    : CEditVerb(word, sourceEditWord, isTarget, editState) {
  if (isTarget == 0 && editState != kNewState) Normalise();
  if (isTarget != 0 && editState != kNewState) DecideStoredTargetClass();
}

// A translation's text marks a weak verb ("wk(") but not a strong one, so a stored strong
// verb comes back undecided: decided here as a source verb's is, it keeps its "irr". An
// undecided verb the table does not know stays so, and is written back as it was read.
void CEditGermanVerb::DecideStoredTargetClass() {
  CVerb* verb = Verb();
  if (verb == nullptr || verb->m_InflectionClass != 0 || verb->m_BaseForm.IsEmpty()) return;
  const CString separable = Joined(verb->m_SepPrefixes, "");
  const CString prefixes = Joined(verb->m_Prefixes, "");
  if (IsStrongVerb(separable + prefixes + Infinitive(verb->m_BaseForm), separable, "", prefixes, 0))
    verb->m_InflectionClass = 2;
}

CVerb* CEditGermanVerb::Verb() const { return dynamic_cast<CVerb*>(m_pWord); }

int CEditGermanVerb::HasLassen() const {
  const CVerb* verb = Verb();
  return verb != nullptr && (verb->m_VerbFlags & kLassenFlag) ? 1 : 0;
}

CString CEditGermanVerb::Infinitive(const CString& stem) {
  CString out;
  InfinitiveFromStem(out, stem);
  return out;
}

int CEditGermanVerb::NoAccusative() {
  return m_pWord != nullptr && m_pWord->FindSlot(2, 1) == nullptr ? 1 : 0;
}

void CEditGermanVerb::Normalise() {
  CVerb* verb = Verb();
  if (verb == nullptr) return;

  // A weak verb's record was written with its bracket ("um+wk", or "wk" alone), which names
  // every prefix that stays attached: a base form that still begins with one took "ge" in
  // front of the whole verb and is not split again.
  const bool attachmentStored = verb->m_InflectionClass == 3;
  if (verb->m_Prefixes.GetSize() == 0 && !verb->m_BaseForm.IsEmpty() && !attachmentStored) {
    const CString infinitive = Infinitive(verb->m_BaseForm);
    char parts[4][germanverb::kTextBuffer] = {};
    SplitVerbPrefix(infinitive, parts[0], parts[1], parts[2], parts[3]);
    const CString first = parts[0];
    const CString third = parts[2];
    const CString& tried = !first.IsEmpty() ? first : third;
    if (!tried.IsEmpty() && tried.GetLength() < verb->m_BaseForm.GetLength()) {
      const CString candidate = verb->m_BaseForm.Mid(tried.GetLength());
      CString s1, s2, p, stem;
      if (LookupBaseVerb(Infinitive(candidate), s1, s2, p, stem)) {
        Append(verb->m_Prefixes, tried);
        verb->m_BaseForm = candidate;
      }
    }
    if (verb->m_InflectionClass == 0)
      verb->m_InflectionClass = IsStrongVerb(infinitive, parts[0], parts[1], parts[2], 0) ? 2 : 3;
  }
  // The record of a strong verb says nothing of its class: a verb whose attached prefix came
  // with it ("ver+" of verstehen) is decided here as well.
  if (verb->m_InflectionClass == 0 && !verb->m_BaseForm.IsEmpty()) {
    const CString prefixes = Joined(verb->m_Prefixes, "");
    verb->m_InflectionClass =
        IsStrongVerb(prefixes + Infinitive(verb->m_BaseForm), "", "", prefixes, 0) ? 2 : 3;
  }

  CCollection& separable = verb->m_SepPrefixes;
  if (separable.GetSize() > 1) {
    for (int k = separable.GetSize() - 1; k >= 0; --k) {
      if (FindSeparablePrefix(EntryAt(separable, k), 0)) continue;
      CString written;
      for (int i = 0; i <= k; ++i) written += EntryAt(separable, i) + " ";
      for (int i = k; i >= 0; --i) {
        delete separable.GetAt(i);
        separable.RemoveAt(i);
      }
      separable.InsertAt(0, new CStringElement(written));
      break;
    }
  }
  if (separable.GetSize() > 0) {
    const CString first = EntryAt(separable, 0);
    const int blank = first.ReverseFind(' ');
    if (!EndsInBlank(first) && blank >= 0) {
      const CString last = first.Mid(blank + 1);
      if (!last.IsEmpty() && !FindSeparablePrefix(last, 0)) {
        *static_cast<CStringElement*>(separable.GetAt(0)) += " ";
      }
    }
  }
}

// ------------------------------------------------------------------ lemma texts

CString& CEditGermanVerb::MakeLemmaText(CString /*text*/, int flags, CString& out) {
  if (flags == 1) return GetParticipleText(out);
  if (flags == 2) return GetPreteriteText(out);
  const CVerb* verb = Verb();
  if (verb == nullptr) return out;
  out = Infinitive(verb->m_BaseForm);
  if (verb->m_Prefixes.GetSize() > 0) out = Joined(verb->m_Prefixes, "") + out;
  if (verb->m_SepPrefixes.GetSize() > 0) {
    CString front;
    for (int i = verb->m_SepPrefixes.GetSize() - 1; i >= 0; --i)
      front += " " + EntryAt(verb->m_SepPrefixes, i);
    out = front + out;
  }
  return out;
}

namespace {

// The separable text of the participle and preterite: the separable prefixes last to first,
// with a blank behind when the last one ends in a word that is not a separable prefix.
CString SeparableText(CGermanGrammar& grammar, const CVerb& verb) {
  CString text = JoinedBackwards(verb.m_SepPrefixes, " ");
  if (verb.m_SepPrefixes.GetSize() == 0) return text;
  const CString last = EntryAt(verb.m_SepPrefixes, verb.m_SepPrefixes.GetSize() - 1);
  int cut = -1;
  for (int i = 0; i < last.GetLength(); ++i)
    if (last[i] == ' ' || last[i] == '-' || last[i] == '/') cut = i;
  const CString tail = cut > 0 ? last.Mid(cut + 1) : last;
  if (!tail.IsEmpty() && !grammar.FindSeparablePrefix(tail, 1)) text += " ";
  return text;
}

}  // namespace

int CEditGermanVerb::Participle(CString& out, const CString& stem, const CString& separable,
                                const CString& prefix, int noAccusative, int weak) {
  if (weak == 0) return ParticipleFromStem(out, stem, separable, prefix, noAccusative, 0);
  // The grammar's routine takes a strong participle from its table whatever the flag says
  // (the flag only picks the second participle of a few verbs): a weak verb's participle is
  // made by the weak rules, as its preterite is.
  out.Empty();
  CString infinitive;
  if (!InfinitiveFromStem(infinitive, stem) || infinitive.GetLength() >= 180) return 0;
  char forms[5][germanverb::kTextBuffer] = {};
  GetWeakParticiple(separable, prefix.IsEmpty() ? nullptr : prefix.GetString(), infinitive,
                    forms[0], forms[1], forms[2], forms[3], forms[4]);
  out = forms[4];
  return out.IsEmpty() ? 0 : 1;
}

CString& CEditGermanVerb::GetParticipleText(CString& out) {
  const CVerb* verb = Verb();
  if (verb == nullptr) return out;
  const CString separable = SeparableText(*this, *verb);
  const int weak = verb->m_InflectionClass == 3 ? 1 : 0;
  CString form;
  if (Participle(form, verb->m_BaseForm, separable, Joined(verb->m_Prefixes, " "), NoAccusative(),
                 weak))
    out = form;
  return out;
}

CString& CEditGermanVerb::GetPreteriteText(CString& out) {
  const CVerb* verb = Verb();
  if (verb == nullptr) return out;
  CString separable = SeparableText(*this, *verb);
  AddReflexiveBefore(separable);
  const int weak = verb->m_InflectionClass == 3 ? 1 : 0;
  CString form;
  if (PastTenseFromStem(form, verb->m_BaseForm, separable, Joined(verb->m_Prefixes, " "),
                        NoAccusative(), weak))
    out = form.TrimRight(' ');  // "sich " or a part written apart ends the separable text
  return out;
}

// ------------------------------------------------------------------ decorations

namespace {

bool HasMarkedReflexive(CWord* word) {
  const CComplementSlot* slot =
      word != nullptr ? word->FindSlot(germanverb::kReflexiveRole, 1) : nullptr;
  return slot != nullptr && slot->m_OneFlag != 0;
}

}  // namespace

CString& CEditGermanVerb::AddReflexiveBefore(CString& lemma) {
  if (HasMarkedReflexive(m_pWord) && lemma.Find("sich ") < 0) lemma = "sich " + lemma;
  return lemma;
}

CString& CEditGermanVerb::AddReflexiveAfter(CString& lemma) {
  if (HasMarkedReflexive(m_pWord) && lemma.Find("sich ") < 0) lemma += " sich";
  return lemma;
}

CString& CEditGermanVerb::AddLemmaSuffix(CString& lemma) {
  if (HasLassen()) lemma += kLassenSuffix;
  return lemma;
}

void CEditGermanVerb::InflectionTexts(int flags, CString& main, CString& before, CString& lead) {
  const CVerb* verb = Verb();
  before = "";
  lead = verb != nullptr && verb->m_InflectionClass == 2 ? ", irr" : "";
  if (verb == nullptr) {
    main = "";
    return;
  }
  const int compose = flags & 8;
  if (HasLassen()) {
    const CString x = WithoutLast(main, kLassenSuffixLength);
    if (verb->m_BeAuxiliary) {
      CString participle;
      CreateLemma("", compose, 1, participle);
      main = "(ist " + WithoutLast(participle, kLassenSuffixLength) + ", hat " + x + " lassen)";
    } else {
      main = "(ließ " + x + ", hat " + x + " lassen)";
    }
  } else {
    CString preterite, participle;
    CreateLemma("", compose, 2, preterite);
    CreateLemma("", compose, 1, participle);
    if (!participle.IsEmpty())
      main = "(" + preterite + (verb->m_BeAuxiliary ? ", ist " : ", hat ") + participle + ")";
    else
      main = "";
  }
  if (!main.IsEmpty()) before = " ";
}

// ------------------------------------------------------------------ segments

int CEditGermanVerb::ChooseHead(int, int isTarget, int) {
  CCollection& parts = m_pWord->m_Segments;
  if (parts.GetSize() > 0) {
    auto* first = static_cast<CMultiwordPart*>(parts.GetAt(0));
    const std::unique_ptr<CPronoun> pronoun(CreatePronounWord());
    if (first != nullptr && pronoun != nullptr && pronoun->IsReflexivePronoun(first->m_Text)) {
      // A translation's "sich" is stored with its text and reads back as a marked reflexive
      // slot: marked at once, the translation shows "sich beeilen (beeilte sich, hat sich
      // beeilt)" before the store as after it.
      m_pWord->AddSlot(germanverb::kReflexiveRole, isTarget != 0 ? 1 : 0, "", "a", "", "", -1);
      const int cut = first->m_Text.GetLength() + 1;
      m_pWord->m_Lemma = cut < m_pWord->m_Lemma.GetLength() ? m_pWord->m_Lemma.Mid(cut) : CString();
      delete first;
      parts.RemoveAt(0);
    }
  }
  // Nothing left to be the head: the word stays as it is.
  if (parts.GetSize() == 0) return -1;

  const auto flagsAt = [&parts](int i) {
    const auto* part = static_cast<const CMultiwordPart*>(parts.GetAt(i));
    return part != nullptr ? part->m_Flags : 0;
  };
  int einen = -1;
  int head = -1;
  for (int i = parts.GetSize() - 1; i >= 0; --i) {
    const auto* part = static_cast<const CMultiwordPart*>(parts.GetAt(i));
    if (part != nullptr && part->m_Text == "einen") einen = i;
    const bool passed =
        (flagsAt(i) & (0x80 | 0x20 | 0x10)) != 0 || (i > 0 && (flagsAt(i - 1) & (0x20 | 0x10)));
    if (!passed) {
      head = i;
      break;
    }
  }
  if (head < 0) head = einen >= 0 ? einen : 0;
  if (auto* part = static_cast<CMultiwordPart*>(parts.GetAt(head))) part->m_Flags = 1;
  return head;
}

CString& CEditGermanVerb::AppendMarkedSegment(int index, CString text, CString& out) {
  const int first = text.Find('|');
  const int last = text.ReverseFind('|');
  // Only a segment of the form word|gender|class is inflected; any other text stays as it is.
  if (first < 0) return out += text;
  text.SetAt(0, ToUpperChar(text[0]));
  const CString word = text.Left(first);
  const CString gender = first < last ? text.Mid(first + 1, last - first - 1) : CString();
  const CString classCode = text.Mid(last + 1);
  char forms[4][germanverb::kTextBuffer] = {};
  InflectNoun(forms[0], forms[1], forms[2], forms[3], word, GenderFromLetter(gender), classCode,
              nullptr);
  const auto* part = index >= 0 && index < m_pWord->m_Segments.GetSize()
                         ? static_cast<const CMultiwordPart*>(m_pWord->m_Segments.GetAt(index))
                         : nullptr;
  CString form = (part != nullptr && (part->m_Flags & 0x8000)) ? forms[0] : forms[2];
  if (classCode == "adf" && (gender.Left(1) == "m" || gender.Left(1) == "n")) {
    const auto* previous =
        index > 0 && index - 1 < m_pWord->m_Segments.GetSize()
            ? static_cast<const CMultiwordPart*>(m_pWord->m_Segments.GetAt(index - 1))
            : nullptr;
    if (previous == nullptr || (previous->m_Text != "der" && previous->m_Text != "das"))
      form += gender.Left(1) == "m" ? "r" : "s";
  }
  return out += form;
}

// ------------------------------------------------------------------ storing and copying

void CEditGermanVerb::PrepareForStore() {
  CVerb* verb = Verb();
  if (verb == nullptr || verb->m_SepPrefixes.GetSize() == 0) return;
  // A second store of the same model must not add a second particle item.
  CString stored;
  if (CComplementSlot* old = m_pWord->FindParticleSlot(stored)) m_pWord->DeleteSlot(old);
  CString type;
  type.Format("ptcl('%s')", MakeLower(Joined(verb->m_SepPrefixes, "")).GetString());
  const int position = m_pWord->GetSlotCount() >= 1 ? 1 : -1;
  m_pWord->AddSlot(16, 1, "", type, "", "", position);
}

void CEditGermanVerb::CopyAttributes(CWord* word) {
  CVerb* verb = Verb();
  const auto* other = dynamic_cast<const CVerb*>(word);
  if (verb == nullptr || other == nullptr || other == verb) return;
  verb->m_BeAuxiliary = other->m_BeAuxiliary;
  verb->m_InflectionClass = other->m_InflectionClass;
  Clear(verb->m_SepPrefixes);
  for (int i = 0; i < other->m_SepPrefixes.GetSize(); ++i)
    Append(verb->m_SepPrefixes, EntryAt(other->m_SepPrefixes, i));
  Clear(verb->m_Prefixes);
  for (int i = 0; i < other->m_Prefixes.GetSize(); ++i)
    Append(verb->m_Prefixes, EntryAt(other->m_Prefixes, i));
}

int CEditGermanVerb::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  return OpenGermanVerbDialog(this, parent, isTarget, uiOffset, extended);
}

// ------------------------------------------------------------------ defaults

void CEditGermanVerb::SetDefaults(int isTarget) {
  CVerb* verb = Verb();
  if (verb == nullptr) return;
  Clear(verb->m_SepPrefixes);
  Clear(verb->m_Prefixes);
  const CString infinitive = verb->m_BaseForm;
  CString s1, s2, p, stem;
  AnalyseNewVerb(infinitive, s1, s2, p, stem);
  if (!stem.IsEmpty()) {
    verb->m_BaseForm = stem;
    if (m_HeadIndex >= 0 && m_HeadIndex < m_pWord->m_Segments.GetSize())
      static_cast<CMultiwordPart*>(m_pWord->m_Segments.GetAt(m_HeadIndex))->m_Text = stem;
  }
  verb->m_InflectionClass = IsStrongVerb(infinitive, s1, s2, p, 0) ? 2 : 3;
  if (!s1.IsEmpty()) Append(verb->m_SepPrefixes, s1);
  if (!s2.IsEmpty()) Append(verb->m_SepPrefixes, s2);
  if (!p.IsEmpty()) Append(verb->m_Prefixes, p);
  if (isTarget == 0 && NoAccusative() && GetReflexive() != 1)
    verb->m_BeAuxiliary = 1;
  else
    verb->m_BeAuxiliary = verb->m_BaseForm == "sei" ? 1 : 0;

  CCollection& parts = m_pWord->m_Segments;
  if (parts.GetSize() == 0) return;
  const int head =
      m_HeadIndex >= 0 && m_HeadIndex < parts.GetSize() ? m_HeadIndex : parts.GetSize() - 1;
  const auto partAt = [&parts](int i) {
    return static_cast<const CMultiwordPart*>(parts.GetAt(i));
  };
  CString front;
  for (int i = 0; i < head; ++i) {
    if (i > 0 && !(partAt(i)->m_Flags & (0x200 | 0x800))) front += " ";
    front += partAt(i)->m_Text;
  }
  if (!front.IsEmpty()) {
    const int before = head > 0 ? partAt(head - 1)->m_Flags : 0;
    if (!(before & (0x800 | 0x1000))) {
      Append(verb->m_SepPrefixes, front + " ");
    } else if (verb->m_SepPrefixes.GetSize() == 0) {
      Append(verb->m_SepPrefixes, front);
    } else {
      const CString joined = front + EntryAt(verb->m_SepPrefixes, 0);
      delete verb->m_SepPrefixes.GetAt(0);
      verb->m_SepPrefixes.SetAt(0, new CStringElement(joined));
    }
  }
  if (head < parts.GetSize() - 1) {
    CString tail;
    for (int i = head + 1; i < parts.GetSize(); ++i) {
      if (!tail.IsEmpty()) tail += " ";
      tail += partAt(i)->m_Text;
    }
    if (!m_pWord->m_Description.IsEmpty()) m_pWord->m_Description += " ";
    m_pWord->m_Description += tail;
  }
  m_pWord->DeleteAllMultiwordParts();
  m_HeadIndex = -1;
}

void CEditGermanVerb::AnalyseNewVerb(const CString& infinitive, CString& sep1, CString& sep2,
                                     CString& prefix, CString& stem) {
  if (LookupBaseVerb(infinitive, sep1, sep2, prefix, stem)) return;
  AnalyseVerb(infinitive, sep1, sep2, prefix, stem);
  // The grammar's split depends on the text alone: kept for when no longer verb is known.
  const CString split[] = {sep1, sep2, prefix, stem};
  CString tried = Infinitive(stem);
  if (tried == infinitive) return;
  CString a, b, c, d;
  if (LookupBaseVerb(tried, a, b, c, d)) return;
  // Put parts back from the inside out while the shorter verb is unknown.
  CString* parts[] = {&prefix, &sep2, &sep1};
  CString putBack;
  for (CString* part : parts) {
    if (part->IsEmpty()) continue;
    tried = *part + tried;
    putBack = *part + putBack;
    part->Empty();
    if (LookupBaseVerb(tried, a, b, c, d)) {
      // A known verb that keeps the same inseparable prefix and stem apart ("be" + "stell"
      // of bestellen) confirms the grammar's split: glued into the stem, the prefix would
      // take "ge" in front of it ("abgebestellt").
      const CString separable = putBack.Left(putBack.GetLength() - split[2].GetLength());
      if (!split[2].IsEmpty() && c == split[2] && d == split[3] && a + b == separable) {
        sep1 = split[0];
        sep2 = split[1];
        prefix = split[2];
        return;
      }
      stem = putBack + stem;
      return;
    }
  }
  // None of the longer verbs is known: the grammar's split holds.
  sep1 = split[0];
  sep2 = split[1];
  prefix = split[2];
  stem = split[3];
}

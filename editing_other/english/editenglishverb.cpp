#include "editing_other/english/editenglishverb.h"

#include <memory>

#include "editing/segmentsupport.h"
#include "editing/usageslots.h"
#include "editing_other/english/englishverbcompldlg.h"
#include "editing_other/english/englishverbusagedlg.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/words/verb.h"
#include "wordclasses/family/closedclass_english.h"

namespace {

CMultiwordPart* Segment(CWord* word, int i) {
  return dynamic_cast<CMultiwordPart*>(word->m_Segments.GetAt(i));
}

void RemoveSegment(CWord* word, int i) {
  delete word->m_Segments.GetAt(i);
  word->m_Segments.RemoveAt(i);
}

// The last occurrence of needle in text; -1 when none.
int FindLast(const CString& text, const CString& needle) {
  int found = -1;
  for (int at = text.Find(needle); at >= 0; at = text.Find(needle, at + 1)) found = at;
  return found;
}

}  // namespace

CEditEnglishVerb::CEditEnglishVerb(CWord* word, CEditWord* sourceEditWord, int isTarget,
                                   int editState)
    : CEditVerb(word, sourceEditWord, isTarget, editState) {}

CVerb* CEditEnglishVerb::Verb() const { return dynamic_cast<CVerb*>(m_pWord); }

CString CEditEnglishVerb::JoinedPrefixes() const {
  CString joined;
  if (const CVerb* verb = Verb()) {
    for (int i = 0; i < verb->m_Prefixes.GetSize(); ++i)
      if (const auto* prefix = dynamic_cast<const CStringElement*>(verb->m_Prefixes.GetAt(i)))
        joined += *prefix;
  }
  return joined;
}

// The stored prefixes and the base form, or, without stored prefixes, the prefixes split
// off the verb.
void CEditEnglishVerb::PrefixesAndBase(CString& p1, CString& p2, CString& base) {
  const CVerb* verb = Verb();
  const int n = verb->m_Prefixes.GetSize();
  const auto prefix = [verb](int i) {
    const auto* element = dynamic_cast<const CStringElement*>(verb->m_Prefixes.GetAt(i));
    return element != nullptr ? CString(*element) : CString();
  };
  p1 = n >= 1 ? prefix(0) : CString();
  p2 = n == 2 ? prefix(1) : CString();
  if (p1.IsEmpty())
    SplitPrefixes(p1, p2, base);
  else
    base = verb->m_BaseForm;
}

namespace {

// The plain words after the verb's head ("away" of "go ::: away"), each after a blank: what
// a typed verb holds as its particle.
CString PlainWordsAfterHead(const CVerb& verb) {
  const CCollection& list = verb.m_Segments;
  const int count = segments::Count(list);
  int head = 0;
  while (head < count && (segments::FlagsAt(list, head) & kSegHead) == 0) ++head;
  CString words;
  for (int i = head + 1; i < count; ++i) {
    if (segments::FlagsAt(list, i) != kSegPlain) continue;
    words += " " + segments::At(list, i)->m_Text;
  }
  return words;
}

}  // namespace

CString& CEditEnglishVerb::MakeLemmaText(CString text, int flags, CString& out) {
  CVerb* verb = Verb();
  if (verb == nullptr) return out = text;
  const int n = verb->m_Prefixes.GetSize();
  const CString& base = verb->m_BaseForm;
  CString p1, p2, b;
  switch (flags) {
    case 2:
      if (!verb->m_PastTense.IsEmpty())
        out = verb->m_PastTense;
      else
        GetPastForm(base, out);
      break;
    case 1:
      // A regular verb's participle is its regular past (love -> loved).
      if (!verb->m_PastParticiple.IsEmpty())
        out = verb->m_PastParticiple;
      else
        GetRegularPast(base, out);
      break;
    case 4: {
      PrefixesAndBase(p1, p2, b);
      // The stored past belongs to the prefixes it was stored with.
      const bool storedFits = (n == 0 && p1.IsEmpty()) ||
                              (n == 1 && !p1.IsEmpty() && p2.IsEmpty()) ||
                              (n == 2 && !p1.IsEmpty() && !p2.IsEmpty());
      const CString prefixes = p1 + p2;
      CString past;
      if (!verb->m_PastTense.IsEmpty() && storedFits) {
        // The defaults store the past with its prefixes: they are not put before it twice.
        past = verb->m_PastTense;
        out = past.Left(prefixes.GetLength()) == prefixes ? past : prefixes + past;
      } else {
        GetPastForm(b, past);
        out = prefixes + past;
      }
      break;
    }
    case 8:
      PrefixesAndBase(p1, p2, b);
      if (n == 0 && !verb->m_PastTense.IsEmpty())
        out = verb->m_PastTense;
      else
        GetPastForm(p1 + p2 + b, out);
      break;
    default:
      out = n == 0 ? text : JoinedPrefixes() + text;
      break;
  }
  if (!verb->m_Particle.IsEmpty()) {
    out += " " + verb->m_Particle;
  } else if (flags == 1 || flags == 2) {
    // A verb read back from a translation holds its particle as the words after the head.
    out += PlainWordsAfterHead(*verb);
  }
  return out;
}

namespace {

// The usage-text groups of a verb, each text after a blank.
struct VerbGroups {
  CString reflexive, object, indirect, rest;
  bool any = false;
  void Add(int role, const CString& text, bool withReflexive) {
    if (role == 1024) {
      if (!withReflexive) return;
      reflexive += " " + text;
    } else if (role == 2) {
      object += " " + text;
    } else if (role == 4) {
      indirect += " " + text;
    } else {
      rest += " " + text;
    }
    any = true;
  }
};

}  // namespace

CString& CEditEnglishVerb::GetSyntaxText(CString& out) {
  const CVerb* verb = Verb();
  if (verb == nullptr) return out = "";
  VerbGroups groups;
  const bool withReflexive = verb->m_Segments.GetSize() == 0;
  usageslots::ForEachShownSlot(m_pWord, [&](CComplementSlot* slot) {
    if (slot->m_Code == 1) return;
    CString text;
    slot->GetDisplayText(text);
    if (!text.IsEmpty()) groups.Add(slot->m_Code, text, withReflexive);
  });
  if (!groups.any) return out = "";
  out = JoinedPrefixes() + verb->m_BaseForm;
  if (!verb->m_Particle.IsEmpty()) out += " " + verb->m_Particle;
  CString segments;
  if (!GetSegmentText(0x4002, segments).IsEmpty()) out += " " + segments;
  out += groups.reflexive + groups.object + groups.indirect + groups.rest;
  if (!GetSegmentText(4, segments).IsEmpty()) out += " " + segments;
  return out;
}

CString& CEditEnglishVerb::GetTransferSyntaxText(CWord* target, CString& out) {
  const CVerb* verb = Verb();
  out = "";
  if (verb == nullptr || target == nullptr) return out;
  VerbGroups groups;
  const bool withReflexive = verb->m_Segments.GetSize() == 0;
  const int counted = usageslots::ForEachLinkedSlot(
      target, [&](int role, const CString& text) { groups.Add(role, text, withReflexive); },
      {.passedSourceRole = 1});
  if (counted == 0) return out;
  out = JoinedPrefixes() + verb->m_BaseForm;
  if (!verb->m_Particle.IsEmpty()) out += " " + verb->m_Particle;
  CString segments;
  if (!GetSegmentText(0x4002, segments).IsEmpty()) out += " " + segments;
  out += groups.reflexive + groups.object + groups.indirect + groups.rest;
  if (!GetSegmentText(4, segments).IsEmpty()) out += " " + segments;
  return out;
}

int CEditEnglishVerb::ChooseHead(int /*headIndex*/, int isTarget, int /*headGiven*/) {
  CVerb* verb = Verb();
  if (verb == nullptr) return -1;
  CCollection& segments = verb->m_Segments;
  if (segments.GetSize() > 0 && IsTo(Segment(verb, 0)->m_Text)) {
    const int cut = verb->m_Lemma.GetLength() < 3 ? verb->m_Lemma.GetLength() : 3;
    verb->m_Lemma = verb->m_Lemma.Mid(cut);
    RemoveSegment(verb, 0);
  }
  // "to" alone leaves no verb to head.
  if (segments.GetSize() == 0) return m_HeadIndex = -1;
  Segment(verb, 0)->m_Flags = kSegHead;
  const auto pronoun = std::make_unique<CEnglishPronoun>();
  const int count = segments.GetSize();
  int reflexiveAt = -1;
  if (count >= 2 && pronoun->IsReflexivePronoun(Segment(verb, 1)->m_Text))
    reflexiveAt = 1;
  else if (count >= 2 && pronoun->IsReflexivePronoun(Segment(verb, count - 1)->m_Text))
    reflexiveAt = count - 1;
  if (reflexiveAt >= 0) {
    const CString cut = " " + Segment(verb, reflexiveAt)->m_Text;
    verb->AddSlot(1024, 0, "", "a", "", "", -1);
    verb->m_Reflexive = 1;
    if (reflexiveAt == 1) {
      const int at = verb->m_Lemma.Find(cut);
      if (at >= 0) verb->m_Lemma.Delete(at, cut.GetLength());
    } else {
      const int at = FindLast(verb->m_Lemma, cut);
      if (at >= 0) verb->m_Lemma = verb->m_Lemma.Left(at);
    }
    RemoveSegment(verb, reflexiveAt);
  }
  // A translation stores the words after its verb as words that follow the verb, and reads
  // them back as plain parts: they are marked so here too, or the Syntax line shown before a
  // Save would put them behind the complements, where the stored translation does not.
  const int after = isTarget != 0 ? kSegPlain : kSegBehindLast;
  for (int i = 1; i < segments.GetSize(); ++i) Segment(verb, i)->m_Flags |= after;
  if (segments.GetSize() == 1) {
    // The verb is one word: it is the base form.
    verb->m_BaseForm = Segment(verb, 0)->m_Text;
    verb->DeleteAllMultiwordParts();
    return m_HeadIndex = -1;
  }
  return 0;
}

int CEditEnglishVerb::DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) {
  if (m_pWord == nullptr) return -1;
  if (sourceCode == 1) return notation = "nom", 1;
  // English has no reflexive pronoun to stand for a "sich" of either case (a German verb
  // reports a dative one as 2048). It gets a deleted item: an item left out would make the
  // later items stand for the wrong source slots.
  if (sourceCode == 1024 || sourceCode == 2048) return notation = "del", 104;
  const int own = m_pWord->GetSlotMask();
  const int used = rolesUsed & 0xFF;
  const int reflexive = GetReflexive();
  const auto has = [own](int role) { return (own & role) != 0; };
  const auto free = [used](int role) { return (used & role) == 0; };
  const CString prep1 = usageslots::PrepositionOfSlot(m_pWord, 1);
  const CString prep2 = usageslots::PrepositionOfSlot(m_pWord, 2);
  // One row of the tables: the word has (or lacks) the role, the role is still free, and
  // an object is not taken by a reflexive of its case.
  const auto fits = [&](int role, bool owned) {
    if (has(role) != owned || !free(role)) return false;
    if (role == 2 && reflexive == 1) return false;
    if (role == 4 && reflexive == 2) return false;
    return true;
  };
  const auto objectRow = [&](int role, bool owned) -> int {
    if (!fits(role, owned)) return 0;
    notation = role == 2 ? "acc" : "dat";
    return role;
  };
  const auto prepRow = [&](int role, bool owned, const char* without) -> int {
    if (!fits(role, owned)) return 0;
    if (owned)
      notation = usageslots::PrepositionNotation((role == 16 ? prep1 : prep2));
    else
      notation = without;
    return role;
  };
  int role = 0;
  if (sourceCode == 2 || sourceCode == 8 || sourceCode == 4) {
    // For an indirect object only the first two rows change places.
    const int first = sourceCode == 4 ? 4 : 2;
    const int second = sourceCode == 4 ? 2 : 4;
    if ((role = objectRow(first, true)) || (role = objectRow(second, true)) ||
        (role = prepRow(16, true, "")) || (role = prepRow(32, true, "")) ||
        (role = objectRow(2, false)) || (role = objectRow(4, false)) ||
        (role = prepRow(16, false, "pc(of)")) || (role = prepRow(32, false, "pc(of)")))
      return role;
  } else if (sourceCode == 16 || sourceCode == 32) {
    if ((role = prepRow(16, true, "")) || (role = prepRow(32, true, "")) ||
        (role = objectRow(2, true)) || (role = objectRow(4, true)) ||
        (role = prepRow(16, false, "x")) || (role = prepRow(32, false, "x")) ||
        (role = objectRow(2, false)) || (role = objectRow(4, false)))
      return role;
  }
  return -1;
}

void CEditEnglishVerb::AddPlaceholderComplement(CString caseKeyword, CString preposition,
                                                int /*isTarget*/) {
  if (m_pWord == nullptr) return;
  if (!preposition.IsEmpty())
    m_pWord->AddSlot(16, 0, "", "", preposition, "", -1);
  else if (caseKeyword == "acc" && GetReflexive() != 1)
    m_pWord->AddSlot(2, 0, "", "", "", "", -1);
  else if (caseKeyword == "dat")
    m_pWord->AddSlot(4, 0, "", "", "", "", -1);
}

CString& CEditEnglishVerb::AddReflexiveBefore(CString& lemma) {
  if (m_pWord == nullptr) return lemma;
  const CComplementSlot* reflexive = m_pWord->FindSlot(1024, 1);
  if (reflexive != nullptr && reflexive->m_OneFlag && lemma.Find("oneself ") < 0)
    lemma += " oneself";
  return lemma;
}

void CEditEnglishVerb::PrepareForStore() {
  const CVerb* verb = Verb();
  if (verb == nullptr || verb->m_Particle.IsEmpty()) return;
  CString type;
  type.Format("pt('%s')", verb->m_Particle.GetString());
  // A model stored before has its particle slot already: a second one would come back as a
  // second particle. The slot stays the same object, so what points at it stays valid.
  CString stored;
  if (CComplementSlot* slot = m_pWord->FindParticleSlot(stored)) {
    if (stored != verb->m_Particle) slot->Set(16, 1, "", type, "", "");
    return;
  }
  m_pWord->AddSlot(16, 1, "", type, "", "", 1);
}

int CEditEnglishVerb::OpenDialog(CWnd* parent, int isTarget, int uiOffset, int extended) {
  if (extended == 0)
    return RunWordDialog<CEnglishVerbUsageDlg>((isTarget != 0 ? 484 : 439) + uiOffset, parent, this,
                                               isTarget, uiOffset);
  return RunWordDialog<CEnglishVerbComplDlg>((isTarget != 0 ? 472 : 459) + uiOffset, parent, this,
                                             isTarget, uiOffset);
}

void CEditEnglishVerb::CopyAttributes(CWord* word) {
  CVerb* verb = Verb();
  const auto* other = dynamic_cast<const CVerb*>(word);
  if (verb == nullptr || other == nullptr || other == verb) return;
  verb->m_InflectionClass = other->m_InflectionClass;
  verb->m_Particle = other->m_Particle;
  verb->DeleteAllPrefs();
  for (int i = 0; i < other->m_Prefixes.GetSize(); ++i)
    if (const auto* prefix = dynamic_cast<const CStringElement*>(other->m_Prefixes.GetAt(i)))
      verb->m_Prefixes.Add(new CStringElement(*prefix));
}

void CEditEnglishVerb::SetDefaults(int isTarget) {
  CVerb* verb = Verb();
  if (verb == nullptr) return;
  CString p1, p2;
  if (isTarget) {
    verb->DeleteAllPrefs();
    CString base;
    SplitVerbPrefixes(verb->m_BaseForm, base, p1, p2);
    verb->m_BaseForm = base;
    if (m_HeadIndex >= 0 && m_HeadIndex < verb->m_Segments.GetSize())
      Segment(verb, m_HeadIndex)->m_Text = base;
    if (!p1.IsEmpty()) verb->m_Prefixes.Add(new CStringElement(p1));
    if (!p2.IsEmpty()) verb->m_Prefixes.Add(new CStringElement(p2));
  }
  CString past, participle;
  if (LookupIrregularVerb(verb->m_BaseForm, past, participle)) {
    // A translation's stored text keeps no class: read back, an irregular verb is one of
    // class 0 whose forms come from the table, and so it is shown from the start.
    verb->m_InflectionClass = isTarget ? 0 : 2;
    verb->m_PastTense = p1 + p2 + past;
    verb->m_PastParticiple = p1 + p2 + participle;
  } else {
    verb->m_InflectionClass = 3;
    verb->m_PastTense = "";
    verb->m_PastParticiple = "";
  }
  const int count = verb->m_Segments.GetSize();
  if (count == 0) return;
  // The words after the head are the particle: the verb becomes one word with it.
  CString particle;
  for (int i = 1; i < count; ++i) {
    const CMultiwordPart* segment = Segment(verb, i);
    const bool glued =
        (segment->m_Flags & kSegGlued) || (Segment(verb, i - 1)->m_Flags & kSegGlued);
    if (!particle.IsEmpty() && !glued) particle += " ";
    particle += segment->m_Text;
  }
  if (!particle.IsEmpty()) verb->m_Particle = particle;
  verb->DeleteAllMultiwordParts();
  m_HeadIndex = -1;
}

void CEditEnglishVerb::InflectionTexts(int flags, CString& main, CString& before, CString& lead) {
  main = "";
  before = "";
  lead = "";
  CVerb* verb = Verb();
  if (verb == nullptr) return;
  const bool editable = (flags & kRenderEditable) != 0;
  const bool target = (flags & kRenderTarget) != 0;
  if (verb->m_InflectionClass == 2 && (!editable || target)) lead = ", irr";
  if (verb->m_InflectionClass != 3) {
    CString past, participle;
    if (LookupIrregularVerb(verb->m_BaseForm, past, participle)) {
      const CString prefixes = JoinedPrefixes();
      verb->m_PastTense = prefixes + past;
      verb->m_PastParticiple = prefixes + participle;
    }
  }
  if (editable && !target) return;
  CString form;
  if (!verb->m_PastTense.IsEmpty()) main = CreateLemma("", 0, 2, form);
  if (!verb->m_PastParticiple.IsEmpty()) {
    if (!main.IsEmpty()) main += ", ";
    main += CreateLemma("", 0, 1, form);
  }
  if (target && main.IsEmpty()) {
    CString prefixesAndPast, wholePast;
    CreateLemma("", 0, 4, prefixesAndPast);
    CreateLemma("", 0, 8, wholePast);
    if (prefixesAndPast != wholePast)
      main = verb->m_Prefixes.GetSize() == 0 ? wholePast : prefixesAndPast;
  }
  if (main.IsEmpty()) return;
  before = " ";
  main = "(" + main + ")";
}

void CEditEnglishVerb::GetUsageExample(int pattern, CString& out) {
  const CVerb* verb = Verb();
  if (verb == nullptr) {
    out = "";
    return;
  }
  CString phrase =
      JoinedPrefixes() + (verb->m_BaseForm == "be" ? CString("are") : verb->m_BaseForm);
  if (!verb->m_Particle.IsEmpty()) phrase += " " + verb->m_Particle;
  if (pattern == 0) {
    out = phrase;
    return;
  }
  out = "They " + phrase;
  const bool object = (pattern & 2) != 0;
  const bool indirect = (pattern & 4) != 0;
  if (object && indirect)
    out += GetReflexive() == 1 ? " themselves to s.o./s.th." : " s.o./s.th. to s.o./s.th.";
  else if (object)
    out += " s.o./s.th.";
  else if (indirect)
    out += " to s.o./s.th";
  else if (pattern & 1)
    out += GetReflexive() == 1 ? " themselves" : "";
  else
    out += " s.o./s.th.";
}

void CEditEnglishVerb::SplitPrefixes(CString& prefix1, CString& prefix2, CString& base) {
  const CVerb* verb = Verb();
  const CString whole = verb != nullptr ? JoinedPrefixes() + verb->m_BaseForm : CString();
  SplitVerbPrefixes(whole, base, prefix1, prefix2);
}

void CEditEnglishVerb::SetUsage(CString prefix1, CString prefix2, CString base, int complementMask,
                                int reflexiveKind) {
  if (Verb() == nullptr) return;
  SetPrefixesAndBase(prefix1, prefix2, base, reflexiveKind);
  SetComplementRoles(complementMask);
}

void CEditEnglishVerb::SetPrefixesAndBase(CString prefix1, CString prefix2, CString base,
                                          int reflexiveKind) {
  CVerb* verb = Verb();
  if (verb == nullptr) return;
  verb->DeleteAllPrefs();
  if (!prefix1.IsEmpty()) verb->m_Prefixes.Add(new CStringElement(prefix1));
  if (!prefix2.IsEmpty()) verb->m_Prefixes.Add(new CStringElement(prefix2));
  if (!base.IsEmpty()) verb->m_BaseForm = MakeLower(base);
  verb->m_Reflexive = reflexiveKind;
}

void CEditEnglishVerb::GetStoredPrefixes(CString& prefix1, CString& prefix2) {
  const CVerb* verb = Verb();
  const int n = verb != nullptr ? verb->m_Prefixes.GetSize() : 0;
  const auto prefix = [verb](int i) {
    const auto* element = dynamic_cast<const CStringElement*>(verb->m_Prefixes.GetAt(i));
    return element != nullptr ? CString(*element) : CString();
  };
  prefix1 = n >= 1 ? prefix(0) : CString();
  prefix2 = n >= 2 ? prefix(1) : CString();
}

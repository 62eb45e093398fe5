// The German verb's word forms as the verb dialogs offer them: the parts of the full
// infinitive, the choice written back, and the captions and usage sentences of the buttons.
#include "editing_german/editgermanverb.h"
#include "editing_german/germanverbtexts.h"
#include "lexicon/words/verb.h"

using germanverb::Append;
using germanverb::Clear;
using germanverb::EndsInBlank;
using germanverb::EntryAt;
using germanverb::Joined;

namespace {

// "sind" stands for the infinitive "sein" in the captions.
CString CaptionInfinitive(CGermanGrammar& grammar, const CString& stem) {
  CString out;
  grammar.InfinitiveFromStem(out, stem);
  return out == "sein" ? CString("sind") : out;
}

CString DropAt(const CString& text, int position) {
  if (position < 0 || position >= text.GetLength()) return text;
  CString out = text;
  out.Delete(position, 1);
  return out;
}

CString DropLast(const CString& text) {
  return text.IsEmpty() ? text : text.Left(text.GetLength() - 1);
}

CString CutFront(const CString& text, int count) {
  return count >= text.GetLength() ? CString() : text.Mid(count);
}

}  // namespace

// Reads the parts as stored, without analysing them. A missing entry comes back empty; without a
// verb the arguments keep what they held.
void CEditGermanVerb::GetPrefixTexts(CString& sep1, CString& sep2, CString& prefix, CString& stem) {
  const CVerb* verb = Verb();
  if (verb == nullptr) return;
  sep1 = EntryAt(verb->m_SepPrefixes, 0);
  sep2 = EntryAt(verb->m_SepPrefixes, 1);
  prefix = EntryAt(verb->m_Prefixes, 0);
  stem = verb->m_BaseForm;
}

// Joins the stored parts to the full infinitive and lets AnalyseVerb split it anew, so "um" leads
// the same text whether it was stored as separable or not. Entries ending in a blank are words of
// their own and stay out of that text.
void CEditGermanVerb::AnalyseFullVerb(CString& sep1, CString& sep2, CString& prefix,
                                      CString& stem) {
  const CVerb* verb = Verb();
  if (verb == nullptr) return;
  CString separate;
  CString full;
  for (int i = 0; i < verb->m_SepPrefixes.GetSize(); ++i) {
    const CString entry = EntryAt(verb->m_SepPrefixes, i);
    if (EndsInBlank(entry))
      separate = entry;
    else
      full += entry;
  }
  full += Joined(verb->m_Prefixes, "");
  full += Infinitive(verb->m_BaseForm);
  AnalyseVerb(full, sep1, sep2, prefix, stem);
  if (!separate.IsEmpty()) {
    // The separate word takes first place and the analysed parts move back: "ab" beside a separate
    // "rad " gives sep1 "rad " and sep2 "ab".
    if (!sep1.IsEmpty()) sep2 = sep1 + sep2;
    sep1 = separate;
  }
}

// WriteWordForms must come first: it changes this method's copies of sep1 and prefix to fit the
// variant, and DecideInflectionClass needs them and the new base form. If it returns 0, auxiliary
// and complements stay untouched too.
void CEditGermanVerb::ApplyVerbForms(int variant, CString sep1, CString sep2, CString prefix,
                                     CString stem, int sein, int roleMask, int weak,
                                     int reflexive) {
  CVerb* verb = Verb();
  if (verb == nullptr || !WriteWordForms(variant, sep1, sep2, prefix, stem)) return;
  verb->m_BeAuxiliary = sein;
  SetComplementRoles(roleMask);
  // A reflexive verb stays one, of the kind it was.
  if (reflexive != 0 && GetReflexive() == 0)
    m_pWord->AddSlot(germanverb::kReflexiveRole, 1, "", reflexive == 2 ? "d" : "a", "", "", -1);
  DecideInflectionClass(sep1, prefix, weak);
}

// Variant 1 stores the parts as given, 2 moves the separable ones into the prefix, 3 moves all
// into the stem. With "um" and "fahr", 1 stores "um" in m_SepPrefixes, 2 in m_Prefixes, and 3
// stores the base form "umfahr". A first part ending in a blank stays separable. Any other variant
// returns 0 with nothing written.
int CEditGermanVerb::WriteWordForms(int variant, CString& sep1, CString sep2, CString& prefix,
                                    CString stem) {
  CVerb* verb = Verb();
  if (verb == nullptr || variant < 1 || variant > 3) return 0;
  const CString all = sep1 + sep2 + prefix;
  // Three letters before the seam and two after it are enough to show a tripled letter across it:
  // "schiff" and "fahr" give "ifffa".
  const CString junction =
      all.GetLength() >= 3 && stem.GetLength() >= 2 ? all.Right(3) + stem.Left(2) : CString();
  if (variant == 2) {
    if (EndsInBlank(sep1)) {
      prefix = sep2 + prefix;
    } else {
      prefix = sep1 + sep2 + prefix;
      sep1.Empty();
    }
    sep2.Empty();
    if (HasTripleLetter(junction)) prefix = DropLast(prefix);
  } else if (variant == 3) {
    if (EndsInBlank(sep1)) {
      stem = sep2 + prefix + stem;
    } else {
      stem = sep1 + sep2 + prefix + stem;
      sep1.Empty();
    }
    sep2.Empty();
    prefix.Empty();
    if (HasTripleLetter(junction)) stem = DropAt(stem, all.GetLength());
  }
  verb->m_BaseForm = MakeLower(stem);
  Clear(verb->m_SepPrefixes);
  Clear(verb->m_Prefixes);
  if (!sep1.IsEmpty()) Append(verb->m_SepPrefixes, sep1);
  if (!sep2.IsEmpty()) Append(verb->m_SepPrefixes, sep2);
  if (!prefix.IsEmpty()) Append(verb->m_Prefixes, prefix);
  return 1;
}

// Class 3 is the default and stays for a weak choice; 2 needs a hit in LookupStrongVerb.
// BuildAuxiliaryCaption reads 3 as weak. The infinitive comes from m_BaseForm, so that must be
// written beforehand.
void CEditGermanVerb::DecideInflectionClass(const CString& sep1, const CString& prefix, int weak) {
  CVerb* verb = Verb();
  if (verb == nullptr) return;
  verb->m_InflectionClass = 3;
  if (weak != 0) return;
  char forms[5][germanverb::kTextBuffer] = {};
  const CString infinitive = Infinitive(verb->m_BaseForm);
  if (LookupStrongVerb(sep1, prefix.IsEmpty() ? nullptr : prefix.GetString(), infinitive,
                       NoAccusative(), forms[0], forms[1], forms[2], forms[3], forms[4]))
    verb->m_InflectionClass = 2;
}

CString& CEditGermanVerb::GetAuxiliaryCaption(int sein, CString& out) {
  return BuildAuxiliaryCaption(sein, out);
}

CString& CEditGermanVerb::BuildAuxiliaryCaption(int sein, CString& out) {
  out = "";
  const CVerb* verb = Verb();
  if (verb == nullptr) return out;
  // For "sein" the participle is requested as without an accusative, whatever complements the verb
  // has.
  const int noAccusative = sein ? 1 : NoAccusative();
  const int weak = verb->m_InflectionClass == 3 ? 1 : 0;
  CString participle;
  if (!Participle(participle, verb->m_BaseForm, Joined(verb->m_SepPrefixes, ""),
                  Joined(verb->m_Prefixes, ""), noAccusative, weak))
    return out;
  out = sein ? "Sie s&ind " : "Sie ha&ben ";
  if (GetReflexive() != 0) out += "sich ";
  return out += participle;
}

CString& CEditGermanVerb::GetUsageText(int pattern, CString& out) {
  return BuildUsageText(pattern, out);
}

// In pattern, bit 2 adds the accusative object and bit 4 the dative one; 0 leaves out "Sie" and
// any "sich". A verb with separable "ab" and pattern 3 gives "Sie ", the infinitive, " jdn./etw. "
// and "ab".
CString& CEditGermanVerb::BuildUsageText(int pattern, CString& out) {
  out = "";
  const CVerb* verb = Verb();
  if (verb == nullptr) return out;
  const CString s1 = EntryAt(verb->m_SepPrefixes, 0);
  CString rest;
  for (int i = 1; i < verb->m_SepPrefixes.GetSize(); ++i) {
    if (i > 1) rest += " ";
    rest += EntryAt(verb->m_SepPrefixes, i);
  }
  // With no prefixes the index is -1, for which EntryAt returns an empty text.
  const CString p = EntryAt(verb->m_Prefixes, verb->m_Prefixes.GetSize() - 1);
  const bool reflexive = GetReflexive() != 0;
  if (pattern != 0) out = "Sie ";
  out += p + CaptionInfinitive(*this, verb->m_BaseForm);
  if (pattern == 0)
    out += " ";
  else if ((pattern & 2) && (pattern & 4))
    out += reflexive ? " sich jdm./etw. jdn./etw. " : " jdm./etw. jdn./etw. ";
  else if (pattern & 2)
    out += reflexive ? " sich jdn./etw. " : " jdn./etw. ";
  else if (pattern & 4)
    out += reflexive ? " sich jdm./etw. " : " jdm./etw. ";
  else
    out += reflexive ? " sich " : " ";
  out += s1;
  if (!rest.IsEmpty()) out += " " + rest;
  return out;
}

// l starts as the verb's whole text; variants 1 to 3 cut from its front what they move to h and m,
// the prefixes given to Participle. What remains in s1 and s2 follows the verb. For "ab" and
// "fahr", variant 1 cuts "abfahr" to "fahr" and puts "ab" before the bracketed participle.
CString& CEditGermanVerb::GetFormCaption(int variant, CString s1, CString s2, CString p,
                                         int noAccusative, int weak, CString& out) {
  out = "";
  const CVerb* verb = Verb();
  if (verb == nullptr) return out;
  CString l = Joined(verb->m_SepPrefixes, "") + Joined(verb->m_Prefixes, "");
  const CString j = l.GetLength() > 2 ? l.Right(3) + verb->m_BaseForm.Left(2) : CString();
  const int n = l.GetLength();
  l += verb->m_BaseForm;
  CString h, m;
  if (variant == 1) {
    h = s1 + s2;
    m = p;
    l = CutFront(l, h.GetLength() + p.GetLength());
  } else if (variant == 2) {
    if (!EndsInBlank(s1)) {
      p = s1 + s2 + p;
      s1.Empty();
      h.Empty();
      l = CutFront(l, p.GetLength());
    } else {
      p = s2 + p;
      h = s1;
      l = CutFront(l, h.GetLength() + p.GetLength());
    }
    s2.Empty();
    // p is shortened only after the cut above, which needs its full length; otherwise a prefix
    // letter would stay in l.
    if (HasTripleLetter(j)) p = DropLast(p);
    m = p;
  } else if (variant == 3) {
    // The dropped letter is the one after the prefixes, when the text still has it.
    if (HasTripleLetter(j) && n < l.GetLength()) l = DropAt(l, n);
    if (!EndsInBlank(s1)) {
      s1.Empty();
      h.Empty();
    } else {
      h = s1;
      // This cut follows the letter drop because n counts from the start of the uncut text.
      l = CutFront(l, s1.GetLength());
    }
    s2.Empty();
    p.Empty();
    m.Empty();
  } else {
    m = p;
  }
  // One blank between the words, whichever of them are there.
  out = "Sie " + m + CaptionInfinitive(*this, l);
  if (GetReflexive() != 0) out += " sich";
  CString participle;
  Participle(participle, l, h, m, noAccusative, weak);
  for (CString part : {s1, s2})
    if (!part.TrimRight().IsEmpty()) out += " " + part;
  return out += " (" + participle + ")";
}

// The German verb's complement frame: the example texts of its own frame and of a
// translation's, the German complement proposed for a source complement, and the complements
// made from placeholders of the headword.
#include "editing_german/editgermanverb.h"
#include "editing_german/germanslots.h"
#include "editing_german/germanverbtexts.h"
#include "lexicon/complements/complementslot.h"
#include "lexicon/complements/partvaluelist.h"
#include "lexicon/words/verb.h"

namespace {

constexpr int kDativeReflexiveCode = 2048;

// The five texts of a complement example and the order they are joined in.
struct VerbExample {
  CString reflexive, accusative, dative, genitive, other;
  bool reflexiveLast = false;
  bool used = false;

  void Add(int role, const CString& text, bool withPreposition) {
    const CString piece = " " + text;
    switch (role) {
      case germanverb::kReflexiveRole:
        reflexive += piece;
        if (withPreposition) reflexiveLast = true;
        break;
      case 2:
        accusative += piece;
        break;
      case 4:
        dative += piece;
        break;
      case 8:
        genitive += piece;
        break;
      default:
        other += piece;
        break;
    }
  }

  // Each piece comes with the blank before it; the text itself starts with its first word,
  // so that a label before it ("itr ") is followed by one blank only.
  CString Joined(const CString& verbText) const {
    CString text = reflexiveLast ? dative + accusative + genitive + other + reflexive + verbText
                                 : reflexive + dative + accusative + genitive + other + verbText;
    return text.TrimLeft();
  }
};

bool HasPreposition(const CComplementSlot* slot) {
  if (slot == nullptr || !slot->m_pValues) return false;
  CString preposition, caseName;
  slot->m_pValues->FindPreposition(preposition, caseName);
  return !preposition.IsEmpty();
}

// "pc('<preposition>',<case>)" of the n-th role-16 slot's values; empty texts when it has none.
CString PrepositionalNotation(CWord* word, int n) {
  CString preposition, caseName;
  const CComplementSlot* slot = word != nullptr ? word->FindSlot(16, n) : nullptr;
  if (slot != nullptr && slot->m_pValues) slot->m_pValues->FindPreposition(preposition, caseName);
  CString notation;
  notation.Format("pc('%s',%s)", preposition.GetString(), caseName.GetString());
  return notation;
}

}  // namespace

CString CEditGermanVerb::ExampleVerbText(int segmentFlags) {
  const CVerb* verb = Verb();
  CString verbText = " ";
  if (verb != nullptr)
    verbText += germanverb::Joined(verb->m_SepPrefixes, "") +
                germanverb::Joined(verb->m_Prefixes, "") + Infinitive(verb->m_BaseForm);
  CString segments;
  GetSegmentText(segmentFlags, segments);
  if (!segments.IsEmpty()) verbText = " " + segments + verbText;
  if (HasLassen()) verbText += " lassen";
  return verbText;
}

CString& CEditGermanVerb::GetSyntaxText(CString& out) {
  out = "";
  VerbExample example;
  const auto add = [&example](CComplementSlot* slot) {
    if (slot->m_Code == 1) return;
    CString text;
    slot->GetDisplayText(text);
    if (text.IsEmpty()) return;
    example.Add(slot->m_Code, text,
                slot->m_Code == germanverb::kReflexiveRole && HasPreposition(slot));
    example.used = true;
  };
  bool reflexiveVisited = false;
  germanslots::ForEachShownSlot(m_pWord, germanslots::SkipFrom::FirstLinked,
                                [&](CComplementSlot* slot) {
                                  if (slot->m_Code == germanverb::kReflexiveRole)
                                    reflexiveVisited = true;
                                  add(slot);
                                });
  // A new translation's own marked "sich" stands behind the slots linked to the source
  // until the store files it ahead of them, as a load reads it: shown as the load shows it.
  if (CComplementSlot* own =
          m_pWord != nullptr ? m_pWord->FindSlot(germanverb::kReflexiveRole, 1) : nullptr;
      !reflexiveVisited && own != nullptr && own->m_OneFlag != 0 && own->m_pLink == nullptr)
    add(own);
  if (!example.used) return out;
  return out = example.Joined(ExampleVerbText(0x4006));
}

CString& CEditGermanVerb::GetTransferSyntaxText(CWord* target, CString& out) {
  out = "";
  if (target == nullptr) return out;
  VerbExample example;
  for (int i = 0; i < target->GetSlotCount(); ++i) {
    CComplementSlot* slot = target->GetSlot(i);
    if (slot == nullptr || slot->m_pLink == nullptr || slot->m_pLink->m_Code == 1) continue;
    CString text;
    int oneFlag = 0;
    int literal = 0;
    slot->GetLinkedFillerText(text, oneFlag, literal);
    if (text.IsEmpty()) continue;
    const bool counts = germanslots::LinkedSlotCounts(slot, false);
    // A slot that does not count still shows when the filler text carries a mark.
    if (!counts && oneFlag == 0 && literal == 0) continue;
    const int role = slot->m_pLink->m_Code;
    example.Add(role, text, role == germanverb::kReflexiveRole && HasPreposition(slot));
    if (counts) example.used = true;
  }
  if (!example.used) return out;
  return out = example.Joined(ExampleVerbText(6));
}

int CEditGermanVerb::DefaultTargetComplement(int sourceCode, int rolesUsed, CString& notation) {
  if (m_pWord == nullptr) return -1;
  const int own = m_pWord->GetSlotMask();
  const int reflexive = GetReflexive();
  const auto present = [own](int bit) { return (own & bit) != 0; };
  const auto free = [rolesUsed](int bit) { return (rolesUsed & bit) == 0; };
  const auto answer = [&notation](int role, const CString& text) {
    notation = text;
    return role;
  };
  const bool accusativeOpen = reflexive != 1;
  const bool dativeOpen = reflexive != 2;

  if (sourceCode == 1) return answer(1, "nom");
  // A dative "sich" of the source is a reflexive like the accusative one.
  if (sourceCode == germanverb::kReflexiveRole || sourceCode == kDativeReflexiveCode)
    return reflexive != 0 ? answer(555, "e") : answer(104, "del");

  if (sourceCode == 2) {
    if (present(2) && free(2) && accusativeOpen) return answer(2, "acc");
    if (present(4) && free(4) && dativeOpen) return answer(4, "dat");
    if (present(0x10) && free(0x10)) return answer(16, PrepositionalNotation(m_pWord, 1));
    if (present(0x20) && free(0x20)) return answer(32, PrepositionalNotation(m_pWord, 2));
    if (present(8) && free(8)) return answer(8, "gen");
    // These two rules do not ask whether the role is free: a direct object takes the
    // accusative (or dative) place of a verb that has none even when it is taken already.
    if (!present(2) && accusativeOpen) return answer(2, "acc");
    if (!present(4) && dativeOpen) return answer(4, "dat");
    if (!present(0x10) && free(0x10)) return answer(16, "pc('von',dat)");
    if (!present(0x20) && free(0x20)) return answer(32, "pc('von',dat)");
    if (!present(8) && free(8)) return answer(8, "gen");
    return -1;
  }
  if (sourceCode == 4) {
    if (present(4) && free(4) && dativeOpen) return answer(4, "dat");
    if (present(2) && free(2) && accusativeOpen) return answer(2, "acc");
    if (present(0x10) && free(0x10)) return answer(16, PrepositionalNotation(m_pWord, 1));
    if (present(0x20) && free(0x20)) return answer(32, PrepositionalNotation(m_pWord, 2));
    if (present(8) && free(8)) return answer(8, "gen");
    if (!present(4) && free(4) && dativeOpen) return answer(4, "dat");
    if (!present(2) && free(2) && accusativeOpen) return answer(2, "acc");
    if (!present(0x10) && free(0x10)) return answer(16, "pc('von',dat)");
    if (!present(0x20) && free(0x20)) return answer(32, "pc('von',dat)");
    if (!present(8) && free(8)) return answer(8, "gen");
    return -1;
  }
  if (sourceCode == 16 || sourceCode == 32) {
    if (present(0x10) && free(0x10)) return answer(16, PrepositionalNotation(m_pWord, 1));
    if (present(0x20) && free(0x20)) return answer(32, PrepositionalNotation(m_pWord, 2));
    if (present(2) && free(2) && accusativeOpen) return answer(2, "acc");
    if (present(4) && free(4) && dativeOpen) return answer(4, "dat");
    if (present(8) && free(8)) return answer(8, "gen");
    if (!present(0x10) && free(0x10)) return answer(16, "x");
    if (!present(0x20) && free(0x20)) return answer(32, "x");
    if (!present(2) && free(2) && accusativeOpen) return answer(2, "acc");
    if (!present(4) && free(4) && dativeOpen) return answer(4, "dat");
    if (!present(8) && free(8)) return answer(8, "gen");
    return -1;
  }
  return -1;
}

void CEditGermanVerb::AddPlaceholderComplement(CString caseKeyword, CString preposition,
                                               int /*isTarget*/) {
  if (m_pWord == nullptr) return;
  if (!preposition.IsEmpty()) {
    m_pWord->AddSlot(16, 0, "", "", preposition, caseKeyword, -1);
  } else if (caseKeyword == "acc") {
    m_pWord->AddSlot(2, 0, "", "", "", "", -1);
    if (GetReflexive() == 1) {
      m_pWord->DeleteSlot(germanverb::kReflexiveRole, 1);
      if (m_pWord->FindSlot(4, 1) == nullptr)
        m_pWord->AddSlot(germanverb::kReflexiveRole, 0, "", "d", "", "", -1);
    }
  } else if (caseKeyword == "dat") {
    m_pWord->AddSlot(4, 0, "", "", "", "", -1);
    if (GetReflexive() == 2) {
      m_pWord->DeleteSlot(germanverb::kReflexiveRole, 1);
      if (m_pWord->FindSlot(2, 1) == nullptr)
        m_pWord->AddSlot(germanverb::kReflexiveRole, 0, "", "a", "", "", -1);
    }
  } else if (caseKeyword == "gen") {
    m_pWord->AddSlot(8, 0, "", "", "", "", -1);
  }
}

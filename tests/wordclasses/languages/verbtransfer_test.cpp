// A translation's structure as a loaded record builds it: the syntax parts and conditions
// of the record aligned with the source verb's frame, and the target slots derived from
// the source slots, each linked to its source slot, its syntax part and its condition.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "familywords.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/drivers.h"

namespace {

using familytest::Make;

int IndexIn(const CCollection& items, const CObject* item) {
  for (int i = 0; i < items.GetSize(); ++i)
    if (items.GetAt(i) == item) return i;
  return -1;
}

// "role notation <source slot/syntax part/describer>" per slot, e.g. "2 obj(n) <1/0/->".
std::vector<std::string> Slots(CWord& target) {
  std::vector<std::string> out;
  for (int i = 0; i < target.GetSlotCount(); ++i) {
    CComplementSlot* slot = target.GetSlot(i);
    CString notation;
    slot->GetNotation(notation);
    const auto index = [](int n) { return n < 0 ? std::string("-") : std::to_string(n); };
    out.push_back(std::to_string(slot->m_Code) + " " + notation.GetString() + " <" +
                  index(IndexIn(target.m_pOwner->m_Slots, slot->m_pLink)) + "/" +
                  index(IndexIn(target.m_SyntaxParts, slot->m_pOriginPart)) + "/" +
                  index(IndexIn(target.m_Describers, slot->m_pDescriber)) + ">");
  }
  return out;
}

// "text code ->slot" per syntax part, e.g. "dat 102 ->1".
std::vector<std::string> Parts(CWord& target) {
  std::vector<std::string> out;
  for (int i = 0; i < target.GetSyntaxPartCount(); ++i) {
    CSyntaxPart* part = target.GetSyntaxPart(i);
    const int slot = IndexIn(target.m_Slots, part->m_pLink);
    out.push_back(std::string(part->m_Text.GetString()) + " " + std::to_string(part->m_Code) +
                  (slot < 0 ? std::string() : " ->" + std::to_string(slot)));
  }
  return out;
}

// "code ->source slot" per condition describer.
std::vector<std::string> Describers(CWord& target) {
  std::vector<std::string> out;
  for (int i = 0; i < target.GetDescriberCount(); ++i) {
    CConditionDescriber* d = target.GetDescriber(i);
    const int slot = IndexIn(target.m_pOwner->m_Slots, d->GetOwnerSlot());
    out.push_back(std::to_string(d->m_Code) + (slot < 0 ? "" : " ->" + std::to_string(slot)));
  }
  return out;
}

struct VerbTransfer {
  const char* source;  // class and frame of the source verb
  const char* frame;
  const char* target;  // class of the translation and its record's fields
  const char* syntaxParts;
  const char* features;
  const char* conditions;
  std::vector<std::string> slots, parts, describers;
  const char* partsText;  // the syntax parts as the record is written again
};

TEST(VerbTransferStructure, BuiltFromTheRecordAndTheSourceFrame) {
  const VerbTransfer cases[] = {
      // Every slot with its syntax part, in order.
      {"CGermanVerb",
       "[subj(n),obj(n)|iobj(n)]",
       "CEnglishVerb",
       "[nom,acc|dat]",
       "",
       "",
       {"1 subj(n) <0/0/->", "2 obj(n) <1/1/->", "4 iobj(n) <2/2/->"},
       {"nom 100 ->0", "acc 101 ->1", "dat 102 ->2"},
       {},
       "[nom,acc|dat]"},
      // A shorter list belongs to the last slots; the first slot keeps no part.
      {"CGermanVerb",
       "[subj(n),obj(n)|iobj(n)]",
       "CEnglishVerb",
       "[acc|dat]",
       "",
       "",
       {"1 subj(n) <0/-/->", "2 obj(n) <1/0/->", "4 iobj(n) <2/1/->"},
       {"acc 101 ->1", "dat 102 ->2"},
       {},
       "[acc|dat]"},
      // A prepositional slot: the part names the target's preposition.
      {"CGermanVerb",
       "[subj(n)|comp(p(['mit'|dat]))]",
       "CEnglishVerb",
       "[nom|pc('with')]",
       "",
       "",
       {"1 subj(n) <0/0/->", "16 comp(p('with')) <1/1/->"},
       {"nom 100 ->0", "pc('with') 124 ->1"},
       {},
       "[nom|pc('with')]"},
      // A plain copy (x) takes the source's preposition over into English.
      {"CGermanVerb",
       "[subj(n)|comp(p(['mit'|dat]))]",
       "CEnglishVerb",
       "[nom|x]",
       "",
       "",
       {"1 subj(n) <0/0/->", "16 comp(p('with')) <1/1/->"},
       {"nom 100 ->0", "x 105 ->1"},
       {},
       "[nom|pc('with')]"},
      // Two values of one slot, each with a type of its own.
      {"CGermanVerb",
       "[subj(n)|comp(p(['an'|acc]) '|' dassc)]",
       "CEnglishVerb",
       "[nom|pc('of') '|' thatc]",
       "",
       "",
       {"1 subj(n) <0/0/->", "16 comp(p('of')) <1/1/->"},
       {"nom 100 ->0", "(pc('of') '|' thatc) 999 ->1"},
       {},
       "[nom|pc('of') '|' thatc]"},
      // The German reflexive has no English slot: an empty one stands in its place.
      {"CGermanVerb",
       "[subj(n),rflx(d)|obj(n)]",
       "CEnglishVerb",
       "[nom,x|acc]",
       "",
       "",
       {"1 subj(n) <0/0/->", "-1  <1/1/->", "2 obj(n) <2/2/->"},
       {"nom 100 ->0", "x 105", "acc 101 ->2"},
       {},
       "[nom,x|acc]"},
      // French keeps the reflexive.
      {"CGermanVerb",
       "[subj(n)|rflx(d)]",
       "CFrenchVerb",
       "[nom|x]",
       "",
       "",
       {"1 subj(n) <0/0/->", "1024 rflx(n) <1/1/->"},
       {"nom 100 ->0", "x 105 ->1"},
       {},
       "[nom|n]"},
      // Without a list in the record the features' ts( term gives the parts.
      {"CGermanVerb",
       "[subj(n)|obj(n)]",
       "CEnglishVerb",
       "",
       "xf ts([nom|dat])",
       "",
       {"1 subj(n) <0/0/->", "4 iobj(n) <1/1/->"},
       {"nom 100 ->0", "dat 102 ->1"},
       {},
       "[nom|dat]"},
      // Conditions: e leaves the slot out, del gives an empty slot.
      {"CGermanVerb",
       "[subj(n),obj(n)|iobj(n)]",
       "CEnglishVerb",
       "[nom,acc|dat]",
       "",
       "[x,e|del]",
       {"1 subj(n) <0/0/0>", "-1  <2/2/2>"},
       {"nom 100 ->0", "acc 101", "dat 102"},
       {"4 ->0", "2 ->1", "6 ->2"},
       "[nom,acc|dat]"},
      // Parts that delete (del) or leave empty (e).
      {"CGermanVerb",
       "[subj(n),obj(n)|iobj(n)]",
       "CEnglishVerb",
       "[nom,del|e]",
       "",
       "",
       {"1 subj(n) <0/0/->", "-1  <1/1/->"},
       {"nom 100 ->0", "del 104", "e 555"},
       {},
       "[nom,del|e]"},
      // English to German: the English preposition maps to its German row.
      {"CEnglishVerb",
       "[subj(n)|comp(p('with'))]",
       "CGermanVerb",
       "[nom|x]",
       "",
       "",
       {"1 subj(n) <0/0/->", "16 comp(p(['mit'|dat])) <1/1/->"},
       {"nom 100 ->0", "x 105 ->1"},
       {},
       "[nom|pc(['mit'|dat])]"},
      // Objects swapped between the cases.
      {"CEnglishVerb",
       "[subj(n),obj(n)|iobj(n)]",
       "CGermanVerb",
       "[nom,dat|acc]",
       "",
       "",
       {"1 subj(n) <0/0/->", "4 iobj(n) <1/1/->", "2 obj(n) <2/2/->"},
       {"nom 100 ->0", "dat 102 ->1", "acc 101 ->2"},
       {},
       "[nom,dat|acc]"},
  };
  for (const VerbTransfer& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + " " + c.syntaxParts + " " + c.features + " " +
                 c.conditions);
    auto source = Make(c.source);
    source->ParseFrame(c.frame);
    auto target = Make(c.target);
    target->m_pOwner = source.get();
    transpart record{};
    InitTransferPart(record);
    CopyField(record.syntaxParts, c.syntaxParts);
    CopyField(record.features, c.features);
    CopyField(record.conditions, c.conditions);
    worddrivers::ReadTransferStructure(*target, record);
    EXPECT_EQ(Slots(*target), c.slots);
    EXPECT_EQ(Parts(*target), c.parts);
    EXPECT_EQ(Describers(*target), c.describers);
    CString text;
    EXPECT_EQ(target->GetSyntaxPartsText(text), c.partsText);
  }
}

}  // namespace

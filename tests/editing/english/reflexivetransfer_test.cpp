// An English translation of a German reflexive verb, built, stored and loaded through the
// entry model: English has no "sich", so the translation's item for it is a deleted one,
// and every other item keeps standing for its own source item, whatever the case of the
// "sich".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicon/complements/syntaxpart.h"
#include "tests/editing/entry_builder.h"

namespace {

using entrybuilder::Complement;
using entrybuilder::kGermanEnglish;
using entrybuilder::SourceWord;
using entrybuilder::TargetWord;

constexpr int kVerb = 3;

// Each source item as "code:notation", the notation being the translation's item for it
// ("-" for none), and the count of the translation's items.
std::string ItemsBySourceSlot(CWord& source, CWord& target) {
  int codes[10] = {};
  const int count = source.GetSlotCodes(codes);
  std::string text;
  for (int i = 0; i < count; ++i) {
    CString notation = "-";
    if (CSyntaxPart* part = target.GetSyntaxPart(target.GetLinkedSyntaxPartIndex(i)))
      part->GetValuesText(notation);
    text += std::to_string(codes[i]) + ":" + notation.GetString() + " ";
  }
  return text + "(" + std::to_string(target.GetSyntaxPartCount()) + ")";
}

struct ReflexiveCase {
  const char* headword;
  const char* translation;
  std::vector<Complement> complements;  // after the verb's own subject and object
  const char* items;
};

class ReflexiveTransfer : public entrybuilder::EntryBuilderTest {};

TEST_F(ReflexiveTransfer, TheSichIsDeletedAndTheOtherItemsKeepTheirSlots) {
  const ReflexiveCase cases[] = {
      // "sich etwas vorstellen" = "imagine": a dative "sich" after the object.
      {"vorstellen", "imagine", {{.role = 1024, .type = "d"}}, "1:nom 2:acc 2048:del (3)"},
      // A dative "sich" with an item after it.
      {"leihen",
       "borrow",
       {{.role = 1024, .type = "d"}, {.role = 4}},
       "1:nom 2:acc 2048:del 4:dat (4)"},
      // An accusative "sich" was deleted all along.
      {"gewoehnen",
       "get used",
       {{.role = 1024, .type = "a"}, {.role = 4}},
       "1:nom 2:acc 1024:del 4:dat (4)"},
  };
  for (const ReflexiveCase& c : cases) {
    SCOPED_TRACE(c.headword);
    auto entry = Build(kGermanEnglish, c.headword,
                       {{.dictionary = 0,
                         .pos = kVerb,
                         .complements = c.complements,
                         .translations = {{.text = c.translation}}}});
    ASSERT_EQ(entry->m_Senses.GetSize(), 1);
    EXPECT_EQ(ItemsBySourceSlot(SourceWord(*entry, 0), TargetWord(*entry, 0, 0)), c.items);
  }
}

}  // namespace

#include "apps/parlora/maker/translationitems.h"

#include <string>

#include "lexicon/complements/syntaxpart.h"
#include "lexicon/words/word.h"
#include "platform/classlib/cstring.h"

namespace demo {
namespace {

// Role codes of the source's complement items, as the German verb reports them.
constexpr int kObject = 2;
constexpr int kDativeObject = 4;
constexpr int kPrepositionalObject = 16;
constexpr int kReflexive = 1024;
constexpr int kDativeReflexive = 2048;  // a dative "sich"

}  // namespace

bool DropReflexiveItem(CWord& source, CWord& target) {
  int codes[10] = {};
  const int count = source.GetSlotCodes(codes);
  const int parts = target.GetSyntaxPartCount();
  if (count <= 0 || count > 10 || parts == count) return true;
  std::string notations[10];
  char* texts[10] = {};
  int next = 0;
  for (int k = 0; k < count; ++k) {
    if (codes[k] == kReflexive || codes[k] == kDativeReflexive) {
      notations[k] = "del";
    } else {
      CString values;
      if (CSyntaxPart* part = target.GetSyntaxPart(next++)) part->GetValuesText(values);
      notations[k] = values.str();
    }
    texts[k] = notations[k].data();
  }
  return next == parts && target.SetComplementFrame(texts, count) == 0;
}

bool SetTargetPreposition(CWord& source, CWord& target, const DemoSense& sense,
                          const std::string& preposition) {
  const int role = !sense.preposition.empty() ? kPrepositionalObject
                   : sense.dativeObject       ? kDativeObject
                                              : kObject;
  int codes[10] = {};
  const int count = source.GetSlotCodes(codes);
  if (count <= 0 || count > 10 || target.GetSyntaxPartCount() != count) return false;
  std::string notations[10];
  char* texts[10] = {};
  for (int k = 0; k < count; ++k) {
    CString values;
    if (CSyntaxPart* part = target.GetSyntaxPart(k)) part->GetValuesText(values);
    notations[k] = codes[k] == role ? "pc('" + preposition + "')" : values.str();
    texts[k] = notations[k].data();
  }
  return target.SetComplementFrame(texts, count) == 0;
}

}  // namespace demo

/*
 * Rewrites one item of an English translation's complement frame as a prepositional object and
 * hands the other items back as they read.
 */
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

}  // namespace

bool SetTargetPreposition(CWord& source, CWord& target, const DemoSense& sense,
                          const std::string& preposition) {
  const int role = !sense.preposition.empty() ? kPrepositionalObject
                   : sense.dativeObject       ? kDativeObject
                                              : kObject;
  int codes[10] = {};
  const int count = source.GetSlotCodes(codes);
  // Items and slots are paired by index, so with differing counts the preposition could land on
  // the wrong item; more than 10 would overrun the arrays.
  if (count <= 0 || count > 10 || target.GetSyntaxPartCount() != count) return false;
  std::string notations[10];
  char* texts[10] = {};
  for (int k = 0; k < count; ++k) {
    CString values;
    if (CSyntaxPart* part = target.GetSyntaxPart(k)) part->GetValuesText(values);
    notations[k] = codes[k] == role ? "pc('" + preposition + "')" : values.str();
    // The pointer leads into notations, whose strings must stay unmoved until SetComplementFrame
    // has returned.
    texts[k] = notations[k].data();
  }
  return target.SetComplementFrame(texts, count) == 0;
}

}  // namespace demo

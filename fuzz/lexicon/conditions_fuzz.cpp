// Feeds texts to the transfer-condition compiler and the condition describer. The first
// byte picks the target's part of speech and the languages; the rest is split at line
// breaks into conditions, syntax parts, features, source frame and target text of one
// translation. Each condition text is also compiled alone and described: parsed into
// markup and rendered, with and without an owner slot, which must come back unchanged.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lexicon/complements/testlanguage.h"
#include "lexicon/conditions/conditionexpr.h"
#include "lexicon/conditions/describer.h"
#include "lexicon/conditions/termlists.h"
#include "lexicon/conditions/transfercompiler.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/word.h"
#include "platform/classlib/resmodule.h"
#include "resources/wordforge_resources.h"

namespace {

class GermanDescriber : public CConditionDescriber {
 public:
  int GetLanguage() override { return 0; }
};

void Describe(const std::string& condition, CComplementSlot* slot) {
  GermanDescriber d;
  d.Attach(slot, condition.c_str());
  CWord word;
  CString out;
  int filler = 0;
  for (const int uiBase : {0, 10000, 40000}) {
    d.Render(&word, d.m_Text, CString(), out, uiBase, &filler);
    d.RenderWithRemarks(&word, out, uiBase);
  }
  d.GetSemanticText(out, 0);
  d.GetSemanticText(out, 1);
  int filled = 0;
  int literal = 0;
  d.GetLinkedText(out, d.m_Text, &filled, &literal, 0);
  d.GetLinkedText(out, d.m_Text, &filled, &literal, 1);
  CString sense(condition);
  CConditionDescriber::ReduceSenseList(sense);
  CConditionDescriber::IsVariableName(CString(condition));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    AfxSetResourceHandle(RegisterResourceModule(WordforgeResources()));
    return true;
  }();
  (void)registered;
  if (size == 0 || size > 4096) return 0;
  const std::uint8_t selector = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t pos; (pos = text.find('\n', start)) != std::string::npos; start = pos + 1)
    fields.push_back(text.substr(start, pos - start));
  fields.push_back(text.substr(start));
  fields.resize(5);

  static const int kinds[] = {1, 3, 4};
  const int kind = kinds[selector % 3];
  const int source = (selector / 3) % 6;
  const int target = (selector / 18) % 6;

  transpart record{};
  InitTransferPart(record);
  CopyField(record.conditions, fields[0].c_str());
  CopyField(record.syntaxParts, fields[1].c_str());
  CopyField(record.features, fields[2].c_str());
  CopyField(record.targetText, fields[4].c_str());
  record.sourcePartNumber = selector;
  transpart before = record;
  CompileTransferConditions(&record, kind, CountFrameSlots(fields[3]), fields[3].c_str(), source,
                            target);
  // The compiler writes only the target text, the cases and the goals.
  if (std::string(record.conditions, sizeof record.conditions) !=
          std::string(before.conditions, sizeof before.conditions) ||
      record.sourcePartNumber != before.sourcePartNumber)
    std::abort();
  if (std::char_traits<char>::length(record.goals) >= sizeof record.goals) std::abort();

  for (const std::string& condition : {fields[0], text}) {
    if (condition.size() > 600) continue;
    VariableCounter variables;
    ConditionCompiler compiler(variables, source);
    std::string head;
    std::string slotPattern;
    std::string goals;
    compiler.CompileCondition(condition, fields[3], head, slotPattern, goals);

    Describe(condition, nullptr);
    testlang::Slot slot("comp1(p('an',acc) '|' n) : human");
    CString notation;
    slot.GetNotation(notation);
    const int count = slot.m_pValues ? slot.m_pValues->GetSize() : -1;
    Describe(condition, &slot);
    CString after;
    slot.GetNotation(after);
    if (after != notation || (slot.m_pValues ? slot.m_pValues->GetSize() : -1) != count)
      std::abort();
  }
  return 0;
}

#pragma once
// Word classes with the factories of the complement model's test language, so that the
// frame, syntax parts and condition describers of the word object can be exercised.

#include "lexicon/conditions/describer.h"
#include "lexicon/words/adjective.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "tests/lexicon/complements/testlanguage.h"

namespace testwords {

template <class Base>
class WithFrame : public Base {
 public:
  CComplementSlot* CreateComplementSlot() override { return new testlang::Slot; }
  CSyntaxPart* CreateSyntaxPart() override { return new testlang::Part; }
  CConditionDescriber* CreateConditionDescriber() override { return new CConditionDescriber; }
};

using Noun = WithFrame<CNoun>;
using Verb = WithFrame<CVerb>;
using Adjective = WithFrame<CAdjective>;

}  // namespace testwords

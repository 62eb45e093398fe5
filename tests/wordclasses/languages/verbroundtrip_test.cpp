/*
 * Reads a target text into a verb and writes it out again, expecting the identical string for four
 * verb classes. Each case makes a fresh word by class name, so nothing carries over. When the
 * writer declines, the "<refused>" marker takes the text's place and the comparison fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "familywords.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/verb.h"

namespace {

// Reads a target text the way a stored translation is read, then writes it again.
std::string RoundTrip(const char* cls, const char* text) {
  auto word = familytest::Make(cls);
  auto& verb = dynamic_cast<CVerb&>(*word);
  transpart in{};
  // The record starts zeroed, so stopping one byte short leaves a terminating zero even for a text
  // that fills the field.
  std::strncpy(in.targetText, text, sizeof in.targetText - 1);
  verb.FillTransfer(&in, 0);
  transpart out{};
  if (verb.FillTargetText(&out, "") != 0) return "<refused>";
  return out.targetText;
}

TEST(VerbTargetText, ReadsBackAsWritten) {
  struct Case {
    const char* cls;
    const char* text;
  };
  const Case cases[] = {
      {"CGermanVerb", "'sagen'"},
      {"CGermanVerb", "'ver'+wk('sagen')"},
      {"CGermanVerb", "'an':'sagen'"},
      {"CGermanVerb", "'ausher':'sagen'"},
      {"CGermanVerb", "'sagen' // ' x'"},
      {"CFrenchVerb", "'laver'"},
      {"CFrenchVerb", "'laver' ::: 'l''eau vite'"},
      {"CSpanishVerb", "'lavar'"},
      {"CEnglishVerb", "'say'"},
      {"CEnglishVerb", "'put' ::: 'up'"},
      {"CGermanVerb", "sich :: 'an':'sagen'"},
      {"CFrenchVerb", "se :: 'laver'"},
      {"CSpanishVerb", "se :: 'lavar'"},
      {"CEnglishVerb", "'over'+'take'"},
  };
  for (const Case& c : cases) EXPECT_EQ(RoundTrip(c.cls, c.text), c.text) << c.cls;
}

}  // namespace

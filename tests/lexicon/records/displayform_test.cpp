/*
 * Runs MakeDisplayForm on source parts and compares the displayForm it leaves in the record. The
 * form starts from the word text without its quotes and brackets, or from the key when there is no
 * word text. Language, type and inflection then decide about a capital and an ending. A second
 * test covers a form that is already there and one too long for its field.
 */
#include "lexicon/records/displayform.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  int language;
  int type;
  const char* wordText;
  const char* key;
  const char* inflection;
  const char* expected;
};

TEST(MakeDisplayForm, DerivesTheFormByLanguageAndType) {
  // For example, 'schnell' as German type 3 with "adf" gets an ending and a capital, "Schnelle",
  // while 'haus' without "adf" gets just the capital. The Spanish key "habl" with inflection "a"
  // becomes "hablar", but the same part with a word text stays "habl".
  const Case cases[] = {
      {"German adjective", 0, 3, "['schnell']", "", "adf", "Schnelle"},
      {"German noun without adf", 0, 3, "['haus']", "", "s:er", "Haus"},
      {"German verb", 0, 1, "'lauf'", "", "", "laufen"},
      {"German type 2", 0, 2, "'geh'", "", "", "gehen"},
      {"German proper noun", 0, 9, "'berlin'", "", "", "Berlin"},
      {"apost", 0, 5, "'rockapostnapostroll'", "", "", "rock'n'roll"},
      {"comma and bar", 0, 5, "['a','b'|'c']", "", "", "a b c"},
      {"near a dash", 0, 5, "'a-,b|-c'", "", "", "a-b-c"},
      {"key when no word text", 0, 5, "", "Ersatz", "", "Ersatz"},
      {"determiner list", 0, 6, "'jed'", "", "", "jede"},
      {"determiner welch", 0, 7, "'irgendwelch'", "", "", "irgendwelche"},
      {"determiner selb", 0, 7, "'dieselb'", "", "", "dieselbe"},
      {"determiner d", 0, 6, "'d'", "", "", "der/die/das"},
      {"determiner other", 0, 6, "'mein'", "", "", "mein"},
      {"short text and suffix", 0, 6, "'elb'", "", "", "elb"},
      {"Spanish ar from key", 2, 1, "", "habl", "a", "hablar"},
      {"Spanish er", 2, 1, "", "com", "e", "comer"},
      {"Spanish ir", 2, 1, "", "viv", "i", "vivir"},
      {"Spanish ir alone", 2, 1, "", "ir", "i", "ir"},
      {"Spanish with word text", 2, 1, "'habl'", "habl", "a", "habl"},
      {"English untouched", 1, 3, "'house'", "", "adf", "house"},
      {"comma first", 0, 5, ",a", "", "", " a"},
      {"comma first before a dash", 0, 5, ",-a", "", "", "-a"},
      {"bar last after a dash", 0, 5, "a-|", "", "", "a-"},
      {"determiner jenig", 0, 7, "'derjenig'", "", "", "derjenige"},
      {"determiner welch alone", 0, 6, "'welch'", "", "", "welche"},
      {"determiner stem inside a word", 0, 6, "'alles'", "", "", "alles"},
      {"German type 4 untouched", 0, 4, "'schnell'", "", "adf", "schnell"},
      {"default locale keeps a small umlaut", 0, 9, "'\xE4gypten'", "", "", "\xE4gypten"},
      {"Spanish other type", 2, 3, "", "casa", "a", "casa"},
      {"Spanish other bracket", 2, 1, "", "habl", "x", "habl"},
      {"French untouched", 4, 1, "", "parl", "a", "parl"},
  };
  for (const Case& c : cases) {
    // Each row needs a cleared record: a displayForm left by the row before would count as given
    // and be kept.
    sourcepart p;
    ClearSourcePart(p);
    p.type = static_cast<std::int16_t>(c.type);
    CopyField(p.wordText, c.wordText);
    CopyField(p.key, c.key);
    CopyField(p.inflection, c.inflection);
    EXPECT_EQ(MakeDisplayForm(&p, c.language, 0), 0);
    EXPECT_STREQ(p.displayForm, c.expected) << c.name;
  }
}

TEST(MakeDisplayForm, KeepsAGivenFormAndCutsLongOnes) {
  sourcepart p;
  ClearSourcePart(p);
  CopyField(p.wordText, "'x'");
  CopyField(p.displayForm, "given");
  MakeDisplayForm(&p, 0, 0);
  EXPECT_STREQ(p.displayForm, "given");

  // Clearing also drops "given", which would otherwise be kept and hide the result for the long
  // word.
  ClearSourcePart(p);
  p.type = 1;
  // As German type 1 the word gets "en", which makes 102 characters. The field keeps 101 of them,
  // so the "e" survives and the "n" is cut.
  const std::string longWord(100, 'w');
  CopyField(p.wordText, longWord.c_str());
  MakeDisplayForm(&p, 0, 0);  // 100 bytes + "en"
  EXPECT_EQ(std::string(p.displayForm), std::string(100, 'w') + "e");
}

}  // namespace

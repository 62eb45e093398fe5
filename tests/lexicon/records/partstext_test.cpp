#include "lexicon/records/partstext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/transfernumbers.h"

namespace {

const std::string F(1, '\x01');  // field separator
const std::string R(1, '\x02');  // record separator

struct FreeDeleter {
  void operator()(sourcepart* p) const { std::free(p); }
};
using PartArray = std::unique_ptr<sourcepart, FreeDeleter>;

struct SourceRead {
  PartArray parts;
  int capacity = 0;
  int count = 0;
  bool incomplete = false;
};

SourceRead ReadSource(const std::string& text, int convert = 0) {
  SourceRead r;
  r.parts.reset(
      ReadSourceParts(nullptr, r.capacity, r.count, text.c_str(), convert, &r.incomplete));
  return r;
}

std::string Join(const std::vector<std::string>& fields, const std::string& sep) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? sep : "") + fields[i];
  return out;
}

std::string SourceRecordText(int number, const std::string& word, int type = 3,
                             const std::string& features = "") {
  return Join({std::to_string(number), word, std::to_string(type), "ref", features, "infl", "frame",
               "adj", "sg", "1", "display"},
              F);
}

sourcepart MakeSourcePart(int number, const char* key) {
  sourcepart p;
  ClearSourcePart(p);
  p.number = number;
  CopyField(p.key, key);
  CopyField(p.wordText, "'Haus'");
  CopyField(p.displayForm, "Haus");
  p.type = -3;
  CopyField(p.reference, "main");
  CopyField(p.features, "bau,human");
  CopyField(p.inflection, "s:e:er");
  CopyField(p.frame, "[subj]");
  CopyField(p.adjective, "adf");
  CopyField(p.kind, "sgpl");
  p.segmentCount = 1;
  return p;
}

void ExpectSameSourceFields(const sourcepart& a, const sourcepart& b) {
  EXPECT_EQ(a.number, b.number);
  EXPECT_STREQ(a.wordText, b.wordText);
  EXPECT_STREQ(a.displayForm, b.displayForm);
  EXPECT_EQ(a.type, b.type);
  EXPECT_STREQ(a.reference, b.reference);
  EXPECT_STREQ(a.features, b.features);
  EXPECT_STREQ(a.inflection, b.inflection);
  EXPECT_STREQ(a.frame, b.frame);
  EXPECT_STREQ(a.adjective, b.adjective);
  EXPECT_STREQ(a.kind, b.kind);
  EXPECT_EQ(a.segmentCount, b.segmentCount);
}

// The engine hands texts back without the key the writer puts in front.
std::string WithoutKey(const std::string& written) {
  return written.substr(written.find('\t') + 1);
}

TEST(ReadSourceParts, ReadsFieldsByPositionWithEitherSeparator) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"0x01 and 0x02", SourceRecordText(12, "'Haus'")},
      {"TAB for 0x01",
       Join({"12", "'Haus'", "3", "ref", "", "infl", "frame", "adj", "sg", "1", "display"}, "\t")},
      {"line feed ends", SourceRecordText(12, "'Haus'") + "\n" + R + SourceRecordText(13, "x")},
  };
  for (const Case& c : cases) {
    SourceRead r = ReadSource(c.text);
    ASSERT_NE(r.parts, nullptr) << c.name;
    ASSERT_EQ(r.count, 1) << c.name;
    const sourcepart& p = r.parts.get()[0];
    EXPECT_EQ(p.number, 12) << c.name;
    EXPECT_STREQ(p.wordText, "'Haus'") << c.name;
    EXPECT_EQ(p.type, 3) << c.name;
    EXPECT_STREQ(p.reference, "ref") << c.name;
    EXPECT_STREQ(p.inflection, "infl") << c.name;
    EXPECT_STREQ(p.frame, "frame") << c.name;
    EXPECT_STREQ(p.adjective, "adj") << c.name;
    EXPECT_STREQ(p.kind, "sg") << c.name;
    EXPECT_EQ(p.segmentCount, 1) << c.name;
    EXPECT_STREQ(p.displayForm, "display") << c.name;
    EXPECT_STREQ(p.key, "") << c.name;  // set afterwards by SetWordAndLex
    EXPECT_EQ(p.dictionary, 0) << c.name;
  }
}

TEST(ReadSourceParts, SixteenBitFieldsSaturate) {
  struct Case {
    const char* type;
    const char* segments;
    int expectedType;
    int expectedSegments;
  };
  const Case cases[] = {
      {"70000", "-70000", 32767, -32768},
      {"32767", "-32768", 32767, -32768},
      {"99999999999", "12", 32767, 12},
  };
  for (const Case& c : cases) {
    const std::string text = Join({"1", "w", c.type, "", "", "", "", "", "", c.segments, ""}, F);
    SourceRead r = ReadSource(text);
    ASSERT_EQ(r.count, 1) << c.type;
    EXPECT_EQ(r.parts.get()[0].type, c.expectedType) << c.type;
    EXPECT_EQ(r.parts.get()[0].segmentCount, c.expectedSegments) << c.type;
  }
  // Read as the limit; a record so spelt is none a writer stores.
  transpart t[2];
  int count = 0;
  ASSERT_EQ(
      ReadTransferParts(t, count, ("x" + std::string(9, '\x01') + "5" + F + "70000").c_str(), 0),
      kPartsDamagedRecord);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(t[0].sequence, 32767);
}

TEST(ReadSourceParts, MissingAndEmptyFieldsStayEmpty) {
  SourceRead r = ReadSource("7" + F + F + "x" + R + R + "8");
  ASSERT_EQ(r.count, 3);
  const sourcepart* p = r.parts.get();
  EXPECT_EQ(p[0].number, 7);
  EXPECT_STREQ(p[0].wordText, "");
  EXPECT_EQ(p[0].type, 0);  // "x" has no digit
  EXPECT_STREQ(p[0].displayForm, "");
  EXPECT_EQ(p[1].number, 0);  // an empty record between two separators
  EXPECT_EQ(p[2].number, 8);

  EXPECT_EQ(ReadSource("").count, 0);
  EXPECT_EQ(ReadSource("\n12").count, 0);
  EXPECT_EQ(ReadSource(SourceRecordText(1, "a") + R).count, 1);  // trailing separator
}

TEST(ReadSourceParts, CutsOverlongFieldsToTheirWidth) {
  const std::string huge(5000, 'w');
  SourceRead r =
      ReadSource(Join({"1", huge, "3", huge, huge, huge, huge, huge, huge, "2", huge}, F));
  ASSERT_EQ(r.count, 1);
  const sourcepart& p = r.parts.get()[0];
  EXPECT_EQ(std::strlen(p.wordText), sizeof p.wordText - 1);
  EXPECT_EQ(std::strlen(p.reference), sizeof p.reference - 1);
  EXPECT_EQ(std::strlen(p.features), sizeof p.features - 1);
  EXPECT_EQ(std::strlen(p.inflection), sizeof p.inflection - 1);
  EXPECT_EQ(std::strlen(p.frame), sizeof p.frame - 1);
  EXPECT_EQ(std::strlen(p.adjective), sizeof p.adjective - 1);
  EXPECT_EQ(std::strlen(p.kind), sizeof p.kind - 1);
  EXPECT_EQ(std::strlen(p.displayForm), sizeof p.displayForm - 1);
  EXPECT_EQ(p.segmentCount, 2);  // the field after the long ones is still in place
}

// What no writer stores marks the text damaged, so that no caller writes the cut or
// renumbered record back; the records are read all the same.
TEST(ReadSourceParts, MarksRecordsNoWriterStoresAsDamaged) {
  const std::string wide(sizeof(sourcepart::features), 'f');
  const struct {
    const char* name;
    std::string text;
    bool damaged;
  } cases[] = {
      {"whole records", SourceRecordText(7, "a") + R + SourceRecordText(8, "b") + R, false},
      {"a field one byte within its width", SourceRecordText(7, "a", 3, wide.substr(1)), false},
      {"a field as wide as its record field", SourceRecordText(7, "a", 3, wide), true},
      {"an empty record between two", SourceRecordText(7, "a") + R + R + SourceRecordText(8, "b"),
       true},
      {"a number that is no number", "\xFF\xFF\xFF\xFF\x7F", true},
      {"a control byte in a field",
       SourceRecordText(7,
                        "a\x03"
                        "b"),
       true},
      {"DEL in a field", SourceRecordText(7, "a\x7F"), true},
      {"a field separator inside a quoted word (a twelfth field)",
       SourceRecordText(7, "'ha\x01us'"), true},
      {"a record separator inside a quoted word", SourceRecordText(7, "'ha\x02us'"), true},
      {"a record separator inside the number", SourceRecordText(7, "a") + R + "1" + R + "2", true},
      {"a record of ten fields", Join({"7", "a", "3", "", "", "", "", "", "", "1"}, F), true},
      // Number fields spelt as no writer spells them: read as the same number, they would be
      // written back as another text.
      {"numbers as written", Join({"-7", "a", "-3", "", "", "", "", "", "", "0", "a"}, F), false},
      {"a part number with a plus sign",
       Join({"+7", "a", "3", "", "", "", "", "", "", "1", "a"}, F), true},
      {"a part number with a leading zero",
       Join({"07", "a", "3", "", "", "", "", "", "", "1", "a"}, F), true},
      {"a part number after a blank", Join({" 7", "a", "3", "", "", "", "", "", "", "1", "a"}, F),
       true},
      {"a part number before a blank", Join({"7 ", "a", "3", "", "", "", "", "", "", "1", "a"}, F),
       true},
      {"a part number of minus zero", Join({"-0", "a", "3", "", "", "", "", "", "", "1", "a"}, F),
       true},
      {"a part number beyond the int range",
       Join({"2147483648", "a", "3", "", "", "", "", "", "", "1", "a"}, F), true},
      {"a part type that is no number", Join({"7", "a", "D3", "", "", "", "", "", "", "1", "a"}, F),
       true},
      {"an empty part type", Join({"7", "a", "", "", "", "", "", "", "", "1", "a"}, F), true},
      {"a part type with a leading zero",
       Join({"7", "a", "03", "", "", "", "", "", "", "1", "a"}, F), true},
      {"a part type beyond 16 bits", Join({"7", "a", "32768", "", "", "", "", "", "", "1", "a"}, F),
       true},
      {"a segment count with a plus sign",
       Join({"7", "a", "3", "", "", "", "", "", "", "+1", "a"}, F), true},
      {"a segment count with a letter behind it",
       Join({"7", "a", "3", "", "", "", "", "", "", "1x", "a"}, F), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SourceRead r;
    bool damaged = !c.damaged;
    r.parts.reset(
        ReadSourceParts(nullptr, r.capacity, r.count, c.text.c_str(), 0, nullptr, &damaged));
    ASSERT_NE(r.parts, nullptr);
    EXPECT_EQ(damaged, c.damaged);
  }
}

TEST(ReadSourceParts, DropsAvoidedPartsAndReusesTheirSlot) {
  SourceRead r = ReadSource(SourceRecordText(1, "a") + R + SourceRecordText(2, "b", 3, "x,avoid") +
                            R + SourceRecordText(3, "c"));
  ASSERT_EQ(r.count, 2);
  EXPECT_EQ(r.parts.get()[0].number, 1);
  EXPECT_EQ(r.parts.get()[1].number, 3);
}

TEST(ReadSourceParts, ATwelfthFieldEndsTheReadingAfterTheRecord) {
  SourceRead r = ReadSource(SourceRecordText(1, "a") + F + "extra" + F + "more" + R +
                            SourceRecordText(2, "b"));
  ASSERT_EQ(r.count, 1);
  EXPECT_STREQ(r.parts.get()[0].displayForm, "display");
}

TEST(ReadSourceParts, GrowsByBlocksOf128) {
  std::string text;
  for (int i = 1; i <= 300; ++i) text += (i > 1 ? R : "") + SourceRecordText(i, "w");
  SourceRead r = ReadSource(text);
  ASSERT_EQ(r.count, 300);
  EXPECT_EQ(r.capacity, 384);
  EXPECT_FALSE(r.incomplete);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(r.parts.get()[i].number, i + 1);
}

TEST(ReadSourceParts, UsesTheCallersArrayWhenItHasRoom) {
  int capacity = 128;
  int count = 99;
  auto* given = static_cast<sourcepart*>(std::malloc(sizeof(sourcepart) * capacity));
  PartArray parts(ReadSourceParts(given, capacity, count, SourceRecordText(5, "x").c_str(), 0));
  EXPECT_EQ(parts.get(), given);
  EXPECT_EQ(count, 1);
}

// A reallocator that fails after a number of successful calls.
int gAllowedAllocations = 0;
void* FailingRealloc(void* block, std::size_t size) {
  if (gAllowedAllocations-- <= 0) return nullptr;
  return std::realloc(block, size);
}

TEST(ReadSourceParts, KeepsRecordsReadSoFarWhenGrowingFails) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += (i > 1 ? R : "") + SourceRecordText(i, "w");
  gAllowedAllocations = 1;  // the first array, then no growth
  int capacity = 0;
  int count = 0;
  bool incomplete = false;
  PartArray parts(partstext_detail::ReadSourceParts(nullptr, capacity, count, text.c_str(), 0,
                                                    &incomplete, &FailingRealloc));
  ASSERT_NE(parts, nullptr);
  EXPECT_TRUE(incomplete);
  EXPECT_EQ(capacity, 128);
  ASSERT_EQ(count, 128);
  EXPECT_EQ(parts.get()[127].number, 128);

  gAllowedAllocations = 0;
  capacity = 0;
  EXPECT_EQ(partstext_detail::ReadSourceParts(nullptr, capacity, count, text.c_str(), 0,
                                              &incomplete, &FailingRealloc),
            nullptr);
}

TEST(ReadSourceParts, AFailedGrowthAfterTheLastRecordLosesNothing) {
  struct Case {
    const char* name;
    std::string tail;  // after the 128th record
    bool incomplete;
  };
  const Case cases[] = {
      {"text ends", "", false},
      {"record separator, then the end", R, false},
      {"line feed ends the text", "\n" + SourceRecordText(500, "x"), false},
      {"a further record", R + SourceRecordText(500, "x"), true},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int i = 1; i <= 128; ++i) text += (i > 1 ? R : "") + SourceRecordText(i, "w");
    text += c.tail;
    gAllowedAllocations = 1;  // the first array, then no growth
    int capacity = 0;
    int count = 0;
    bool incomplete = !c.incomplete;
    PartArray parts(partstext_detail::ReadSourceParts(nullptr, capacity, count, text.c_str(), 0,
                                                      &incomplete, &FailingRealloc));
    ASSERT_NE(parts, nullptr) << c.name;
    EXPECT_EQ(count, 128) << c.name;
    EXPECT_EQ(incomplete, c.incomplete) << c.name;

    // A caller that cannot learn of a partial list gets none when records are missing.
    gAllowedAllocations = 1;
    capacity = 0;
    PartArray unflagged(partstext_detail::ReadSourceParts(nullptr, capacity, count, text.c_str(), 0,
                                                          nullptr, &FailingRealloc));
    EXPECT_EQ(unflagged == nullptr, c.incomplete) << c.name;
    EXPECT_EQ(count, c.incomplete ? 0 : 128) << c.name;
  }
}

TEST(WriteSourceParts, WritesKeyTabAndElevenFields) {
  sourcepart p = MakeSourcePart(12, "Haus");
  std::vector<char> out(kSourcePartsTextSize);
  int length = -1;
  ASSERT_EQ(WriteSourceParts(&p, 1, out.data(), length, 0), 0);
  const std::string expected = "Haus\t" + Join({"12", "'Haus'", "-3", "main", "bau,human", "s:e:er",
                                                "[subj]", "adf", "sgpl", "1", "Haus"},
                                               F);
  EXPECT_EQ(std::string(out.data()), expected);
  EXPECT_EQ(length, static_cast<int>(expected.size()));

  ASSERT_EQ(WriteSourceParts(&p, 0, out.data(), length, 0), 0);
  EXPECT_EQ(length, 0);
  EXPECT_STREQ(out.data(), "");
}

TEST(WriteSourceParts, RoundTripsThroughTheReader) {
  std::vector<sourcepart> parts;
  for (int i = 0; i < 5; ++i) parts.push_back(MakeSourcePart(100 + i, "Haus"));
  CopyField(parts[1].wordText, "");  // empty fields
  CopyField(parts[2].features, "\xE4\xF6\xFC\xDF");
  parts[3].segmentCount = -32768;
  parts[4].number = -7;
  std::vector<char> out(kSourcePartsTextSize);
  int length = 0;
  ASSERT_EQ(WriteSourceParts(parts.data(), 5, out.data(), length, 0), 0);
  SourceRead r = ReadSource(WithoutKey(out.data()));
  ASSERT_EQ(r.count, 5);
  for (int i = 0; i < 5; ++i) ExpectSameSourceFields(r.parts.get()[i], parts[i]);
}

TEST(WriteSourceParts, ReportsAFullTextAndKeepsTheWholeRecordsBefore) {
  // Each record carries about 1000 bytes, so 65536 bytes hold 65 of them.
  std::vector<sourcepart> parts(80, MakeSourcePart(1, "k"));
  for (auto& p : parts) {
    std::memset(p.features, 'f', sizeof p.features - 1);
    std::memset(p.frame, 'r', sizeof p.frame - 1);
    std::memset(p.adjective, 'a', sizeof p.adjective - 1);
    std::memset(p.displayForm, 'd', sizeof p.displayForm - 1);
    std::memset(p.wordText, 'w', sizeof p.wordText - 1);
    std::memset(p.kind, 'k', sizeof p.kind - 1);
    std::memset(p.inflection, 'i', sizeof p.inflection - 1);
  }
  std::vector<char> out(kSourcePartsTextSize, '\x7f');
  int length = 0;
  EXPECT_EQ(WriteSourceParts(parts.data(), 80, out.data(), length, 0), kPartsTextFull);
  ASSERT_LT(length, kSourcePartsTextSize);
  EXPECT_EQ(out[length], '\0');
  EXPECT_NE(out[length - 1], '\x02');
  SourceRead r = ReadSource(WithoutKey(out.data()));
  EXPECT_GT(r.count, 50);
  EXPECT_LT(r.count, 80);
  EXPECT_STREQ(r.parts.get()[r.count - 1].displayForm, parts[0].displayForm);  // last is whole
}

TEST(WriteSourceParts, ConvertsToCodePage850AndBack) {
  sourcepart p = MakeSourcePart(1,
                                "M\xFC"
                                "ll");  // u umlaut
  CopyField(p.wordText, "'M\xFCll'");
  std::vector<char> out(kSourcePartsTextSize);
  int length = 0;
  ASSERT_EQ(WriteSourceParts(&p, 1, out.data(), length, 1), 0);
  const std::string written(out.data());
  EXPECT_EQ(written.substr(0, 5), "M\x81ll\t");  // 0x81 is u umlaut in 850
  SourceRead r = ReadSource(WithoutKey(written), 1);
  ASSERT_EQ(r.count, 1);
  EXPECT_STREQ(r.parts.get()[0].wordText, "'M\xFCll'");
}

TEST(WriteSourceParts, WritesSeparatorsInsideValuesAsBlanks) {
  struct Case {
    const char* name;
    const char* value;
    const char* readBack;
  };
  const Case cases[] = {
      {"TAB", "a\tb", "a b"},
      {"line feed", "a\nb", "a b"},
      {"field separator",
       "a\x01"
       "b",
       "a b"},
      {"record separator",
       "a\x02"
       "b",
       "a b"},
      {"carriage return stays", "a\rb", "a\rb"},
  };
  for (const Case& c : cases) {
    sourcepart parts[2] = {MakeSourcePart(1, c.value), MakeSourcePart(2, "k")};
    CopyField(parts[0].wordText, c.value);
    CopyField(parts[1].features, c.value);
    std::vector<char> out(kSourcePartsTextSize);
    int length = 0;
    ASSERT_EQ(WriteSourceParts(parts, 2, out.data(), length, 0), 0) << c.name;
    const std::string written(out.data());
    EXPECT_EQ(written.find('\t'), written.find_first_of("\t\n")) << c.name;  // the key's TAB only
    EXPECT_EQ(written.substr(0, written.find('\t')), c.readBack) << c.name;
    SourceRead r = ReadSource(WithoutKey(written));
    ASSERT_EQ(r.count, 2) << c.name;
    EXPECT_STREQ(r.parts.get()[0].wordText, c.readBack) << c.name;
    EXPECT_STREQ(r.parts.get()[0].displayForm, "Haus") << c.name;  // later fields in place
    EXPECT_STREQ(r.parts.get()[1].features, c.readBack) << c.name;
    EXPECT_EQ(r.parts.get()[1].segmentCount, 1) << c.name;
  }
}

TEST(SetWordAndLex, SetsKeyAndDictionaryOfEachRecord) {
  sourcepart parts[3];
  for (auto& p : parts) ClearSourcePart(p);
  SetWordAndLex(parts, "Haus", 63, 2);
  EXPECT_STREQ(parts[0].key, "Haus");
  EXPECT_EQ(parts[1].dictionary, 63);
  EXPECT_STREQ(parts[2].key, "");
  EXPECT_EQ(parts[2].dictionary, 0);

  const std::string longWord(100, 'x');
  SetWordAndLex(parts, longWord.c_str(), 1, 1);
  EXPECT_EQ(std::string(parts[0].key), std::string(60, 'x'));

  SetWordAndLex(parts, "other", 5, 0);
  EXPECT_EQ(parts[0].dictionary, 1);
}

// The number holds no '#': the first one ends it, and the lemma keeps any of its own.
TEST(SplitTidFromLemma, SplitsAtTheFirstHash) {
  struct Case {
    const char* text;
    int number;
    const char* lemma;
  };
  const std::string lemma100(100, 'l');
  const std::string lemma101(101, 'l');
  const std::string over = "7#" + lemma101;
  const std::string fits = "7#" + lemma100;
  const Case cases[] = {
      {"12#Haus", 12, "Haus"}, {"0#Haus", 0, "Haus"},
      {"12#", 12, ""},         {"12", 12, ""},
      {"1#a#b", 1, "a#b"},     {"12#C# major", 12, "C# major"},
      {"5#F#", 5, "F#"},       {"5##", 5, "#"},
      {"x#y", 0, "y"},         {"", 0, ""},
      {" -4#z", -4, "z"},      {fits.c_str(), 7, lemma100.c_str()},
      {over.c_str(), 7, ""},
  };
  for (const Case& c : cases) {
    int number = -1;
    char lemma[101];
    std::memset(lemma, 'X', sizeof lemma);
    EXPECT_EQ(SplitTidFromLemma(c.text, &number, lemma, 0), 0);
    EXPECT_EQ(number, c.number) << c.text;
    EXPECT_STREQ(lemma, c.lemma) << c.text;
  }
}

TEST(SplitTidFromLemma, ConvertsTheLemmaWhenAsked) {
  int number = 0;
  char lemma[101];
  SplitTidFromLemma("3#\x84rger", &number, lemma, 1);  // a umlaut in 850
  EXPECT_STREQ(lemma, "\xE4rger");
}

// --- transfer parts ---------------------------------------------------------------------

std::string TransferRecordText(const std::string& tid, const std::string& features = "",
                               const std::string& sequence = "") {
  std::vector<std::string> fields = {"target", "areas", "adv",   "cond",  "syn",
                                     features, "pl",    "cases", "goals", tid};
  if (!sequence.empty()) fields.push_back(sequence);
  return Join(fields, F);
}

struct TransferRead {
  std::vector<transpart> parts = std::vector<transpart>(kMaxTransferParts);
  int count = -1;
  int result = -1;
};

std::unique_ptr<TransferRead> ReadTransfers(const std::string& text, int convert = 0) {
  auto r = std::make_unique<TransferRead>();
  r->result = ReadTransferParts(r->parts.data(), r->count, text.c_str(), convert);
  return r;
}

TEST(ReadTransferParts, ReadsFieldsAndSplitsTheNumberFromTheLemma) {
  auto r = ReadTransfers(TransferRecordText("25#house", "", "4"));
  ASSERT_EQ(r->result, 0);
  ASSERT_EQ(r->count, 1);
  const transpart& t = r->parts[0];
  EXPECT_EQ(t.number, 25);
  EXPECT_STREQ(t.targetLemma, "house");
  EXPECT_STREQ(t.targetText, "target");
  EXPECT_STREQ(t.subjectAreas, "areas");
  EXPECT_STREQ(t.posTag, "adv");
  EXPECT_STREQ(t.conditions, "cond");
  EXPECT_STREQ(t.syntaxParts, "syn");
  EXPECT_STREQ(t.targetNumber, "pl");
  EXPECT_STREQ(t.cases, "cases");
  EXPECT_STREQ(t.goals, "goals");
  EXPECT_EQ(t.sequence, 4);
  EXPECT_EQ(t.sourcePartNumber, 0);
}

TEST(ReadTransferParts, NumbersUnnumberedRecordsFromTen) {
  auto r = ReadTransfers(TransferRecordText("0#house") + R + TransferRecordText("1") + R +
                         TransferRecordText("30#x") + R + TransferRecordText("-5#"));
  ASSERT_EQ(r->count, 4);
  EXPECT_EQ(r->parts[0].number, 10);
  EXPECT_STREQ(r->parts[0].targetLemma, "house");
  EXPECT_EQ(r->parts[1].number, 11);
  EXPECT_EQ(r->parts[2].number, 30);
  EXPECT_EQ(r->parts[3].number, 12);
}

// Numbers go through atoi, and a record whose number reads as 1 or less is unnumbered
// whatever its spelling: it gets the next of 10, 11, ... in reading order, and is no damage.
// A number above 1 names the record's description: spelt as no writer spells it, the record
// is one no writer stores.
TEST(ReadTransferParts, NumberFormsReadAsTheFormatReadsThem) {
  const struct {
    const char* name;
    std::vector<std::string> fields;  // each record's tenth field; "-" for none
    std::vector<int> numbers;
    int result;
  } cases[] = {
      {"every unnumbered form among numbered ones",
       {"0#a", "#b", "5#c", "-", "1#e", "-2#f", "2#g"},
       {10, 11, 5, 12, 13, 14, 2},
       0},
      {"an empty field without a lemma", {"", "7#b"}, {10, 7}, 0},
      {"a blank or a letter standing for no number", {" #a", "x#b", "-0#c"}, {10, 11, 12}, 0},
      {"a negative number below the int range", {"-99999999999#a", "3#b"}, {10, 3}, 0},
      {"the lowest number kept", {"2#a"}, {2}, 0},
      {"a number above 1 with a leading zero", {"02#a"}, {2}, kPartsDamagedRecord},
      {"a number above 1 with a plus sign", {"+3#a"}, {3}, kPartsDamagedRecord},
      {"a number above the int range", {"99999999999#a"}, {INT32_MAX}, kPartsDamagedRecord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    for (const std::string& field : c.fields) {
      if (!text.empty()) text += R;
      text +=
          field == "-" ? Join({"d", "", "", "", "", "", "", "", ""}, F) : TransferRecordText(field);
    }
    auto r = ReadTransfers(text);
    EXPECT_EQ(r->result, c.result);
    ASSERT_EQ(r->count, static_cast<int>(c.numbers.size()));
    for (std::size_t i = 0; i < c.numbers.size(); ++i)
      EXPECT_EQ(r->parts[i].number, c.numbers[i]) << "record " << i;
  }
}

TEST(ReadTransferParts, ConvertsFieldsAndLemmaFromCodePage850) {
  // 0x81 is u umlaut in 850, 0xFC in 1252.
  auto r = ReadTransfers(
      Join({"'M\x81ll'", "areas", "", "", "", "", "", "", "", "7#M\x81ll", "1"}, F), 1);
  ASSERT_EQ(r->count, 1);
  EXPECT_STREQ(r->parts[0].targetText, "'M\xFCll'");
  EXPECT_STREQ(r->parts[0].targetLemma, "M\xFCll");
  EXPECT_EQ(r->parts[0].number, 7);
}

// The scan for the highest transfer number of a stored text and the reader divide a record
// into the same fields: whatever byte stands between the fields, the scan finds the number
// exactly when the reader reads it, so a record cannot hide its number from the scan.
TEST(ReadTransferParts, TheHighestNumberScanSplitsFieldsAsTheReaderDoes) {
  constexpr int kNumber = 4321;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte >= '0' && byte <= '9') continue;  // would join the number
    const std::string separator(1, static_cast<char>(byte));
    const std::string text = Join({"target", "areas", "adv", "cond", "syn", "", "pl", "cases",
                                   "goals", std::to_string(kNumber) + "#lemma"},
                                  separator);
    auto r = ReadTransfers(text);
    const bool readerFinds = r->count >= 1 && r->parts[0].number == kNumber;
    const bool scanFinds = lexstore::HighestTransferNumberIn(text) == kNumber;
    EXPECT_EQ(scanFinds, readerFinds) << "fields separated by byte " << byte;
  }
  // Both separators in one record, as a damaged text may hold them.
  const std::string mixed =
      "t\x01"
      "a\tadv\x01"
      "c\ts\x01\x01"
      "pl\tcases\x01"
      "goals\t77#x";
  auto r = ReadTransfers(mixed);
  ASSERT_EQ(r->count, 1);
  EXPECT_EQ(r->parts[0].number, 77);
  EXPECT_EQ(lexstore::HighestTransferNumberIn(mixed), 77);
}

TEST(ReadTransferParts, DropsMachineTransfers) {
  auto r = ReadTransfers(TransferRecordText("20#a") + R + TransferRecordText("21#b", "x,mt") + R +
                         TransferRecordText("22#c"));
  EXPECT_EQ(r->result, 0);
  ASSERT_EQ(r->count, 2);
  EXPECT_EQ(r->parts[1].number, 22);
}

TEST(ReadTransferParts, DropsARecordOnlyWhenItsFeaturesHoldMt) {
  const struct {
    const char* features;
    bool kept;
  } cases[] = {{"mt", false}, {"xmtx", false}, {"a,mt", false}, {"m", true},
               {"m&t", true}, {"MT", true},    {"tm", true},    {"", true}};
  for (const auto& c : cases) {
    auto r = ReadTransfers(TransferRecordText("20#a", c.features) + R + TransferRecordText("21#b"));
    ASSERT_EQ(r->count, c.kept ? 2 : 1) << c.features;
    EXPECT_EQ(r->parts[0].number, c.kept ? 20 : 21) << c.features;
  }
}

TEST(ReadTransferParts, OnlyTheSeparatorsEndAField) {
  // Every byte but the five separators, the high ones (read as negative chars) among them,
  // stays inside its field.
  std::string inside;
  for (int b = 1; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (c != '\x01' && c != '\x02' && c != '\t' && c != '\n') inside += c;
  }
  for (std::size_t at = 0; at < inside.size(); at += 90) {
    const std::string piece = inside.substr(at, 90);
    auto r = ReadTransfers(Join({piece, "areas", "", "", "", "", "", "", "", "7#x", "3"}, F) + R +
                           TransferRecordText("8#y"));
    ASSERT_EQ(r->count, 2) << at;
    EXPECT_EQ(std::string(r->parts[0].targetText), piece) << at;
    EXPECT_STREQ(r->parts[0].subjectAreas, "areas");
    EXPECT_EQ(r->parts[0].number, 7);
    EXPECT_EQ(r->parts[0].sequence, 3);
    EXPECT_EQ(r->parts[1].number, 8);
  }
  for (const char separator : {'\x01', '\x02', '\t', '\n'}) {
    auto r = ReadTransfers(std::string("ab") + separator + "cd" + F + "7#x");
    EXPECT_STREQ(r->parts[0].targetText, "ab") << int{separator};
  }
}

TEST(ReadTransferParts, ReportsATwelfthFieldAndStops) {
  auto r = ReadTransfers(TransferRecordText("20#a", "", "1") + F + "extra" + R +
                         TransferRecordText("21#b"));
  EXPECT_EQ(r->result, kPartsTooManyFields);
  EXPECT_EQ(r->count, 1);
}

TEST(ReadTransferParts, TakesAtMost256Records) {
  for (const int records : {255, 256, 257, 300}) {
    std::string text;
    for (int i = 0; i < records; ++i)
      text += (i ? R : "") + TransferRecordText(std::to_string(100 + i) + "#t");
    auto r = ReadTransfers(text);
    EXPECT_EQ(r->count, std::min(records, 256)) << records;
    EXPECT_EQ(r->result, records >= 256 ? kPartsTooManyRecords : 0) << records;
    EXPECT_EQ(r->parts[std::min(records, 256) - 1].number, 100 + std::min(records, 256) - 1);
  }
}

TEST(ReadTransferParts, CutsOverlongFields) {
  const std::string huge(4000, 'g');
  auto r = ReadTransfers(
      Join({huge, huge, huge, huge, huge, huge, huge, huge, huge, "5#" + huge, "2"}, "\t"));
  ASSERT_EQ(r->count, 1);
  const transpart& t = r->parts[0];
  EXPECT_EQ(std::strlen(t.targetText), sizeof t.targetText - 1);
  EXPECT_EQ(std::strlen(t.posTag), sizeof t.posTag - 1);
  EXPECT_EQ(std::strlen(t.conditions), sizeof t.conditions - 1);
  EXPECT_EQ(std::strlen(t.goals), sizeof t.goals - 1);
  EXPECT_EQ(std::strlen(t.targetNumber), sizeof t.targetNumber - 1);
  EXPECT_STREQ(t.targetLemma, "");  // a lemma over 100 bytes is left out
  EXPECT_EQ(t.number, 5);
  EXPECT_EQ(t.sequence, 2);
  EXPECT_EQ(r->result, kPartsDamagedRecord);
}

// A record no writer stores is read, and the text answers damaged whether it is read whole
// or for one number: its caller would otherwise save a cut field or a new empty translation.
TEST(ReadTransferParts, AnswersDamagedForRecordsNoWriterStores) {
  const std::string wide(sizeof(transpart::subjectAreas), 'm');
  const struct {
    const char* name;
    std::string text;
    int result;
  } cases[] = {
      {"whole records", TransferRecordText("20#a", "", "1") + R + TransferRecordText("21#b"), 0},
      {"a lemma over 100 bytes", TransferRecordText("20#" + std::string(300, 'l')), 0},
      {"an empty record between two",
       TransferRecordText("20#a", "", "1") + R + R + TransferRecordText("21#b", "", "3"),
       kPartsDamagedRecord},
      {"an empty record first", R + TransferRecordText("20#a"), kPartsDamagedRecord},
      {"a subject-area field as wide as its record field",
       Join({"t", wide, "", "", "", "", "", "", "", "20#t", "1"}, F), kPartsDamagedRecord},
      {"a subject-area field one byte within",
       Join({"t", wide.substr(1), "", "", "", "", "", "", "", "20#t", "1"}, F), 0},
      {"a control byte in a target",
       Join({"ho\x03use", "", "", "", "", "", "", "", "", "20#house", "1"}, F),
       kPartsDamagedRecord},
      {"a damaged record after a whole one",
       TransferRecordText("20#a") + R + Join({"b", wide, "", "", "", "", "", "", "", "21#b"}, F),
       kPartsDamagedRecord},
      // A record cut by a separator reads, by the format, as an unnumbered record beside
      // another; the engine names the stored text that holds one as not in its stored form.
      {"a record separator inside a target",
       "'phy" + R + Join({"sician'", "", "", "", "", "", "", "", "", "20#physician", "1"}, F), 0},
      {"a record separator inside the sequence",
       TransferRecordText("20#a", "", "1") + R + "2" + R + TransferRecordText("21#b"), 0},
      {"a record without its number field", Join({"t", "", "", "", "", "", "", "", ""}, F), 0},
      {"a number beyond the int range",
       TransferRecordText("99999999999#t") + R + TransferRecordText("20#a"), kPartsDamagedRecord},
      {"a number below the int range",
       TransferRecordText("-99999999999#t") + R + TransferRecordText("20#a"), 0},
      // A number spelt as no writer spells it: read as the same number, it would be written
      // back as another text.
      {"numbers as written", TransferRecordText("20#a", "", "0") + R + TransferRecordText("21"), 0},
      {"a number with a plus sign", TransferRecordText("+20#a") + R + TransferRecordText("21#b"),
       kPartsDamagedRecord},
      {"a number with a leading zero", TransferRecordText("020#a") + R + TransferRecordText("21#b"),
       kPartsDamagedRecord},
      {"a number after a blank", TransferRecordText(" 20#a") + R + TransferRecordText("21#b"),
       kPartsDamagedRecord},
      {"a number with a letter behind it",
       TransferRecordText("20x#a") + R + TransferRecordText("21#b"), kPartsDamagedRecord},
      {"an empty number", TransferRecordText("#a") + R + TransferRecordText("21#b"), 0},
      {"a sequence with a leading zero",
       TransferRecordText("20#a", "", "01") + R + TransferRecordText("21#b"), kPartsDamagedRecord},
      {"a sequence beyond 16 bits",
       TransferRecordText("20#a", "", "70000") + R + TransferRecordText("21#b"),
       kPartsDamagedRecord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadTransfers(c.text)->result, c.result);
    for (const int number : {20, 21}) {
      auto one = std::make_unique<TransferRead>();
      EXPECT_EQ(
          ReadTransferParts(one->parts.data(), one->count, c.text.c_str(), 0, nullptr, number),
          c.result);
    }
  }
}

// A read of one number takes exactly the records the whole read takes with that number, in
// order, byte for byte, with their stand-in marks, and answers the same.
TEST(ReadTransferParts, AReadOfOneNumberTakesWhatTheWholeReadTakesOfIt) {
  std::string many;
  for (int i = 0; i < 300; ++i) many += (i ? R : "") + TransferRecordText(std::to_string(100 + i));
  const struct {
    const char* name;
    std::string text;
    std::vector<int> numbers;  // asked for one by one
  } cases[] = {
      {"numbered", TransferRecordText("20#a", "", "4") + R + TransferRecordText("21#b"), {20, 21}},
      {"stand-ins",
       TransferRecordText("0#a") + R + TransferRecordText("1") + R + TransferRecordText("10#x") +
           R + TransferRecordText("-5#y"),
       {10, 11, 12}},
      {"machine transfers",
       TransferRecordText("20#a", "mt") + R + TransferRecordText("1", "x,mt") + R +
           TransferRecordText("1#b") + R + TransferRecordText("20#c"),
       {10, 11, 20}},
      {"the same number twice", TransferRecordText("30#a") + R + TransferRecordText("30#b"), {30}},
      {"a twelfth field",
       TransferRecordText("20#a", "", "1") + F + "extra" + R + TransferRecordText("21#b"),
       {20, 21}},
      {"over 256 records", many, {100, 355, 356, 399}},
      {"a number not there", TransferRecordText("20#a"), {99}},
      {"converted",
       Join({"'M\x81ll'", "", "", "", "", "m\x81t", "", "", "", "7#M\x81ll", "1"}, F),
       {7}},
  };
  for (const auto& c : cases) {
    for (const int convert : {0, 1}) {
      auto whole = std::make_unique<TransferRead>();
      const auto wholeStandIns = std::make_unique<bool[]>(kMaxTransferParts);
      whole->result = ReadTransferParts(whole->parts.data(), whole->count, c.text.c_str(), convert,
                                        wholeStandIns.get());
      for (const int number : c.numbers) {
        SCOPED_TRACE(std::string(c.name) + ", number " + std::to_string(number) +
                     (convert ? ", converted" : ""));
        auto one = std::make_unique<TransferRead>();
        const auto standIns = std::make_unique<bool[]>(kMaxTransferParts);
        one->result = ReadTransferParts(one->parts.data(), one->count, c.text.c_str(), convert,
                                        standIns.get(), number);
        EXPECT_EQ(one->result, whole->result);
        int taken = 0;
        for (int i = 0; i < whole->count; ++i) {
          if (whole->parts[i].number != number) continue;
          ASSERT_LT(taken, one->count);
          EXPECT_EQ(std::memcmp(&one->parts[taken], &whole->parts[i], sizeof(transpart)), 0);
          EXPECT_EQ(standIns[taken], wholeStandIns[i]);
          ++taken;
        }
        EXPECT_EQ(one->count, taken);
      }
    }
  }
}

transpart MakeTransfer(int number, int sourcePart) {
  transpart t;
  InitTransferPart(t);
  t.number = number;
  t.sourcePartNumber = sourcePart;
  CopyField(t.targetText, "'house'");
  CopyField(t.targetLemma, "never written");
  CopyField(t.subjectAreas, "BAU");
  CopyField(t.posTag, "");
  CopyField(t.conditions, "[subj:human]");
  CopyField(t.syntaxParts, "syn");
  CopyField(t.features, "xf");
  CopyField(t.targetNumber, "sg");
  CopyField(t.cases, "nom");
  CopyField(t.goals, "goal(x)");
  return t;
}

TEST(WriteTransferParts, WritesTheSourcePartNumberAsKeyAndTheNumberAlone) {
  const transpart t = MakeTransfer(33, 812);
  std::vector<char> out(kTransferPartsTextSize);
  int length = 0;
  ASSERT_EQ(WriteTransferParts(&t, 1, out.data(), length, 0), 0);
  EXPECT_EQ(std::string(out.data()), "812\t" + Join({"'house'", "BAU", "", "[subj:human]", "syn",
                                                     "xf", "sg", "nom", "goal(x)", "33"},
                                                    F));
}

TEST(WriteTransferParts, KeepsTheFieldsInPlaceWhenATextHoldsSeparators) {
  transpart parts[2] = {MakeTransfer(40, 3), MakeTransfer(41, 3)};
  CopyField(parts[0].targetText, "'a'\t'b'");
  CopyField(parts[1].conditions, "x\x02y\nz");
  std::vector<char> out(kTransferPartsTextSize);
  int length = 0;
  ASSERT_EQ(WriteTransferParts(parts, 2, out.data(), length, 0), 0);
  auto r = ReadTransfers(WithoutKey(out.data()));
  EXPECT_EQ(r->result, 0);
  ASSERT_EQ(r->count, 2);
  EXPECT_STREQ(r->parts[0].targetText, "'a' 'b'");
  EXPECT_EQ(r->parts[0].number, 40);
  EXPECT_STREQ(r->parts[1].conditions, "x y z");
  EXPECT_STREQ(r->parts[1].goals, "goal(x)");
  EXPECT_EQ(r->parts[1].number, 41);
}

TEST(WriteTransferParts, RoundTrips256Transfers) {
  std::vector<transpart> parts;
  for (int i = 0; i < 256; ++i) parts.push_back(MakeTransfer(1000 + i, 77));
  CopyField(parts[5].conditions, "");
  std::vector<char> out(kTransferPartsTextSize);
  int length = 0;
  ASSERT_EQ(WriteTransferParts(parts.data(), 256, out.data(), length, 0), 0);
  auto r = ReadTransfers(WithoutKey(out.data()));
  EXPECT_EQ(r->result, kPartsTooManyRecords);  // exactly 256 records
  ASSERT_EQ(r->count, 256);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(r->parts[i].number, 1000 + i);
    EXPECT_STREQ(r->parts[i].conditions, parts[i].conditions);
    EXPECT_STREQ(r->parts[i].goals, "goal(x)");
    EXPECT_STREQ(r->parts[i].targetLemma, "");  // the lemma is never written back
  }
}

TEST(WriteTransferParts, ReportsAFullText) {
  std::vector<transpart> parts(40, MakeTransfer(5, 9));
  for (auto& t : parts) std::memset(t.goals, 'g', sizeof t.goals - 1);
  std::vector<char> out(kTransferPartsTextSize);
  int length = 0;
  EXPECT_EQ(WriteTransferParts(parts.data(), 40, out.data(), length, 0), kPartsTextFull);
  EXPECT_LT(length, kTransferPartsTextSize);
  auto r = ReadTransfers(WithoutKey(out.data()));
  EXPECT_GT(r->count, 10);
  EXPECT_LT(r->count, 40);
  EXPECT_EQ(r->parts[r->count - 1].number, 5);
}

// A number repeated anywhere among few records or many (past the pairwise comparison);
// records without a number (0) may stand several times.
TEST(RepeatsPartNumber, FindsANumberListedTwiceAmongFewOrManyRecords) {
  const auto numbers = [](int count, int extra) {
    std::vector<int> n;
    for (int i = 0; i < count; ++i) n.push_back(100 + i);
    if (extra != 0) n.push_back(extra);
    return n;
  };
  const struct Case {
    const char* name;
    std::vector<int> numbers;
    bool repeats;
  } cases[] = {
      {"none", {}, false},
      {"one", {7}, false},
      {"two apart", {7, 8}, false},
      {"two alike", {7, 7}, true},
      {"unnumbered twice", {0, 0, 5}, false},
      {"sixteen distinct", numbers(16, 0), false},
      {"sixteen, the last repeating the first", numbers(15, 100), true},
      {"seventeen distinct", numbers(17, 0), false},
      {"seventeen, the last repeating the first", numbers(16, 100), true},
      {"three hundred, the last repeating the middle", numbers(299, 250), true},
      {"seventeen distinct, then unnumbered twice",
       [&] {
         std::vector<int> n = numbers(17, 0);
         n.insert(n.end(), {0, 0});
         return n;
       }(),
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<sourcepart> records(c.numbers.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      ClearSourcePart(records[i]);
      records[i].number = c.numbers[i];
    }
    const int n = static_cast<int>(c.numbers.size());
    EXPECT_EQ(RepeatsPartNumber(records.data(), n), c.repeats);
    EXPECT_EQ(RepeatsPartNumber(c.numbers.data(), n), c.repeats);
  }
}

}  // namespace

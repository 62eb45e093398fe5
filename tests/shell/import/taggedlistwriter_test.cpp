// The tagged lines made from an export: each entry of the table is the XML the export writes
// for one headword (as the edit model writes it: entry ids, inflection and syntax included),
// and the lines and refusals it must give.

#include <gtest/gtest.h>
#include <libxml/xmlmemory.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/codepage.h"
#include "shell/import/taggedlistwriter.h"
#include "tests/shell/import/importfixture.h"

namespace {

using importtest::ImportTest;
using Refusal = CTaggedListWriter::Refusal;

struct WriterCase {
  const char* name;
  std::string entry;  // the inside of one `entry` element, UTF-8
  std::string lines;  // UTF-8
  std::vector<std::pair<Refusal, std::string>> refused;
  const char* direction = "0-1";
  const char* stored = nullptr;  // UTF-8; the shown headword without markup when null
};

void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

std::string Head(const char* headword) {
  return std::string("<sourcelemma>") + headword + "</sourcelemma>\n";
}

// A sense with its source pieces and translations.
std::string Sense(const std::string& pos, const std::string& inside) {
  return "<sense sid=\"7\">\n<entryid>1</entryid>\n<pos>" + pos +
         "</pos>\n<flex><gender>das</gender><plural>Pl.: Häuser</plural></flex>\n" + inside +
         "</sense>\n";
}

std::string Trans(const std::string& target, const std::string& inside = "",
                  const std::string& pos = "Substantiv") {
  return "<trans tid=\"-1-\">\n<entryid>1.1</entryid>\n<targetlemma>" + target +
         "</targetlemma>\n<pos>" + pos + "</pos>\n" + inside + "</trans>\n";
}

std::string Descr(const std::string& text) {
  return "<descr><descr1>" + text + "</descr1></descr>\n";
}

const std::string kPrefix = "<SourceTerm>Haus<TargetTerm>house<PartOfSpeech>n<SubjectAreas>,";

// A target description that makes the line exactly `length` bytes long.
std::string LineOfLength(std::size_t length) {
  const std::string fixed = kPrefix + "<TargetDescr>";
  return std::string(length - fixed.size(), 'x');
}

const WriterCase kWriterCases[] = {
    {"PlainTranslation", Head("Haus") + Sense("Substantiv", Trans("house")), kPrefix + "\n", {}},
    {"EveryField",
     Head("Haus") +
         Sense("Substantiv",
               Descr("Gebäude") +
                   Trans("house", "<subjarea>Bauwesen, Recht</subjarea>\n" + Descr("building"))),
     "<SourceTerm>Haus<TargetTerm>house<PartOfSpeech>n<SubjectAreas>Bauwesen, "
     "Recht<SourceDescr>Gebäude<TargetDescr>building\n",
     {}},
    {"ApostropheAndMarkupComeBackPlain",
     Head("O&apos;Brien") +
         Sense("Eigenname", Trans("A&lt;&amp;&gt;B", Descr("&quot;x&quot; &amp; y"), "Eigenname")),
     "<SourceTerm>O'Brien<TargetTerm>A<&>B<PartOfSpeech>propn<SubjectAreas>,<TargetDescr>\"x\" "
     "& y\n",
     {}},
    {"LabelsOfEveryInterfaceLanguage",
     Head("gehen") + Sense("verb", Trans("go", "", "Verb")) +
         Sense("adjectif", Trans("going", "", "adjective")) +
         Sense("Adverb", Trans("away", "", "adverbe")),
     "<SourceTerm>gehen<TargetTerm>go<PartOfSpeech>v<SubjectAreas>,\n"
     "<SourceTerm>gehen<TargetTerm>going<PartOfSpeech>adj<SubjectAreas>,\n"
     "<SourceTerm>gehen<TargetTerm>away<PartOfSpeech>adv<SubjectAreas>,\n",
     {}},
    {"UndescribedSensesComeFirst",
     Head("Bank") + Sense("Substantiv", Descr("Sitz") + Trans("bench")) +
         Sense("Substantiv", Trans("bank")),
     "<SourceTerm>Bank<TargetTerm>bank<PartOfSpeech>n<SubjectAreas>,\n"
     "<SourceTerm>Bank<TargetTerm>bench<PartOfSpeech>n<SubjectAreas>,<SourceDescr>Sitz\n",
     {}},
    // The source term is the stored headword, not its display form.
    {"StoredNumberPlaceholdersShowInBrackets",
     Head("Bank &lt;num1&gt; &lt;num2&gt;") + Sense("Substantiv", Trans("bench")),
     "<SourceTerm>Bank num1 num2<TargetTerm>bench<PartOfSpeech>n<SubjectAreas>,\n",
     {},
     "0-1",
     "Bank num1 num2"},
    {"AStoredHeadwordWithBracketsIsRefused",
     Head("Bank &lt;num1&gt;") + Sense("Substantiv", Trans("bench")),
     "",
     {{Refusal::kImportRejects, "bench"}},
     "0-1",
     "Bank <num1>"},
    {"FrenchAspiratedHMarkIsOnlyShown",
     Head("&apos;haricot") + Sense("nom", Trans("Bohne", "", "nom")),
     "<SourceTerm>haricot<TargetTerm>Bohne<PartOfSpeech>n<SubjectAreas>,\n",
     {},
     "4-0",
     "haricot"},
    {"AStoredApostropheBeforeHStays",
     Head("&apos;hache") + Sense("nom", Trans("Axt", "", "nom")),
     "<SourceTerm>'hache<TargetTerm>Axt<PartOfSpeech>n<SubjectAreas>,\n",
     {},
     "4-0",
     "'hache"},
    {"FrenchHWithoutMark",
     Head("Hache") + Sense("nom", Trans("Axt", "", "nom")),
     "<SourceTerm>Hache<TargetTerm>Axt<PartOfSpeech>n<SubjectAreas>,\n",
     {},
     "4-0"},
    {"LineOfExactly1999Bytes",
     Head("Haus") + Sense("Substantiv", Trans("house", Descr(LineOfLength(1999)))),
     kPrefix + "<TargetDescr>" + LineOfLength(1999) + "\n",
     {}},
    {"LineOf2000BytesIsRefused",
     Head("Haus") + Sense("Substantiv", Trans("house", Descr(LineOfLength(2000)))),
     "",
     {{Refusal::kLineTooLong, "house"}}},
    {"LineBreakInADescription",
     Head("Haus") + Sense("Substantiv", Descr("a") + Descr("b") + Trans("house")),
     "",
     {{Refusal::kLineBreak, "house"}}},
    // XML has no place for them: the export writes them as they are, and only the
    // translation holding one is refused. A tab is no control character to either.
    {"ControlCharactersInFields",
     Head("Haus") +
         Sense("Substantiv",
               Trans("house", Descr("a\x08z")) +
                   Trans("ho\x1A"
                         "me") +
                   Trans("flat", "<subjarea>Bau\x0B</subjarea>\n") + Trans("hut", Descr("a\tb")) +
                   Trans("shed", Descr(std::string("a\0z", 3))) + Trans("barn", Descr("\x1F"))) +
         Sense("Substantiv", Descr("Geb\x0C") + Trans("building")) +
         Sense("Substantiv", Descr("Heim") + Trans("home")),
     "<SourceTerm>Haus<TargetTerm>hut<PartOfSpeech>n<SubjectAreas>,<TargetDescr>a\tb\n"
     "<SourceTerm>Haus<TargetTerm>home<PartOfSpeech>n<SubjectAreas>,<SourceDescr>Heim\n",
     {{Refusal::kControl, "house"},
      {Refusal::kControl,
       "ho\x1A"
       "me"},
      {Refusal::kControl, "flat"},
      {Refusal::kControl, "shed"},
      {Refusal::kControl, "barn"},
      {Refusal::kControl, "building"}}},
    {"AControlCharacterInTheHeadword",
     Head("Ha\x01us") + Sense("Substantiv", Trans("house") + Trans("home")),
     "",
     {{Refusal::kControl, "house"}, {Refusal::kControl, "home"}}},
    {"StarInADescription",
     Head("Haus") +
         Sense("Substantiv",
               Trans("house", "<descr><but>Aber: </but><descr1>x  y</descr1></descr>\n")),
     "",
     {{Refusal::kStar, "house"}}},
    {"TagInAField",
     Head("Haus") + Sense("Substantiv", Trans("house", Descr("a&lt;SourceDescr&gt;b")) +
                                            Trans("home", Descr("a&lt;sourcedescr&gt;b"))),
     "<SourceTerm>Haus<TargetTerm>home<PartOfSpeech>n<SubjectAreas>,<TargetDescr>a<sourcedescr>b\n",
     {{Refusal::kTag, "house"}}},
    {"CommaInAnAreaName",
     Head("Haus") +
         Sense("Substantiv", Trans("house", "<subjarea>Bau, Recht, Steuer</subjarea>\n") +
                                 Trans("home", "<subjarea>Recht</subjarea>\n")),
     "<SourceTerm>Haus<TargetTerm>home<PartOfSpeech>n<SubjectAreas>Recht\n",
     {{Refusal::kCommaInArea, "house"}}},
    {"WhiteSpaceTheImportCollapses",
     Head("Haus") + Sense("Substantiv", Trans("house", Descr("a  b")) +
                                            Trans("home", "<subjarea>Bau,  Recht</subjarea>\n")),
     "",
     {{Refusal::kWhiteSpace, "house"}, {Refusal::kWhiteSpace, "home"}}},
    {"TextsTheImportRejectsOrCuts",
     Head("Haus") + Sense("Substantiv", Trans("to go (away)") + Trans(std::string(99, 'h'))),
     "",
     {{Refusal::kImportRejects, "to go (away)"}, {Refusal::kImportCuts, std::string(99, 'h')}}},
    {"AHeadwordWithAWordOver60Bytes",
     Head(std::string(61, 'a').c_str()) + Sense("Substantiv", Trans("house")),
     "",
     {{Refusal::kImportCuts, "house"}}},
    {"PartsOfSpeechWithoutCodeOrDiffering",
     Head("Haus") + Sense("Präposition", Trans("at")) +
         Sense("Substantiv", Trans("housing", "", "Verb")),
     "",
     {{Refusal::kPartOfSpeech, "at"}, {Refusal::kPartOfSpeech, "housing"}}},
    {"AreasOnTheHeadwordsSide",
     Head("Haus") + Sense("Substantiv", "<subjarea>Recht</subjarea>\n" + Trans("house")),
     "",
     {{Refusal::kHeadwordAreas, "house"}}},
    {"ASenseWithoutTranslations",
     Head("Haus") + Sense("Substantiv", "<trans tid=\"-f0-\">\n</trans>\n"),
     "",
     {{Refusal::kNoTranslation, ""}}},
    {"WhatTheImportTakesForADuplicate",
     Head("Haus") + Sense("Substantiv", Trans("house", Descr("one"))) +
         Sense("Substantiv", Trans("house", Descr("two"))) +
         Sense("Substantiv", Descr("x") + Trans("house")),
     "<SourceTerm>Haus<TargetTerm>house<PartOfSpeech>n<SubjectAreas>,<TargetDescr>one\n"
     "<SourceTerm>Haus<TargetTerm>house<PartOfSpeech>n<SubjectAreas>,<SourceDescr>x\n",
     {{Refusal::kDuplicate, "house"}}},
    // A reflexive sense is written with its pronoun and, though described, before the plain
    // sense it stands before.
    {"AReflexiveVerbSenseBeforeThePlainOne",
     Head("waschen") +
         Sense("Verb", "<sourcelemmaEx>sich waschen</sourcelemmaEx>\n" + Descr("sich") +
                           Trans("wash", "", "Verb")) +
         Sense("Verb", Trans("wash", "", "Verb")) + Sense("Verb", Trans("clean", "", "Verb")),
     "<SourceTerm>sich waschen<TargetTerm>wash<PartOfSpeech>v<SubjectAreas>,<SourceDescr>sich\n"
     "<SourceTerm>waschen<TargetTerm>wash<PartOfSpeech>v<SubjectAreas>,\n"
     "<SourceTerm>waschen<TargetTerm>clean<PartOfSpeech>v<SubjectAreas>,\n",
     {}},
    // The same translation on a reflexive and on a plain sense is no duplicate.
    {"OneTranslationOfAReflexiveAndOfAPlainSense",
     Head("waschen") +
         Sense("Verb",
               "<sourcelemmaEx>sich waschen</sourcelemmaEx>\n" + Trans("wash", "", "Verb")) +
         Sense("Verb", Trans("wash", "", "Verb")),
     "<SourceTerm>sich waschen<TargetTerm>wash<PartOfSpeech>v<SubjectAreas>,\n"
     "<SourceTerm>waschen<TargetTerm>wash<PartOfSpeech>v<SubjectAreas>,\n",
     {}},
};

// The text of the case's `sourcelemma`, its markup read.
std::string ShownHeadword(const std::string& entry) {
  const std::size_t start = entry.find("<sourcelemma>") + 13;
  std::string text = entry.substr(start, entry.find("</sourcelemma>") - start);
  const std::pair<std::string_view, std::string_view> entities[] = {
      {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
  for (const auto& [escaped, plain] : entities)
    for (std::size_t at = text.find(escaped); at != std::string::npos;
         at = text.find(escaped, at + 1))
      text.replace(at, escaped.size(), plain);
  return text;
}

class TaggedListWriterTest : public ImportTest, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(TaggedListWriterTest, WritesTheLinesAndRefusesWhatTheImportCannotCarry) {
  const WriterCase& c = GetParam();
  const std::string xml =
      "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<dict xml:lang=\"DE\">\n"
      "<entry transdir=\"" +
      std::string(c.direction) + "\">" + c.entry + "</entry>\n</dict>\n";
  const std::string stored = c.stored != nullptr ? c.stored : ShownHeadword(c.entry);
  CTaggedListWriter writer({CString("Bau, Recht")});
  ASSERT_EQ(writer.AddExport(win::Utf8ToCp1252(xml), {CString(win::Utf8ToCp1252(stored))}),
            CTaggedListWriter::Outcome::kAdded)
      << writer.Mismatch().str();
  EXPECT_EQ(win::Cp1252ToUtf8(writer.Lines()), c.lines);
  std::vector<std::pair<Refusal, std::string>> refused;
  for (const auto& r : writer.Refusals()) {
    EXPECT_FALSE(r.headword.IsEmpty());
    refused.emplace_back(r.reason, r.translation.str());
  }
  EXPECT_EQ(refused, c.refused);
  EXPECT_EQ(writer.LineCount(),
            static_cast<long>(std::count(c.lines.begin(), c.lines.end(), '\n')));
}

INSTANTIATE_TEST_SUITE_P(Entries, TaggedListWriterTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What libxml2 holds at most while one of these lives: its allocator counted.
class XmlMemoryPeak {
 public:
  XmlMemoryPeak() {
    xmlMemGet(&free_, &malloc_, &realloc_, &strdup_);
    held_ = peak_ = 0;
    xmlMemSetup(Free, Malloc, Realloc, Strdup);
  }
  ~XmlMemoryPeak() { xmlMemSetup(free_, malloc_, realloc_, strdup_); }
  XmlMemoryPeak(const XmlMemoryPeak&) = delete;
  XmlMemoryPeak& operator=(const XmlMemoryPeak&) = delete;
  long long Peak() const { return peak_; }

 private:
  // Blocks from before may be freed or grown meanwhile: only the growth counts.
  static void Count(void* block, long long sign) {
    if (block == nullptr) return;
    held_ += sign * static_cast<long long>(malloc_usable_size(block));
    peak_ = std::max(peak_, held_);
  }
  static void Free(void* block) {
    Count(block, -1);
    free_(block);
  }
  static void* Malloc(size_t size) {
    void* block = malloc_(size);
    Count(block, 1);
    return block;
  }
  static void* Realloc(void* block, size_t size) {
    Count(block, -1);
    void* grown = realloc_(block, size);
    Count(grown != nullptr ? grown : block, 1);
    return grown;
  }
  static char* Strdup(const char* text) {
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Malloc(size));
    if (copy != nullptr) std::memcpy(copy, text, size);
    return copy;
  }

  static inline xmlFreeFunc free_ = nullptr;
  static inline xmlMallocFunc malloc_ = nullptr;
  static inline xmlReallocFunc realloc_ = nullptr;
  static inline xmlStrdupFunc strdup_ = nullptr;
  static inline long long held_ = 0;
  static inline long long peak_ = 0;
};

// Entities of a document type nested ten by ten: the last one stands for 10^(depth+1) bytes.
std::string NestedEntities(int depth) {
  std::string text = "<!ENTITY e0 \"aaaaaaaaaa\">";
  for (int i = 1; i <= depth; ++i) {
    text += "<!ENTITY e" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) text += "&e" + std::to_string(i - 1) + ";";
    text += "\">";
  }
  return text;
}

// An attribute value's entities are expanded as the document is read: a document type is
// refused before libxml2 reads a byte of it (here 100 MB of expansion).
TEST_F(ImportTest, ADocumentTypeIsRefusedBeforeItsEntitiesAreExpanded) {
  const std::string bomb =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE dict [" + NestedEntities(7) +
      "]>\n<dict a=\"&e7;\"><entry><sourcelemma>Haus</sourcelemma></entry></dict>";
  const XmlMemoryPeak memory;
  CTaggedListWriter writer;
  EXPECT_EQ(writer.AddExport(bomb, {}), CTaggedListWriter::Outcome::kNoExport);
  EXPECT_LT(memory.Peak(), 1 << 20);
  EXPECT_TRUE(writer.Headwords().empty());
}

// Where in the prolog a document type stands, and texts that only look like one.
TEST_F(ImportTest, ADocumentTypeAnywhereInTheProlog) {
  const std::string body =
      "<dict><entry "
      "transdir=\"0\"><sourcelemma>Haus</sourcelemma>\n<sense>\n<pos>Substantiv</pos>\n"
      "<trans>\n<targetlemma>house</targetlemma>\n</trans>\n</sense>\n</entry></dict>\n";
  const struct {
    std::string prolog;
    bool refused;
  } cases[] = {
      {"", false},
      {"<!DOCTYPE dict>", true},
      {"<?xml version=\"1.0\"?>\n<!DOCTYPE dict SYSTEM \"dict.dtd\">\n", true},
      {"<?xml version=\"1.0\"?>\r\n\t<!-- a note -->\n<?style x?>\n<!DOCTYPE dict [<!ENTITY a "
       "\"b\">]>\n",
       true},
      {"<!-- <!DOCTYPE dict> -->\n", false},
      {"<?note <!DOCTYPE dict> ?>\n", false},
      // A comment that begins with "->".
      {"<!-->\n<!DOCTYPE dict>-->\n", false},
  };
  for (const auto& c : cases) {
    CTaggedListWriter writer;
    EXPECT_EQ(
        writer.AddExport(c.prolog + body, {CString("Haus")}),
        c.refused ? CTaggedListWriter::Outcome::kNoExport : CTaggedListWriter::Outcome::kAdded)
        << c.prolog;
    EXPECT_EQ(writer.LineCount(), c.refused ? 0 : 1) << c.prolog;
  }
  // In the root element it is no document type, but text the writer reads.
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport(
                "<dict><entry transdir=\"0\"><sourcelemma><![CDATA[<!DOCTYPE]]></sourcelemma>"
                "</entry></dict>",
                {CString("<!DOCTYPE")}),
            CTaggedListWriter::Outcome::kAdded);
  ASSERT_EQ(writer.Headwords().size(), 1u);
  EXPECT_EQ(writer.Headwords().front().str(), "<!DOCTYPE");
}

TEST_F(ImportTest, TextsThatAreNoExportAreRefusedWhole) {
  const char* const laughs =
      "<?xml version=\"1.0\"?><!DOCTYPE dict [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
      "<dict><entry><sourcelemma>&b;</sourcelemma></entry></dict>";
  for (const char* text : {"", "<dict><entry>", "<other/>", "plain text", laughs}) {
    CTaggedListWriter writer;
    EXPECT_EQ(writer.AddExport(text, {}), CTaggedListWriter::Outcome::kNoExport) << text;
    EXPECT_TRUE(writer.Lines().empty());
  }
}

// Exports of several entries and the stored headwords handed in with them: each entry
// takes its own stored headword, and a pairing the display forms do not bear out refuses
// the whole export.
using Outcome = CTaggedListWriter::Outcome;

std::string EntryOf(const char* shown, const char* target, const char* direction = "0-1") {
  return std::string("<entry transdir=\"") + direction + "\">" + Head(shown) +
         Sense("Substantiv", Trans(target)) + "</entry>\n";
}

std::string Line(const std::string& source, const std::string& target) {
  return "<SourceTerm>" + source + "<TargetTerm>" + target + "<PartOfSpeech>n<SubjectAreas>,\n";
}

struct PairingCase {
  const char* name;
  std::string entries;
  std::vector<std::string> stored;
  Outcome outcome;
  std::string lines;
  std::vector<std::string> refused;  // the translations
};

void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.name; }

const PairingCase kPairingCases[] = {
    {"EntriesThatShowAlikeKeepTheirOwnHeadwords",
     EntryOf("Haus &lt;num1&gt;", "house") + EntryOf("Haus &lt;num1&gt;", "home") +
         EntryOf("Haus", "building"),
     {"Haus num1", "Haus <num1>", "Haus"},
     Outcome::kAdded,
     Line("Haus num1", "house") + Line("Haus", "building"),
     {"home"}},
    // The export trims what it writes and XML reads line ends as "\n": such headwords pair
    // up, and their lines are refused as any text the import would change.
    {"BlanksAndLineEndsAsTheExportShowsThem",
     EntryOf("Haus", "house") + EntryOf("Ma\r\nus", "mouse") + EntryOf("Ma\rus", "mice") +
         EntryOf("Bank", "bench"),
     {" Haus ", "Ma\r\nus", "Ma\rus", "Bank"},
     Outcome::kAdded,
     Line("Bank", "bench"),
     {"house", "mouse", "mice"}},
    {"NoEntriesAndNoHeadwords", "", {}, Outcome::kAdded, "", {}},
    {"MoreEntriesThanHeadwords",
     EntryOf("Haus", "house") + EntryOf("Maus", "mouse"),
     {"Haus"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
    {"MoreHeadwordsThanEntries",
     EntryOf("Haus", "house"),
     {"Haus", "Maus"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
    {"AHeadwordOutOfStep",
     EntryOf("Haus", "house") + EntryOf("Maus", "mouse"),
     {"Maus", "Haus"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
    {"BracketsTheStoredHeadwordDoesNotShow",
     EntryOf("Haus &lt;num2&gt;", "house"),
     {"Haus num2"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
    {"APlaceholderShownWithoutBrackets",
     EntryOf("Haus num1", "house"),
     {"Haus num1"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
    {"AnAspiratedHMarkOutsideFrench",
     EntryOf("&apos;hache", "Axt"),
     {"hache"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
    {"AMarkBeforeNoH",
     EntryOf("&apos;arbre", "Baum", "4-0"),
     {"arbre"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
    {"AnEntryWithoutHeadword",
     "<entry transdir=\"0-1\">" + Sense("Substantiv", Trans("house")) + "</entry>\n",
     {"Haus"},
     Outcome::kHeadwordsDiffer,
     "",
     {}},
};

class PairingTest : public ImportTest, public ::testing::WithParamInterface<PairingCase> {};

TEST_P(PairingTest, EachEntryTakesItsStoredHeadwordOrNothingIsAdded) {
  const PairingCase& c = GetParam();
  const std::string xml = "<?xml version=\"1.0\"?>\n<dict>\n" + c.entries + "</dict>\n";
  std::vector<CString> stored;
  for (const std::string& word : c.stored) stored.emplace_back(word);
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport(xml, stored), c.outcome) << writer.Mismatch().str();
  EXPECT_EQ(writer.Lines(), c.lines);
  std::vector<std::string> refused;
  for (const auto& r : writer.Refusals()) refused.push_back(r.translation.str());
  EXPECT_EQ(refused, c.refused);
  if (c.outcome == Outcome::kAdded) {
    EXPECT_EQ(writer.Headwords(), stored);
    return;
  }
  EXPECT_TRUE(writer.Headwords().empty());
  EXPECT_EQ(writer.LineCount(), 0);
  EXPECT_FALSE(writer.Mismatch().IsEmpty());
  // The same writer takes the export with the headwords it shows.
  const std::vector<CString> shown = {CString("Haus")};
  ASSERT_EQ(writer.AddExport("<dict>" + EntryOf("Haus", "house") + "</dict>", shown),
            Outcome::kAdded);
  EXPECT_EQ(writer.Lines(), Line("Haus", "house"));
}

INSTANTIATE_TEST_SUITE_P(Exports, PairingTest, ::testing::ValuesIn(kPairingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImportTest, AFailedPairingSaysWhichEntry) {
  CTaggedListWriter writer;
  const std::string xml =
      "<dict>" + EntryOf("Haus", "house") + EntryOf("Haus &lt;num1&gt;", "home") + "</dict>";
  ASSERT_EQ(writer.AddExport(xml, {CString("Haus"), CString("Haus num2")}),
            Outcome::kHeadwordsDiffer);
  EXPECT_EQ(writer.Mismatch().str(),
            "entry 2 shows \"Haus <num1>\", not the headword \"Haus num2\"");
  ASSERT_EQ(writer.AddExport(xml, {CString("Haus")}), Outcome::kHeadwordsDiffer);
  EXPECT_EQ(writer.Mismatch().str(), "the export holds 2 entries for 1 headwords");
}

}  // namespace

namespace {

// An export of n entries "Wort<i>" / "word<i>", with its stored headwords.
std::string ExportOf(int n, std::vector<CString>& stored) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<dict xml:lang=\"DE\">\n";
  for (int i = 0; i < n; ++i) {
    const std::string word = "Wort" + std::to_string(i);
    xml += EntryOf(word.c_str(), ("word" + std::to_string(i)).c_str());
    stored.emplace_back(word);
  }
  return xml + "</dict>\n";
}

// The bytes of a text in pieces of a given size; -1 (cannot be read) from failAt on.
CTaggedListWriter::ExportBytes InPieces(const std::string& text, std::size_t piece,
                                        std::size_t failAt = std::string::npos) {
  return [&text, piece, failAt, at = std::size_t{0}](char* buffer, int size) mutable {
    if (at >= failAt) return -1;
    const std::size_t n =
        std::min({piece, static_cast<std::size_t>(size), text.size() - at, failAt - at});
    std::copy_n(text.data() + at, n, buffer);
    at += n;
    return static_cast<int>(n);
  };
}

}  // namespace

// The export is read an entry at a time: what libxml2 holds at once does not grow with it
// (3,000 entries here, a tree of megabytes when read whole).
TEST_F(ImportTest, AnExportIsReadAnEntryAtATime) {
  std::vector<CString> stored;
  const std::string xml = ExportOf(3000, stored);
  const XmlMemoryPeak memory;
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport(xml, stored), Outcome::kAdded) << writer.Mismatch().str();
  EXPECT_LT(memory.Peak(), 256 << 10);
  EXPECT_EQ(writer.LineCount(), 3000);
  EXPECT_EQ(writer.Headwords().size(), 3000u);
}

// The lines wait in a scratch file beside the path given, which has no name there: the heap
// holds per entry its headword and a few numbers, not the lines (here 1,000 bytes each).
TEST_F(ImportTest, TheLinesWaitInAScratchFileWithoutAName) {
  constexpr int kEntries = 2000;
  const std::string description(1000, 'x');
  std::string xml = "<dict>";
  std::vector<CString> stored;
  for (int i = 0; i < kEntries; ++i) {
    const std::string word = "Wort" + std::to_string(i);
    xml += "<entry transdir=\"0-1\">" + Head(word.c_str()) +
           Sense("Substantiv", Trans("word" + std::to_string(i), Descr(description))) +
           "</entry>\n";
    stored.emplace_back(word);
  }
  xml += "</dict>\n";
  const std::filesystem::path folder = std::filesystem::path(ListPath()).parent_path();
  const auto names = [&folder] {
    std::vector<std::string> out;
    for (const auto& item : std::filesystem::directory_iterator(folder))
      out.push_back(item.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::vector<std::string> namesBefore = names();
  CTaggedListWriter writer({}, ListPath());
  // In use: from the heap and as blocks of their own (large ones are mapped).
  const auto inUse = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  const std::size_t before = inUse();
  ASSERT_EQ(writer.AddExport(xml, stored), Outcome::kAdded) << writer.Mismatch().str();
  const std::size_t held = inUse() - before;
  ASSERT_EQ(writer.LineCount(), kEntries);
  EXPECT_LT(held, kEntries * description.size() / 4);
  EXPECT_EQ(names(), namesBefore);
  // Each entry reads back its own lines, in any order, and after a change of another's.
  std::string lines;
  writer.AppendLinesOf(kEntries - 1, lines);
  writer.AppendLinesOf(0, lines);
  EXPECT_EQ(lines,
            "<SourceTerm>Wort1999<TargetTerm>word1999<PartOfSpeech>n<SubjectAreas>,"
            "<TargetDescr>" +
                description + "\n" +
                "<SourceTerm>Wort0<TargetTerm>word0<PartOfSpeech>n<SubjectAreas>,"
                "<TargetDescr>" +
                description + "\n");
  ASSERT_EQ(writer.EntriesToCheck().size(), static_cast<std::size_t>(kEntries));
  // Nothing came back of Wort1 in its place, after every other entry, before every other.
  EXPECT_EQ(writer.KeepWhatComesBack(1, ""), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(1, ""), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(1, ""), 1);
  EXPECT_EQ(writer.LineCount(), kEntries - 1);
  std::string all = writer.Lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), kEntries - 1);
  EXPECT_EQ(all.find("Wort1<"), std::string::npos);
  EXPECT_NE(all.find("Wort2<"), std::string::npos);
  EXPECT_FALSE(writer.Failed());
}

// No scratch file beside the path (a folder that is not there): nothing is added, and the
// writer says so rather than handing out a list without its lines.
TEST_F(ImportTest, WithoutAScratchFileNothingIsAdded) {
  CTaggedListWriter writer({}, temp_.Native("missing/list.txt"));
  EXPECT_TRUE(writer.Failed());
  EXPECT_EQ(writer.AddExport("<dict>" + EntryOf("Haus", "house") + "</dict>", {CString("Haus")}),
            Outcome::kNoScratch);
  EXPECT_TRUE(writer.Headwords().empty());
  EXPECT_EQ(writer.LineCount(), 0);
  EXPECT_TRUE(writer.EntriesToCheck().empty());
  EXPECT_FALSE(writer.WriteLines([](std::string_view) { return true; }));
}

// Read in pieces of any size, an export gives the same lines and refusals as read whole:
// letters beyond ASCII and control bytes across the pieces' edges included.
TEST_F(ImportTest, AnExportReadInPiecesGivesWhatItGivesWhole) {
  std::string xml =
      win::Utf8ToCp1252("<dict>" + EntryOf("Häuschen", "cottage") + EntryOf("Bank", "be\x01nch") +
                        EntryOf("Öl", "oil") + "</dict>");
  const std::vector<CString> stored = {CString(win::Utf8ToCp1252("Häuschen")), CString("Bank"),
                                       CString(win::Utf8ToCp1252("Öl"))};
  CTaggedListWriter whole;
  ASSERT_EQ(whole.AddExport(xml, stored), Outcome::kAdded);
  ASSERT_EQ(whole.LineCount(), 2);
  ASSERT_EQ(whole.Refusals().size(), 1u);
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{1000}}) {
    CTaggedListWriter writer;
    ASSERT_EQ(writer.AddExportFrom(InPieces(xml, piece), stored), Outcome::kAdded) << piece;
    EXPECT_EQ(writer.Lines(), whole.Lines()) << piece;
    ASSERT_EQ(writer.Refusals().size(), 1u) << piece;
    EXPECT_EQ(writer.Refusals()[0].reason, Refusal::kControl) << piece;
  }
}

// An export that breaks off, turns out not well-formed or cannot be read on after its first
// entries adds nothing, though those entries were read; the writer takes the next export.
TEST_F(ImportTest, AnExportThatFailsLateAddsNothing) {
  std::vector<CString> stored;
  const std::string xml = ExportOf(50, stored);
  const std::size_t late = xml.find("Wort40");
  std::string broken = xml;
  broken.replace(late, 4, "<x>");
  const struct {
    const char* name;
    std::string text;
    std::size_t failAt;
  } cases[] = {
      {"cut", xml.substr(0, late), std::string::npos},
      {"not well-formed", broken, std::string::npos},
      {"unreadable", xml, late},
  };
  for (const auto& c : cases) {
    CTaggedListWriter writer;
    EXPECT_EQ(writer.AddExportFrom(InPieces(c.text, 100, c.failAt), stored), Outcome::kNoExport)
        << c.name;
    EXPECT_TRUE(writer.Headwords().empty()) << c.name;
    EXPECT_EQ(writer.LineCount(), 0) << c.name;
    EXPECT_TRUE(writer.Refusals().empty()) << c.name;
    EXPECT_TRUE(writer.EntriesToCheck().empty()) << c.name;
    ASSERT_EQ(writer.AddExportFrom(InPieces(xml, 100), stored), Outcome::kAdded) << c.name;
    EXPECT_EQ(writer.LineCount(), 50) << c.name;
  }
}

// The check of what comes back, entry by entry: an entry whose lines came back the same is
// done; a line that came back otherwise is tried with its frame, and only its entry is
// checked again; one without a frame is tried after every other entry, then before every
// other entry, each time with the list as it stands, and then refused.
TEST_F(ImportTest, OnlyEntriesWithALineThatCameBackOtherwiseAreCheckedAgain) {
  const std::string anziehen = "<entry transdir=\"0-1\">" + Head("anziehen") +
                               "<sense sid=\"3\">\n<pos>Verb</pos>\n<syntax><extended>(sich) "
                               "anziehen</extended></syntax>\n" +
                               Trans("get dressed", "", "Verb") + "</sense>\n</entry>\n";
  const std::string haus = EntryOf("Haus", "house");
  const std::string bank = EntryOf("Bank", "bench");
  const std::string xml = "<dict>" + haus + anziehen + bank + "</dict>";
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport(xml, {CString("Haus"), CString("anziehen"), CString("Bank")}),
            Outcome::kAdded);
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{0, 1, 2}));
  std::string lines;
  writer.AppendLinesOf(1, lines);
  EXPECT_EQ(lines, "<SourceTerm>anziehen<TargetTerm>get dressed<PartOfSpeech>v<SubjectAreas>,\n");

  EXPECT_EQ(writer.KeepWhatComesBack(0, haus), 0);  // the same
  EXPECT_EQ(writer.KeepWhatComesBack(1, bank), 0);  // otherwise: its frame is tried
  EXPECT_EQ(writer.KeepWhatComesBack(2, ""), 0);    // nothing came back: tried last
  ASSERT_EQ(writer.EntriesToCheck(), std::vector<std::size_t>{1});
  lines.clear();
  writer.AppendLinesOf(1, lines);
  EXPECT_EQ(lines,
            "<SourceTerm>sich anziehen<TargetTerm>get dressed<PartOfSpeech>v<SubjectAreas>,\n");
  EXPECT_EQ(writer.KeepWhatComesBack(1, anziehen), 0);
  // Lines changed and an entry moved: the list as it stands is checked once more, whole, in
  // the order it is written.
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{0, 1, 2}));
  EXPECT_EQ(writer.KeepWhatComesBack(0, haus), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(1, anziehen), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(2, ""), 0);  // tried first
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{2, 0, 1}));
  EXPECT_EQ(writer.KeepWhatComesBack(2, ""), 1);  // nowhere: refused
  EXPECT_EQ(writer.KeepWhatComesBack(0, haus), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(1, anziehen), 0);
  // Bank went, beside which anziehen's first form came back otherwise: it is tried again.
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{0, 1}));
  lines.clear();
  writer.AppendLinesOf(1, lines);
  EXPECT_EQ(lines, "<SourceTerm>anziehen<TargetTerm>get dressed<PartOfSpeech>v<SubjectAreas>,\n");
  EXPECT_EQ(writer.KeepWhatComesBack(0, haus), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(1, anziehen), 0);
  EXPECT_TRUE(writer.EntriesToCheck().empty());
  EXPECT_EQ(writer.Lines(), Line("Haus", "house") +
                                "<SourceTerm>anziehen<TargetTerm>get "
                                "dressed<PartOfSpeech>v<SubjectAreas>,\n");
  ASSERT_EQ(writer.Refusals().size(), 1u);
  EXPECT_EQ(writer.Refusals()[0].reason, Refusal::kNotRoundTrippable);
  EXPECT_EQ(writer.Refusals()[0].translation.str(), "bench");
  EXPECT_EQ(writer.LineCount(), 2);
}

namespace {

// A phrasal verb of the export: its source frame names the particle ("look after
// (s.o./s.th.)"), its translation's frame the reflexive and the preposition.
std::string LookAfter(const std::string& slots) {
  return "<entry transdir=\"1-0\">" + Head("look after") +
         "<sense sid=\"3\">\n<pos>Verb</pos>\n<syntax><extended>look after "
         "(s.o./s.th.)</extended></syntax>\n" +
         Trans("sich k\xFCmmern",
               "<syntax><simple>reflexiv</simple><slottrans>" + slots + "</slottrans></syntax>\n",
               "Verb") +
         "</sense>\n</entry>\n";
}

}  // namespace

// A line that comes back otherwise is tried with both frames, then with the translation's
// frame alone (a source frame may make the import file the line under another headword),
// and only then refused.
TEST_F(ImportTest, ALineIsTriedWithTheTranslationsFrameAloneBeforeItIsRefused) {
  const std::string asStored = LookAfter("sich (um jdn./etw.) k\xFCmmern");
  const std::string otherwise = LookAfter("sich (jdm./etw.) k\xFCmmern");
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport("<dict>" + asStored + "</dict>", {CString("look after")}),
            Outcome::kAdded);
  const std::string tried[] = {
      "<SourceTerm>look after<TargetTerm>sich k\xFCmmern<PartOfSpeech>v<SubjectAreas>,\n",
      "<SourceTerm>look after s.o./s.th.<TargetTerm>sich um jdn./etw. "
      "k\xFCmmern<PartOfSpeech>v<SubjectAreas>,\n",
      "<SourceTerm>look after<TargetTerm>sich um jdn./etw. "
      "k\xFCmmern<PartOfSpeech>v<SubjectAreas>,\n",
  };
  for (const std::string& line : tried) {
    ASSERT_EQ(writer.EntriesToCheck(), std::vector<std::size_t>{0}) << line;
    std::string lines;
    writer.AppendLinesOf(0, lines);
    ASSERT_EQ(lines, line);
    // Each but the last comes back otherwise.
    EXPECT_EQ(writer.KeepWhatComesBack(0, &line == &tried[2] ? asStored : otherwise), 0);
  }
  // The whole list once more, as it stands.
  ASSERT_EQ(writer.EntriesToCheck(), std::vector<std::size_t>{0});
  EXPECT_EQ(writer.KeepWhatComesBack(0, asStored), 0);
  EXPECT_TRUE(writer.EntriesToCheck().empty());
  EXPECT_EQ(writer.Lines(), tried[2]);
  EXPECT_TRUE(writer.Refusals().empty());
}

// What one entry's lines make may hang on another's (a noun's gender taken from a verb of
// the list): once a line went, the entries that came back the same beside it are checked
// again with the list as it will be written, and one that now comes back otherwise (here
// with another gender) is refused, not written.
TEST_F(ImportTest, OnceALineWentEveryEntryIsCheckedAgainWithTheListAsItStands) {
  const std::string haus = EntryOf("Haus", "house");
  const std::string bank = EntryOf("Bank", "bench");
  std::string hausOtherwise = haus;
  const std::size_t gender = hausOtherwise.find("<gender>das</gender>");
  ASSERT_NE(gender, std::string::npos);
  hausOtherwise.replace(gender, 20, "<gender>die</gender>");
  CTaggedListWriter writer;
  ASSERT_EQ(
      writer.AddExport("<dict>" + haus + bank + "</dict>", {CString("Haus"), CString("Bank")}),
      Outcome::kAdded);
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(writer.KeepWhatComesBack(0, haus), 0);
  // Bank comes back nowhere: tried after Haus, then before it, then refused.
  EXPECT_EQ(writer.KeepWhatComesBack(1, ""), 0);
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(writer.KeepWhatComesBack(0, haus), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(1, ""), 0);
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{1, 0}));
  EXPECT_EQ(writer.KeepWhatComesBack(1, ""), 1);
  EXPECT_EQ(writer.KeepWhatComesBack(0, haus), 0);
  // Without Bank, Haus comes back otherwise, wherever it stands.
  for (int place = 0; place < 3; ++place) {
    ASSERT_EQ(writer.EntriesToCheck(), std::vector<std::size_t>{0}) << place;
    EXPECT_EQ(writer.KeepWhatComesBack(0, hausOtherwise), place == 2 ? 1 : 0) << place;
  }
  EXPECT_TRUE(writer.EntriesToCheck().empty());
  EXPECT_EQ(writer.LineCount(), 0);
  ASSERT_EQ(writer.Refusals().size(), 2u);
  EXPECT_EQ(writer.Refusals()[1].translation.str(), "house");
  EXPECT_EQ(writer.Refusals()[1].reason, Refusal::kNotRoundTrippable);
}

// Where every round was recorded, the search for what to check again after a change takes
// what each entry read and wrote from the recordings, and of the lines only the subject-area
// names: an entry naming an area as a changed one does in another case is checked again
// (the import shows the name that created the area); one naming none, or an area only alike,
// is not.
TEST_F(ImportTest, AfterARecordedRoundAnAreaNamedInAnotherCaseStillLinksEntries) {
  const auto withArea = [](const char* shown, const char* target, const char* area) {
    return std::string("<entry transdir=\"0-1\">") + Head(shown) +
           Sense("Substantiv", Trans(target, std::string("<subjarea>") + area + "</subjarea>\n")) +
           "</entry>\n";
  };
  const std::string entries[] = {withArea("Haus", "house", "Bauwesen"),
                                 withArea("Bank", "bench", "bauwesen"),
                                 EntryOf("Tisch", "table"),
                                 withArea("Stuhl", "chair", "Recht"),
                                 withArea("Zaun", "fence", "Bauwesen2"),
                                 EntryOf("Tor", "gate")};
  std::string xml = "<dict>";
  for (const std::string& entry : entries) xml += entry;
  xml += "</dict>";
  CTaggedListWriter writer;
  writer.SetWholeRechecksUpTo(0);
  ASSERT_EQ(writer.AddExport(xml, {CString("Haus"), CString("Bank"), CString("Tisch"),
                                   CString("Stuhl"), CString("Zaun"), CString("Tor")}),
            Outcome::kAdded);
  // A round as the check runs it: recorded, each entry reading and writing nothing.
  const auto round = [&writer](const std::vector<std::size_t>& entries,
                               const std::vector<std::string>& back) {
    KeyRecording recording = writer.RecordingFor(entries);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      writer.KeepWhatComesBack(entries[i], back[i]);
      recording.keysOf(i, RecordedKeys{});
    }
    writer.RoundRecorded(recording);
  };
  std::vector<std::size_t> checked = writer.EntriesToCheck();
  ASSERT_EQ(checked.size(), 6u);
  // Haus comes back nowhere: it moves after the others, and the entries it may change are
  // checked with it.
  round(checked, {"", entries[1], entries[2], entries[3], entries[4], entries[5]});
  EXPECT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{1, 0}));
}

// A line moved on to its frame while a line beside it still stood starts again from its
// first form once that line went: the lines written are those an export of what they give
// would write (the first form that comes back), so export, import and export give the same.
TEST_F(ImportTest, ALineGoesBackToItsFirstFormOnceALineBesideItWent) {
  const std::string framed =
      "<sense sid=\"3\">\n<pos>Verb</pos>\n<syntax><extended>(sich) "
      "anziehen</extended></syntax>\n" +
      Trans("get dressed", "", "Verb") + "</sense>\n";
  const std::string plain =
      "<sense sid=\"4\">\n<pos>Verb</pos>\n" + Trans("attract", "", "Verb") + "</sense>\n";
  const auto entry = [](const std::string& senses) {
    return "<entry transdir=\"0-1\">" + Head("anziehen") + senses + "</entry>\n";
  };
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport("<dict>" + entry(framed + plain) + "</dict>", {CString("anziehen")}),
            Outcome::kAdded);
  const std::string first =
      "<SourceTerm>anziehen<TargetTerm>get dressed<PartOfSpeech>v<SubjectAreas>,\n";
  ASSERT_EQ(writer.EntriesToCheck(), std::vector<std::size_t>{0});
  // Neither came back: the first moves on to its frame; the second has none, so the entry
  // is tried after and before every other entry (each from its first form), and it goes.
  long refused = writer.KeepWhatComesBack(0, "");
  for (int round = 0; round < 4 && refused == 0 && !writer.EntriesToCheck().empty(); ++round)
    refused = writer.KeepWhatComesBack(0, entry(framed));
  EXPECT_EQ(refused, 1);
  for (int round = 0; round < 4 && !writer.EntriesToCheck().empty(); ++round) {
    std::string lines;
    writer.AppendLinesOf(0, lines);
    EXPECT_EQ(lines, first) << round;
    EXPECT_EQ(writer.KeepWhatComesBack(0, entry(framed)), 0);
  }
  EXPECT_TRUE(writer.EntriesToCheck().empty());
  EXPECT_EQ(writer.Lines(), first);
  EXPECT_EQ(writer.LineCount(), 1);
}

// The same across entries: a line moved on to its frame while another entry's line stood
// beside it (one that filled a target's index text, say, so that the first form could not be
// stored) starts again from its first form once that line went, and is written so where it
// comes back so; what went never stands in the list written.
TEST_F(ImportTest, ALineGoesBackToItsFirstFormOnceAnotherEntrysLineWent) {
  const std::string framed =
      "<sense sid=\"3\">\n<pos>Verb</pos>\n<syntax><extended>(sich) "
      "anziehen</extended></syntax>\n" +
      Trans("get dressed", "", "Verb") + "</sense>\n";
  const std::string anziehen =
      "<entry transdir=\"0-1\">" + Head("anziehen") + framed + "</entry>\n";
  const std::string bank = EntryOf("Bank", "bench");
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport("<dict>" + anziehen + bank + "</dict>",
                             {CString("anziehen"), CString("Bank")}),
            Outcome::kAdded);
  const std::string first =
      "<SourceTerm>anziehen<TargetTerm>get dressed<PartOfSpeech>v<SubjectAreas>,\n";
  ASSERT_EQ(writer.EntriesToCheck(), (std::vector<std::size_t>{0, 1}));
  // Beside Bank, anziehen's first form does not come back: it moves on to its frame, which
  // comes back. Bank never comes back and goes.
  EXPECT_EQ(writer.KeepWhatComesBack(0, ""), 0);
  EXPECT_EQ(writer.KeepWhatComesBack(1, ""), 0);
  long refused = 0;
  for (int round = 0; round < 12; ++round) {
    const std::vector<std::size_t> entries = writer.EntriesToCheck();
    if (entries.empty()) break;
    for (const std::size_t entry : entries)
      refused += writer.KeepWhatComesBack(entry, entry == 0 ? anziehen : "");
  }
  EXPECT_TRUE(writer.EntriesToCheck().empty());
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(writer.Lines(), first);
  EXPECT_EQ(writer.LineCount(), 1);
}

// A line that comes back otherwise however it is written is tried three times and refused.
TEST_F(ImportTest, ALineThatNeverComesBackTheSameIsRefusedAfterItsThreeForms) {
  const std::string asStored = LookAfter("sich (um jdn./etw.) k\xFCmmern");
  const std::string otherwise = LookAfter("sich (jdm./etw.) k\xFCmmern");
  CTaggedListWriter writer;
  ASSERT_EQ(writer.AddExport("<dict>" + asStored + "</dict>", {CString("look after")}),
            Outcome::kAdded);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(writer.EntriesToCheck(), std::vector<std::size_t>{0}) << round;
    EXPECT_EQ(writer.KeepWhatComesBack(0, otherwise), round == 2 ? 1 : 0) << round;
  }
  EXPECT_TRUE(writer.EntriesToCheck().empty());
  EXPECT_EQ(writer.LineCount(), 0);
  ASSERT_EQ(writer.Refusals().size(), 1u);
  EXPECT_EQ(writer.Refusals()[0].reason, Refusal::kNotRoundTrippable);
}

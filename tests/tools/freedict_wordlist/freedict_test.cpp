// The converter on small dictd files written here: base-64 offsets, gzip'ed text, entries
// with grammar, numbered senses, domains, glosses, labels to skip, other parts of speech and
// text Windows-1252 cannot write.

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/tools/freedict_wordlist/freedict.h"

namespace {

using freedict::Counts;
using freedict::Layout;

// Inverse of DecodeNumber for values from 0 up: digits come out lowest first and are put in front,
// so 116 gives "0" (52), then "B" (1), making "B0". The loop runs at least once because 0 must be
// written as "A"; DecodeNumber refuses an empty number.
std::string Base64(long value) {
  static const char* const kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string digits;
  do {
    digits.insert(digits.begin(), kAlphabet[value % 64]);
    value /= 64;
  } while (value > 0);
  return digits;
}

// Writes "<name>.index" and "<name>.dict.dz" holding the entries (each a UTF-8 text).
void WriteDictd(const testsupport::TempFolder& temp, const std::vector<std::string>& entries) {
  std::string dict;
  std::ofstream index(temp.Native("d.index"), std::ios::binary);
  for (const std::string& text : entries) {
    // A text that opens with a blank gets an empty key. That does no harm, since Convert looks at
    // the key just for the "00-database-" prefix and ParseEntry takes the headword from the text.
    const std::string headword = text.substr(0, text.find_first_of(" \n"));
    // The size of dict before the text is appended is the entry's offset, so this line must stay
    // ahead of the append. Two texts of 14 bytes get offsets 0 and 14, written "A" and "O".
    index << headword << "\t" << Base64(static_cast<long>(dict.size())) << "\t"
          << Base64(static_cast<long>(text.size())) << "\n";
    dict += text;
  }
  gzFile out = gzopen(temp.Native("d.dict.dz").c_str(), "wb");
  // A fatal assertion leaves this helper only; the calling test goes on and then fails on reading
  // the file.
  ASSERT_NE(out, nullptr);
  gzwrite(out, dict.data(), static_cast<unsigned>(dict.size()));
  // Closing writes out the rest of the compressed data and the gzip trailer, without which
  // ReadDict would find the file damaged.
  gzclose(out);
}

// The separator "@@@" makes empty columns visible: nine @ signs in a row are three separators with
// two empty columns between them.
std::vector<std::string> Lines(const std::vector<freedict::Translation>& all, Layout layout) {
  std::vector<std::string> out;
  for (const auto& t : all) out.push_back(freedict::FormatLine(t, layout, "@@@"));
  return out;
}

TEST(FreedictTest, DecodesIndexNumbers) {
  EXPECT_EQ(freedict::DecodeNumber("A"), 0);
  // B is 1 and 0 is 52, so a swapped digit order would show here.
  EXPECT_EQ(freedict::DecodeNumber("B0"), 64 + 52);
  EXPECT_EQ(freedict::DecodeNumber("/"), 63);
  EXPECT_EQ(freedict::DecodeNumber(""), -1);
  EXPECT_EQ(freedict::DecodeNumber("a-b"), -1);
  // Nine of these digits already give 2^54 - 1, above the limit of 2^50, so the tenth is refused.
  EXPECT_EQ(freedict::DecodeNumber(std::string(20, '/')), -1);
}

TEST(FreedictTest, ConvertsEntriesOfTheKnownPartsOfSpeech) {
  testsupport::TempFolder temp("freedict");
  WriteDictd(
      temp,
      {
          "00-database-info\nThis file was converted ...\n\n",
          "Haus /haʊ̯s/ <neut, n, sg>\n 1. [arch.] house (building) <n>, home\n 2. dynasty\n"
          "   Synonym: {Gebäude}\n   Note: not a flat\n\n see: {Häuser}\n\n",
          "laufen /ˈlaʊ̯fn̩/ <v, intrans>\n run, walk\n      \"schnell laufen\"  - run fast\n\n",
          "schnell <adj>\nquick, fast\n\n",
          "abblitzend /ˈapblˌɪtsənt/\nbeing sent packing\n\n",
          "Łódź <pn>\nLodz\n\n",
          "Chemie <fem, n>\n1,4-dichlorobenzene, ŋ-sound\n\n",
      });
  Counts counts;
  const auto all = freedict::Convert(freedict::ReadIndex(temp.Native("d.index")),
                                     freedict::ReadDict(temp.Native("d.dict.dz")), 1, counts);
  // The order is that of the index, then of the lines within an entry. Missing here are the quoted
  // example, the "Synonym:" and "Note:" lines, and "see:", which stands behind the blank line that
  // ends the translations.
  EXPECT_EQ(Lines(all, Layout::Separated),
            (std::vector<std::string>{"Haus@@@house@@@n@@@@@@@@@building", "Haus@@@home@@@n",
                                      "Haus@@@dynasty@@@n", "laufen@@@run@@@v", "laufen@@@walk@@@v",
                                      "schnell@@@quick@@@adj", "schnell@@@fast@@@adj",
                                      "Chemie@@@1,4-dichlorobenzene@@@n"}));
  // Seven texts were written, but the "00-database-" one is skipped before ParseEntry counts it.
  EXPECT_EQ(counts.entries, 6);
  EXPECT_EQ(counts.otherPos, 1);    // abblitzend
  // The first is a headword, which costs its whole entry; the second is one translation, and its
  // neighbour on the line is still kept.
  EXPECT_EQ(counts.unmappable, 2);  // Łódź, ŋ-sound
  EXPECT_EQ(counts.translations, 8);
  EXPECT_EQ(Lines({all[0]}, Layout::Tagged),
            (std::vector<std::string>{
                "<TargetTerm>house<SourceTerm>Haus<PartOfSpeech>n<TargetDescr>building"}));
}

// Labels, glued abbreviations and glosses go into the description, never into the target.
TEST(FreedictTest, LabelsAndAbbreviationsBecomeTheDescription) {
  struct Case {
    const char* piece;
    const char* target;
    const char* description;
  };
  // These are pieces as SplitTranslations hands them on, already cut at commas. The last two rows
  // show the limits of removing a sense number: "Seite 2" lacks the dot, and "2." has no blank and
  // thus no word before it.
  const Case cases[] = {
      {"colour fastness <n> [Br.]", "colour fastness", "[Br.]"},
      {"the nuts and bolts [coll.]", "the nuts and bolts", "[coll.]"},
      {"street <n>St", "street", "St"},
      {"avenue <n>Ave", "avenue", "Ave"},
      {"house (building) <n>", "house", "building"},
      {"demo <n> [coll.] [Am.]", "demo", "[coll.] [Am.]"},
      {"wing (of a building) <n> [arch.]", "wing", "of a building [arch.]"},
      {"/\xcb\x8c\xc9\x9bst\xcb\x88\x65\xcb\x90/", "", ""},
      {"1,4-dichlorobenzene", "1,4-dichlorobenzene", ""},
      {"open [label", "open [label", ""},
      // A sense number left behind the last translation of the sense before it.
      {"unterst\xc3\xbctzen 2.", "unterst\xc3\xbctzen", ""},
      {"lesen 12.", "lesen", ""},
      {"Seite 2", "Seite 2", ""},
      {"2.", "2.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.piece);
    const freedict::Piece piece = freedict::SplitPiece(c.piece);
    EXPECT_EQ(piece.target, c.target);
    EXPECT_EQ(piece.description, c.description);
  }
  // In a whole entry: the pronunciation after a glued abbreviation is no line of its own.
  testsupport::TempFolder temp("freedict");
  // The e of the headword is written \x65 because a hex escape takes in all hex digits after it,
  // and a plain e would become part of \x9f. The stray blanks around the commas test the trimming
  // of pieces.
  WriteDictd(temp, {"Stra\xc3\x9f\x65 <fem, n, sg>\nstreet <n>St,  /\xcb\x8c\xc9\x9bst/ , "
                    "road <n> [Br.] , highway <n> [Am.]\n\n"});
  Counts counts;
  const auto all = freedict::Convert(freedict::ReadIndex(temp.Native("d.index")),
                                     freedict::ReadDict(temp.Native("d.dict.dz")), 1, counts);
  EXPECT_EQ(Lines(all, Layout::Separated),
            (std::vector<std::string>{"Stra\xdf\x65@@@street@@@n@@@@@@@@@St",
                                      "Stra\xdf\x65@@@road@@@n@@@@@@@@@[Br.]",
                                      "Stra\xdf\x65@@@highway@@@n@@@@@@@@@[Am.]"}));
  // The phonetic letters have no Windows-1252 form, so a count of 0 shows that the pronunciation
  // was dropped before the conversion.
  EXPECT_EQ(counts.unmappable, 0);
}

TEST(FreedictTest, EveryNthEntryAndDamagedFiles) {
  testsupport::TempFolder temp("freedict");
  WriteDictd(temp, {"eins <n>\none\n\n", "zwei <n>\ntwo\n\n", "drei <n>\nthree\n\n"});
  Counts counts;
  const auto index = freedict::ReadIndex(temp.Native("d.index"));
  // A step of 2 visits positions 0 and 2, so the entry at 1 is left out.
  const auto all =
      freedict::Convert(index, freedict::ReadDict(temp.Native("d.dict.dz")), 2, counts);
  EXPECT_EQ(Lines(all, Layout::Separated),
            (std::vector<std::string>{"eins@@@one@@@n", "drei@@@three@@@n"}));
  // An entry beyond the text is counted, never read.
  Counts shortCounts;
  // The text has 4 bytes and the first entry alone needs 14, so all three ranges reach past its
  // end.
  EXPECT_TRUE(freedict::Convert(index, "eins", 1, shortCounts).empty());
  EXPECT_EQ(shortCounts.unmappable, 3);
  // The temporary stream closes the file at the end of the statement, before ReadIndex opens it.
  // The first line already fails, having one tab where two are needed.
  std::ofstream(temp.Native("bad.index")) << "Haus\tB0\n"
                                          << "kaputt\n";
  EXPECT_THROW(freedict::ReadIndex(temp.Native("bad.index")), std::runtime_error);
  EXPECT_THROW(freedict::ReadIndex(temp.Native("none.index")), std::runtime_error);
  EXPECT_THROW(freedict::ReadDict(temp.Native("none.dict.dz")), std::runtime_error);
}

}  // namespace

namespace {

// The Spanish-German dictionary names masculine and feminine forms together and leads some
// headwords with labels: its first form is the headword, each form of a translation a line
// of its own, a gloss alone no translation; swapped, the lines are German-Spanish.
TEST(FreedictTest, FirstFormsOfTheSpanishGermanDictionary) {
  struct Case {
    const char* headword;
    const char* first;
  };
  // Labels are taken off one after another with the blanks between them, then the text is cut at
  // the first comma and blank. A label that is not closed is kept as part of the headword.
  const Case cases[] = {
      {"modisto, | modista", "modisto"},          {"claro, clara", "claro"},
      {"[Chile]  [coloq.] paco, | paca", "paco"}, {" [Am.] aeromoza", "aeromoza"},
      {"casa rodante", "casa rodante"},           {"[unclosed casa", "[unclosed casa"},
  };
  for (const Case& c : cases) EXPECT_EQ(freedict::FirstForm(c.headword), c.first) << c.headword;

  testsupport::TempFolder temp("freedict");
  // These entries end without a blank line, so their last translations are read up to the end of
  // the text that Convert cuts out by offset and length.
  WriteDictd(temp,
             {"modisto, | modista /mo\xc3\xb0\xcb\x88isto/ /mo\xc3\xb0\xcb\x88ista/ <n, f>\n"
              "Schneider, | Schneiderin <n, f>\n",
              " [Am.] aeromoza /a/ <n, f>\nStewardess <n, f>\n",
              "abordaje /a/ <n, m>\n1. Entern <n, n>\n2. Zusammensto\xc3\x9f <n, m>, (Schiffe)\n",
              "abrir /a/ <v>\n\xc3\xb6\x66\x66nen\n"});
  Counts counts;
  const auto all = freedict::Convert(freedict::ReadIndex(temp.Native("d.index")),
                                     freedict::ReadDict(temp.Native("d.dict.dz")), 1, counts,
                                     freedict::Glosses::None, freedict::Forms::First);
  // "Schneider, | Schneiderin" becomes two lines because the comma divides it and the bar is then
  // removed. "(Schiffe)" gives no line, and the comma inside "<n, m>" does not divide.
  EXPECT_EQ(
      Lines(all, Layout::Separated),
      (std::vector<std::string>{"modisto@@@Schneider@@@n", "modisto@@@Schneiderin@@@n",
                                "aeromoza@@@Stewardess@@@n", "abordaje@@@Entern@@@n",
                                "abordaje@@@Zusammensto\xdf@@@n", "abrir@@@\xf6\x66\x66nen@@@v"}));
  // Swapped works on a copy, and the part of speech stays with its line while the two words change
  // places.
  EXPECT_EQ(
      Lines(freedict::Swapped(all), Layout::Separated),
      (std::vector<std::string>{"Schneider@@@modisto@@@n", "Schneiderin@@@modisto@@@n",
                                "Stewardess@@@aeromoza@@@n", "Entern@@@abordaje@@@n",
                                "Zusammensto\xdf@@@abordaje@@@n", "\xf6\x66\x66nen@@@abrir@@@v"}));
  // As written, the forms stay as the file gives them.
  Counts written;
  // Leaving out the last two arguments selects Glosses::None and Forms::AsWritten, so the same
  // files now give the headword with both forms and the bar.
  const auto asWritten =
      freedict::Convert(freedict::ReadIndex(temp.Native("d.index")),
                        freedict::ReadDict(temp.Native("d.dict.dz")), 1, written);
  EXPECT_EQ(asWritten.front().source, "modisto, | modista");
}

}  // namespace

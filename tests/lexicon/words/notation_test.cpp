/*
 * Reads and writes the compact texts in which a word keeps its subject areas, semantic types,
 * segments, adjective markers, frames and syntax parts. Most tests fill one word, let it write a
 * field and parse that field into a second, new word, so that nothing left in the first can hide a
 * loss. Subject areas have two forms: an "sa(...)" group among the source features and a list with
 * '|' in the transfer record. Writers get the size of the field, and the tests pin down what
 * happens when it is too small.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lexicon/complements/semtypetable.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/words/noun.h"
#include "lexicon/words/verb.h"
#include "testwords.h"

namespace {

// Flattens the list in its stored order, as in "k1,k2", so one comparison covers number, order and
// text. The untyped elements must be CWordSubjectArea objects, which is what AddKeys puts in.
std::string Keys(const CWord& w) {
  std::string out;
  for (int i = 0; i < w.m_SubjectAreas.GetSize(); ++i)
    out += std::string(i ? "," : "") + static_cast<CWordSubjectArea*>(w.m_SubjectAreas[i])->m_Key;
  return out;
}

// Flags are printed in decimal: 0x40 shows as 64 and 0x1000 as 4096.
std::string Segments(const CWord& w) {
  std::string out;
  for (int i = 0; i < w.m_Segments.GetSize(); ++i) {
    const auto* s = static_cast<CMultiwordPart*>(w.m_Segments[i]);
    out += std::string(i ? "," : "") + s->m_Text.str() + "/" + std::to_string(s->m_Flags);
  }
  return out;
}

void AddKeys(CWord& w, std::initializer_list<const char*> keys) {
  for (const char* k : keys) w.m_SubjectAreas.Add(new CWordSubjectArea("", k));
}

// The prefix is what the feature field holds before the write. Features and transfer are the two
// texts expected from the same region and keys.
struct SubjectAreaCase {
  int region;
  std::initializer_list<const char*> keys;
  const char* prefix;
  const char* features;
  const char* transfer;
};

TEST(Notation, SubjectAreasInBothFields) {
  // Region 2 is written as "ae" and 1 as "be", ahead of the keys. In the transfer form the keys
  // get parentheses only after a region: "be&(k1 '|' k2)" but "k1 '|' k2". Without region and keys
  // nothing is added, not even an empty group.
  const SubjectAreaCase cases[] = {
      {2, {}, "", "sa(ae)", "ae"},
      {2, {"x1"}, "", "sa(ae&x1)", "ae&(x1)"},
      {1, {"k1", "k2"}, "post", "post&sa(be&k1&k2)", "be&(k1 '|' k2)"},
      {0, {"k1", "k2"}, "", "sa(k1&k2)", "k1 '|' k2"},
      {0, {}, "t", "t", ""},
  };
  for (const auto& c : cases) {
    CNoun w;
    w.m_Region = c.region;
    AddKeys(w, c.keys);
    sourcepart r{};
    // The writer appends to the field, so "post" becomes "post&sa(...)"; an empty field gets no
    // leading "&".
    CopyField(r.features, c.prefix);
    ASSERT_EQ(w.WriteSubjectAreas(r.features, sizeof r.features), 0);
    EXPECT_STREQ(r.features, c.features);
    transpart t{};
    ASSERT_EQ(w.WriteTransferSubjectAreas(t.subjectAreas, sizeof t.subjectAreas), 0);
    EXPECT_STREQ(t.subjectAreas, c.transfer);

    CNoun back;
    back.ParseTransferSubjectAreas(t.subjectAreas);
    EXPECT_EQ(back.m_Region, c.region) << c.transfer;
    EXPECT_EQ(Keys(back), Keys(w)) << c.transfer;
  }
}

TEST(Notation, TransferSubjectAreaTokens) {
  const struct {
    const char* text;
    int region;
    const char* keys;
  } cases[] = {
      {"k1 '|' k2", 0, "k1,k2"},   {"be", 1, ""},  {"'oest'", 4, ""}, {"(a&b)", 0, "a,b"},
      {"am&(x '|' y)", 16, "x,y"}, {"a>b", 0, ""}, {"", 0, ""},
  };
  for (const auto& c : cases) {
    CNoun w;
    // The leftover region 9 must be replaced even by a text that names none, which gives 0.
    w.m_Region = 9;
    EXPECT_EQ(w.ParseTransferSubjectAreas(c.text), 0);
    EXPECT_EQ(w.m_Region, c.region) << c.text;
    EXPECT_EQ(Keys(w), c.keys) << c.text;
  }
}

TEST(Notation, OverlongSubjectAreaTokenIsAnError) {
  CNoun w;
  // The first token has 101 characters. The error stops the whole parse, so the valid "b" is not
  // added either.
  const std::string text = "(" + std::string(101, 'k') + "&b)";
  EXPECT_EQ(w.ParseTransferSubjectAreas(text.c_str()), -1);
  EXPECT_EQ(w.m_SubjectAreas.GetSize(), 0);
}

TEST(Notation, TransferSubjectAreasLeaveOutKeysBeyondTheField) {
  CNoun w;
  // The separator " '|' " takes 5 characters, so the second key would bring the list to 125 and is
  // left out. The third is still tried and fits at 66. The result 1 tells the caller that a key is
  // missing.
  AddKeys(w, {std::string(60, 'a').c_str(), std::string(60, 'b').c_str(), "c"});
  transpart t{};
  EXPECT_EQ(w.WriteTransferSubjectAreas(t.subjectAreas, sizeof t.subjectAreas), 1);
  EXPECT_EQ(std::string(t.subjectAreas), std::string(60, 'a') + " '|' c");
}

TEST(Notation, SourceFeaturesReadTheCallersTextWithoutChangingIt) {
  CNoun w;
  char text[] = "sa(be&k1)&human&nomw&hmu";
  // The pieces go to four places: "be" and "k1" to region and keys, "human" to the semantic types,
  // "nomw" to m_NoFrameOutput and "hmu" to m_UsageOption.
  w.ParseSourceFeatures(text);
  EXPECT_STREQ(text, "sa(be&k1)&human&nomw&hmu");
  EXPECT_EQ(w.m_Region, 1);
  EXPECT_EQ(Keys(w), "k1");
  ASSERT_EQ(w.m_SemTypes.GetSize(), 1);
  EXPECT_STREQ(*static_cast<CStringElement*>(w.m_SemTypes[0]),
               SemTypeLabelFromCode("human", 0, nullptr));
  EXPECT_EQ(w.m_NoFrameOutput, 1);
  EXPECT_EQ(w.m_UsageOption, 1);
}

// A subject-area key holding a bracket comes back whole from the features the sense wrote:
// the group ends with the piece that ends with its bracket.
TEST(Notation, SubjectAreaKeysWithABracketComeBackWhole) {
  const struct {
    std::initializer_list<const char*> keys;
    const char* read;  // the keys read back
  } cases[] = {{{"x)y"}, "x)y"}, {{"a(b)"}, "a(b)"}, {{"x)y", "z"}, "x)y,z"}, {{"k"}, "k"}};
  for (const auto& c : cases) {
    CNoun written;
    AddKeys(written, c.keys);
    char features[200] = {};
    ASSERT_EQ(written.WriteSubjectAreas(features, sizeof features), 0);
    // The added "&nomw" shows where the group ends. In "sa(x)y&z)&nomw" the piece "x)y" holds a
    // bracket but does not end with one, so the group runs on to "z)".
    std::string text = std::string(features) + "&nomw";
    CNoun read;
    read.ParseSourceFeatures(text.c_str());
    EXPECT_EQ(Keys(read), c.read) << text;
    EXPECT_EQ(read.m_NoFrameOutput, 1) << text;
  }
}

TEST(Notation, SemanticTypesCombine) {
  const struct {
    std::initializer_list<const char*> labels;
    int expected;
  } cases[] = {{{"m\xe4nnlich", "Mensch"}, 1}, {{"m\xe4nnlich", "Mensch", "Institution"}, 3}};
  for (const auto& c : cases) {
    std::string features;
    for (const char* l : c.labels)
      features += std::string(features.empty() ? "" : "&") + SemTypeCodeFromLabel(l, 0, 0, 1);
    CNoun w;
    w.ParseSourceFeatures(features.c_str());
    ASSERT_EQ(w.m_SemTypes.GetSize(), c.expected) << features;
    if (c.expected == 1) {
      EXPECT_STREQ(*static_cast<CStringElement*>(w.m_SemTypes[0]),
                   SemTypeLabelFromCode("male&human", 0, nullptr));
    }
  }
}

TEST(Notation, FeatureTokenSeMarksOnlyVerbs) {
  CVerb v;
  v.ParseSourceFeatures("se&sa(k)");
  EXPECT_EQ(v.m_BeAuxiliary, 1);
  CNoun n;
  n.ParseSourceFeatures("se");
  // For a noun the token is dropped and does not turn up as an unknown semantic type.
  EXPECT_EQ(n.m_SemTypes.GetSize(), 0);
}

// Every piece of the feature field, however it is cut: empty pieces, quotes, a group that
// never closes, markers inside and outside a group.
TEST(Notation, SourceFeaturePiecesEachGoWhereTheyBelong) {
  const std::string human = SemTypeLabelFromCode("human", 0, nullptr);
  // An empty label would make the rows below that expect it meaningless, so the test stops here.
  ASSERT_FALSE(human.empty());
  const struct {
    const char* text;
    std::vector<std::string> semTypes;
    const char* keys;
    int beAuxiliary;
    int noFrame;
  } cases[] = {
      {"", {}, "", 0, 0},
      {"&&", {}, "", 0, 0},
      {"'human'", {human}, "", 0, 0},
      {"'", {}, "", 0, 0},
      {"''&human&", {human}, "", 0, 0},
      {"human&&nomw", {human}, "", 0, 1},
      {"postpre", {"postpre"}, "", 0, 0},
      {"'postpre'", {"postpre"}, "", 0, 0},
      {"sa(k1&k2", {}, "k1,k2", 0, 0},
      {"sa('k1')&human", {human}, "k1", 0, 0},
      {"sa(k1)&sa(k2)&human", {human}, "k1,k2", 0, 0},
      {"sa(k1&se&k2)", {}, "k1,se,k2", 1, 0},
      {"sa(se)", {}, "se", 0, 0},
      {"se&se", {}, "", 1, 0},
      {"'se'", {}, "", 0, 0},
      {"sa(k1)&nomw&se", {}, "k1", 1, 1},
      {"sa()&human", {human}, "", 0, 0},
      {"sa(a>b)&human", {human}, "", 0, 0},
  };
  for (const auto& c : cases) {
    // A verb is used because "se" sets a member only there. In "sa(k1&se&k2)" the middle piece is
    // exactly "se", so it counts as key and as marker; in "sa(se)" the piece is the whole group,
    // so it is only a key. An unclosed group runs to the end of the text, and an unknown code such
    // as "postpre" is kept as its own label.
    CVerb v;
    v.ParseSourceFeatures(c.text);
    std::vector<std::string> semTypes;
    for (int i = 0; i < v.m_SemTypes.GetSize(); ++i)
      semTypes.emplace_back(*static_cast<CStringElement*>(v.m_SemTypes[i]));
    EXPECT_EQ(semTypes, c.semTypes) << c.text;
    EXPECT_EQ(Keys(v), c.keys) << c.text;
    EXPECT_EQ(v.m_BeAuxiliary, c.beAuxiliary) << c.text;
    EXPECT_EQ(v.m_NoFrameOutput, c.noFrame) << c.text;
  }
}

TEST(Notation, SemanticTypesThatOverflowTheFieldAreAnError) {
  CNoun w;
  // Equal types are not merged, so sixty of them outgrow the 256 bytes. The old "x" shows that no
  // partial list was written.
  for (int i = 0; i < 60; ++i) w.m_SemTypes.Add(new CStringElement("Mensch"));
  char features[256] = "x";
  EXPECT_EQ(w.WriteSemTypes(features, sizeof features), -1);
  EXPECT_STREQ(features, "x");
}

// The count is the number of entries in the list and may exceed the number of segments, since a
// contraction such as "zum" is written as two.
struct SegmentCase {
  std::initializer_list<const char*> segments;
  int proper;
  const char* lemma;
  const char* base;
  const char* list;
  int count;
  const char* readBack;
};

TEST(Notation, SegmentListsAndTheirCaseRestoredFromTheLemma) {
  // Lists of several words are stored in lower case unless the noun has proper storage. Read back,
  // the lower-cased ones carry 4096 and no head flag, while "New York" keeps 0 and 1. In the last
  // row 4104 is 4096 + 8, and "aposts" stands for the segment 's, which carries 512.
  const SegmentCase cases[] = {
      {{"Hund"}, 0, "Hund", "Hund", "'Hund'", 1, "Hund/1"},
      {{"zum", "Beispiel"},
       0,
       "zum Beispiel",
       "Beispiel",
       "['zu','dem'|'beispiel']",
       3,
       "zum/4096,Beispiel/4096"},
      {{"New", "York"}, 1, "New York", "York", "['New'|'York']", 2, "New/0,York/1"},
      {{"Peter", "'s"}, 0, "Peter's", "Peter", "['peter'|aposts]", 2, "Peter/4104,'s/512"},
  };
  for (const auto& c : cases) {
    CNoun w;
    w.m_ProperStorage = c.proper;
    for (const char* s : c.segments) w.m_Segments.Add(new CMultiwordPart(s, 0));
    sourcepart r{};
    ASSERT_EQ(w.WriteSegmentList(r.wordText, sizeof r.wordText, c.base, &r.segmentCount), 0);
    EXPECT_STREQ(r.wordText, c.list);
    EXPECT_EQ(r.segmentCount, c.count);
    CNoun back;
    // The lemma must be set before parsing, because the capitals lost in the list are taken from
    // it.
    back.m_Lemma = c.lemma;
    back.ParseSegmentList(r.segmentCount, r.wordText, c.base);
    EXPECT_EQ(Segments(back), c.readBack) << c.list;
  }
}

TEST(Notation, LowerCasedSegmentsGetTheirCaseButNoHeadFlag) {
  CNoun w;
  w.m_Lemma = "Rotes Kreuz";
  w.ParseSegmentList(2, "['rot'|'kreuz']", "Kreuz");
  // "rot" gets its capital from "Rotes" although the endings differ: the lemma lends its case, not
  // its spelling. Parsing leaves the lemma empty.
  EXPECT_EQ(Segments(w), "Rot/4096,Kreuz/4096");
  EXPECT_EQ(w.m_Lemma, "");
}

TEST(Notation, OverlongSegmentListIsAnError) {
  CNoun w;
  // Ten quoted segments of 13 characters, 9 separators and two brackets make 141 characters. On
  // failure neither the text nor the count of 5 is touched.
  for (int i = 0; i < 10; ++i) w.m_Segments.Add(new CMultiwordPart("abcdefghijk", 0));
  sourcepart r{};
  r.segmentCount = 5;
  EXPECT_EQ(w.WriteSegmentList(r.wordText, sizeof r.wordText, "abc", &r.segmentCount), -1);
  EXPECT_EQ(r.segmentCount, 5);
  EXPECT_STREQ(r.wordText, "");
}

TEST(Notation, AdjectiveMarkers) {
  CNoun w;
  // Flag 0x40 marks an adjective, and positions count from 1, so the first and third segments give
  // "aj1&aj3". The marked fifth segment is not written.
  for (int f : {0x40, 0, 0x40, 0x10, 0x40}) w.m_Segments.Add(new CMultiwordPart("s", f));
  char field[41] = "";
  ASSERT_EQ(w.WriteAdjectiveMarkers(field, sizeof field), 0);
  EXPECT_STREQ(field, "aj1&aj3");
  CNoun back;
  for (int i = 0; i < 3; ++i) back.m_Segments.Add(new CMultiwordPart("s", 0));
  // Positions 0 and 9 lie outside the three segments and "x" is no number; they are skipped
  // without an error. The order of the markers does not matter.
  back.ParseAdjectiveMarkers("aj3&aj0&aj9&ajx&aj1");
  EXPECT_EQ(Segments(back), "s/64,s/0,s/64");
}

TEST(Notation, FramesAndSyntaxPartLists) {
  const struct {
    const char* frame;
    const char* written;
  } frames[] = {
      {"[nid(n)|subj(n)]", "[nid|subj(n)]"},
      {"obj(n)", "obj(n)"},
      {"[subj(n),obj(n)|iobj(n)]", "[subj(n),obj(n)|iobj(n)]"},
  };
  for (const auto& c : frames) {
    testwords::Verb v;
    v.ParseFrame(c.frame);
    sourcepart r{};
    ASSERT_EQ(v.FillFrame(&r), 0);
    EXPECT_STREQ(r.frame, c.written);
  }
  const struct {
    const char* list;
    const char* text;
  } parts[] = {{"[x|acc]", "[x|acc]"}, {"[nom|acc]", "[nom|acc]"}, {"acc", "acc"}};
  for (const auto& c : parts) {
    testwords::Verb source;
    source.ParseFrame("[subj(n)|obj(n)]");
    testwords::Verb v;
    // The parts are read against the slots of the owner's frame, so the owner needs its frame, and
    // the word its owner, before the parse.
    v.m_pOwner = &source;
    v.ParseSyntaxParts(c.list, "");
    CString text;
    EXPECT_EQ(v.GetSyntaxPartsText(text), c.text);
  }
}

}  // namespace

namespace {

// A sense's areas are the union of its translations' lists: the field holds more than the
// 100 characters of one list, and only a key the field cannot hold is left out.
TEST(Notation, SourceSubjectAreasKeepEveryKeyTheFieldHolds) {
  CNoun w;
  AddKeys(w, {std::string(60, 'a').c_str(), std::string(50, 'b').c_str(), "c"});
  char field[256] = "";
  // The keys and their separators take 60 + 50 + 1 + 2 = 113 characters, beyond 100 but well
  // within the field.
  ASSERT_EQ(w.WriteSubjectAreas(field, sizeof field), 0);
  EXPECT_EQ(std::string(field), "sa(" + std::string(60, 'a') + "&" + std::string(50, 'b') + "&c)");

  // Keys of 63 characters, the longest a key has: the fourth no longer fits.
  const std::string a(63, 'a'), b(63, 'b'), c(63, 'c'), d(63, 'd');
  CNoun full;
  // "post&sa(" and three keys with their separators take 199 characters. The fourth would bring
  // that to 263, past the 255 the field holds, but "e" still fits. The result stays 0 here, where
  // the transfer writer returns 1.
  AddKeys(full, {a.c_str(), b.c_str(), c.c_str(), d.c_str(), "e"});
  char prefixed[256] = "post";
  ASSERT_EQ(full.WriteSubjectAreas(prefixed, sizeof prefixed), 0);
  EXPECT_EQ(std::string(prefixed), "post&sa(" + a + "&" + b + "&" + c + "&e)");
}

TEST(Notation, SubjectAreasThatOverflowTheFieldAreAnErrorAndLeaveItAlone) {
  CNoun w;
  AddKeys(w, {"k"});
  char field[8] = "abcdef";
  // "&sa(k)" would bring the six characters to 12, and the field holds 7. Here even the first key
  // has no room, so the result is an error and not a shortened group.
  EXPECT_EQ(w.WriteSubjectAreas(field, sizeof field), -1);
  EXPECT_STREQ(field, "abcdef");
}

}  // namespace

// The engine's kept answers of "the first row at or after a key": which texts an answer
// serves, which writes take it back, and the bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hostlibs/lexstore/recentreads.h"

namespace {

using lexstore::GapReads;

GapReads::Answer Found(const std::string& row) { return {true, row, row, "of " + row}; }

// What a key is answered now: "-" unknown, "none", or the row found.
std::string Asked(const GapReads& reads, const std::string& key) {
  const GapReads::Answer* answer = reads.Find(key);
  if (answer == nullptr) return "-";
  return answer->found ? answer->first : "none";
}

// The rows "c", "g" and nothing after "p": answers asked at "a" (found "c"), "d" (found
// "g") and "p" (none).
GapReads Sample() {
  GapReads reads;
  reads.Note("a", Found("c"));
  reads.Note("d", Found("g"));
  reads.Note("p", {});
  return reads;
}

TEST(GapReads, AnAnswerServesTheKeysUpToTheRowItFound) {
  const GapReads reads = Sample();
  const struct {
    const char* key;
    const char* answer;
  } cases[] = {
      {"", "-"},  {"a", "c"}, {"b", "c"}, {"c", "c"},    {"ca", "-"},   {"d", "g"},      {"f", "g"},
      {"g", "g"}, {"h", "-"}, {"o", "-"}, {"p", "none"}, {"q", "none"}, {"zzz", "none"},
  };
  for (const auto& c : cases) EXPECT_EQ(Asked(reads, c.key), c.answer) << c.key;
}

TEST(GapReads, AWrittenRowTakesBackTheAnswersItCouldChange) {
  const std::vector<std::string> keys{"a", "b", "c", "d", "e", "g", "h", "p", "q"};
  const struct {
    const char* written;
    std::vector<std::string> after;  // Asked for each of keys
  } cases[] = {
      // before every answer: none changes
      {"0", {"c", "c", "c", "g", "g", "g", "-", "none", "none"}},
      // between "a" and the row it found, and that row itself
      {"b", {"-", "-", "-", "g", "g", "g", "-", "none", "none"}},
      {"c", {"-", "-", "-", "g", "g", "g", "-", "none", "none"}},
      // between a found row and the next key asked: no answer spans it
      {"ca", {"c", "c", "c", "g", "g", "g", "-", "none", "none"}},
      {"e", {"c", "c", "c", "-", "-", "-", "-", "none", "none"}},
      // after the last row: the answer of none, and nothing before it
      {"x", {"c", "c", "c", "g", "g", "g", "-", "-", "-"}},
  };
  for (const auto& c : cases) {
    GapReads reads = Sample();
    reads.Written(c.written);
    std::vector<std::string> after;
    for (const std::string& key : keys) after.push_back(Asked(reads, key));
    EXPECT_EQ(after, c.after) << c.written;
  }
}

// A row this session wrote, whose index is known: the answers that would be taken back find
// it instead, and what they found stays the answer just after it.
TEST(GapReads, AnInsertedRowIsFoundByTheAnswersItChanges) {
  const std::vector<std::string> keys{"a", "b", "c", "d", "e", "g", "h", "p", "q", "z"};
  const struct {
    const char* written;
    std::vector<std::string> after;  // Asked for each of keys
  } cases[] = {
      // before every answer: none changes
      {"0", {"c", "c", "c", "g", "g", "g", "-", "none", "none", "none"}},
      // between "a" and the row it found; that row itself written again
      {"b", {"b", "b", "c", "g", "g", "g", "-", "none", "none", "none"}},
      {"c", {"c", "c", "c", "g", "g", "g", "-", "none", "none", "none"}},
      // between a found row and the next key asked: no answer spans it
      {"ca", {"c", "c", "c", "g", "g", "g", "-", "none", "none", "none"}},
      {"e", {"c", "c", "c", "e", "e", "g", "-", "none", "none", "none"}},
      // exactly at a key asked
      {"d", {"c", "c", "c", "d", "g", "g", "-", "none", "none", "none"}},
      // after the last row
      {"x", {"c", "c", "c", "g", "g", "g", "-", "x", "x", "none"}},
  };
  for (const auto& c : cases) {
    GapReads reads = Sample();
    reads.Inserted(Found(c.written));
    std::vector<std::string> after;
    for (const std::string& key : keys) after.push_back(Asked(reads, key));
    EXPECT_EQ(after, c.after) << c.written;
    // The row written carries what it holds.
    if (const GapReads::Answer* found = reads.Find(c.written); found && found->first == c.written) {
      EXPECT_EQ(found->second, std::string("of ") + c.written);
    }
  }
}

TEST(GapReads, AreForgottenWhenFull) {
  GapReads reads;
  for (std::size_t i = 0; i < GapReads::kMostAnswers; ++i) {
    const std::string key = "k" + std::to_string(1000000 + i);
    reads.Note(key, Found(key));
  }
  EXPECT_EQ(Asked(reads, "k1000000"), "k1000000");
  reads.Note("z", {});
  EXPECT_EQ(Asked(reads, "k1000000"), "-") << "the answers before";
  EXPECT_EQ(Asked(reads, "z"), "none");

  // Long texts count by their bytes: a few hundred answers of 2000 bytes fill them.
  GapReads longTexts;
  const std::string index(2000, 'x');
  std::size_t kept = 0;  // answers noted before the first was forgotten
  for (std::size_t i = 0; i < GapReads::kMostAnswers; ++i) {
    const std::string key = "k" + std::to_string(1000 + i);
    longTexts.Note(key, {true, key, key, index});
    if (Asked(longTexts, "k1000") == "-") break;
    kept = i + 1;
  }
  EXPECT_GE(kept, GapReads::kMostBytes / (index.size() + 512));
  EXPECT_LE(kept, GapReads::kMostBytes / index.size() + 1);
}

}  // namespace

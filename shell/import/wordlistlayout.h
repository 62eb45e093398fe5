#pragma once
// The layout of a word-list line, shared by the importer that reads it and the writer that
// makes lines from an export, so that both know the same tags, codes and limits.
//
// Tagged lines: each field is opened by its tag and runs to the next tag (exact case) or
// the end of the line. The part-of-speech field holds one of the five codes below (any
// case when read). The subject-areas field is a list divided by commas. A line is read in
// pieces of at most kLongestLine bytes.
//
// Limits of the import: a source with a word of more than 60 bytes is cut to 60, else one
// whose notation takes more than 101 is cut to 80; a target of more than 100 bytes is cut
// to 100; then each is cut further until the records hold it (a target's text in quotes
// with its apostrophes doubled, a source's segment list, in 100-byte fields).

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/classlib/cstring.h"

class CLexTools;

namespace wordlistlayout {

enum Field { kSourceField, kTargetField, kPosField, kAreasField, kSourceDescr, kTargetDescr };

struct Tag {
  std::string_view text;
  Field field;
};
inline constexpr std::array<Tag, 6> kTags = {{{"<SourceTerm>", kSourceField},
                                              {"<TargetTerm>", kTargetField},
                                              {"<PartOfSpeech>", kPosField},
                                              {"<SourceDescr>", kSourceDescr},
                                              {"<TargetDescr>", kTargetDescr},
                                              {"<SubjectAreas>", kAreasField}}};

// The tag that opens a field.
std::string_view TagOf(Field field);
// The nearest tag (exact case) at or after from; npos when none.
std::size_t NextTag(std::string_view line, std::size_t from);
// The first thing in a tagged field's text written as a tag ('<', an optional '/', letters,
// '>') that is none of kTags in their case; empty when there is none.
std::string_view UnknownTag(std::string_view text);

struct PosName {
  const char* text;
  int code;
};
inline constexpr std::array<PosName, 5> kPosNames = {
    {{"n", 1}, {"propn", 2}, {"v", 3}, {"adj", 4}, {"adv", 5}}};

// The code's text; null for a code the layout has no text for.
const char* PosText(int code);

inline constexpr std::size_t kLongestLine = 1999;
inline constexpr int kLongestWord = 60;
inline constexpr int kLongestNotation = 101;
inline constexpr int kNotationCut = 80;
inline constexpr int kLongestTarget = 100;
inline constexpr int kStoredTarget = 98;
inline constexpr int kStoredSource = 100;

// The text with its apostrophes doubled, as a record holds it.
int QuotedLength(const CString& text);
// The length of the (collapsed) source's segment list as the word classes store it: the
// pieces quoted, parted by one character, in brackets when there is more than one. Pieces
// are the words and, inside them, the separators and brackets the segments are cut at
// ("-", "-/", "/", "&", "(", ")", ","; an apostrophe is stored as apost, with an "s" after
// it as aposts) and the runs between them; a contraction ("zum") is stored as its two
// words. The word classes only ever shorten a piece (an ending split off, an article
// dropped), so a list that fits here fits in the record.
int StoredSourceLength(const CString& text);
// Whether the import keeps a (collapsed) source or target as it is.
bool SourceFits(CLexTools& tools, const CString& source);
bool TargetFits(const CString& target);

}  // namespace wordlistlayout

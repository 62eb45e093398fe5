#pragma once
// Which entries of a word list must be checked again, imported back, once the lines of
// some entries changed or went, so that each comes back as it would with the whole list
// imported.
//
// An entry's lines can come back otherwise only through what the import reads of other
// entries while it stores them or builds their XML, and it finds other entries by text: a
// headword or a form equal, but for case and accents, to a piece of the line's words that
// ends where a word ends (the whole source, a noun's tails and compound heads, a verb
// without its prefix, particle or reflexive, a word of a frame), or to a word without an
// ending of up to three letters (a plural, a feminine); and a subject area named alike in
// another case (the name that created it is the one shown). So:
//
//   - keys of an entry: its headword and the source of each line, folded (lower case,
//     accents off, ß as ss, any run of other than letters and digits one blank);
//   - pieces an entry reads: of its headword, sources and targets, folded, each piece that
//     ends where a word ends, and each word with one to three letters (not digits) cut off
//     its end (two letters at least left);
//   - Y reads X when a piece Y reads is a key of X, or an area name of Y is one of X's in
//     another case.
//
// The entries to check: those whose lines changed or went and every entry that reads one
// of them, over any number of steps (their lines may come back otherwise); then, so that
// the scratch import gives each the same as the whole list would, every entry one of those
// reads, over any number of steps. The relation is meant to be wider than the reads: an
// entry checked without need comes back as before, one left out would keep what it gave.
// Once the search takes more than half the entries with lines, it takes them all.
//
// Where the check recorded what an entry's import and build read and wrote (keyrecording.h),
// that is taken instead of the pieces and keys of its texts: Y reads X when a key Y read is
// one X wrote; an entry that read anything (a walk, a seek) reads every entry. The area names
// are compared as above in either case: the subject-area list is not recorded by key.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace recheckscope {

// The texts of an entry's lines (Windows-1252), all of them, those refused included.
struct EntryTexts {
  std::string headword;
  std::vector<std::string> sources;
  std::vector<std::string> targets;
  std::vector<std::string> areas;  // names
  // What the entry's import and build read and wrote, where recorded (hashes, sorted).
  bool recorded = false;
  std::vector<std::uint64_t> reads;
  std::vector<std::uint64_t> writes;
  bool readsAnything = false;
};

// The text as keys and pieces are compared: see above.
std::string Folded(std::string_view text);

// Per entry (by number), its texts; false when they cannot be read (the search stops).
using TextsOf = std::function<bool(std::size_t entry, EntryTexts& texts)>;

// changed, withLines: per entry, 1 when its lines changed or went since the last check
// and 1 when it has lines to check. The entries to check, in order; none when texts failed
// (*failed is set).
std::vector<std::size_t> EntriesToCheck(const std::vector<char>& changed,
                                        const std::vector<char>& withLines, const TextsOf& texts,
                                        bool* failed);

}  // namespace recheckscope

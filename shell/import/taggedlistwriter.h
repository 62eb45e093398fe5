#pragma once
// CTaggedListWriter: turns the XML export of a dictionary (every field shown) into a word
// list of tagged lines that the word-list import reads back into the same entries: one line
// per translation,
//
//   <SourceTerm>Haus<TargetTerm>house<PartOfSpeech>n<SubjectAreas>Bauwesen, Recht
//   <SourceDescr>Gebäude<TargetDescr>building          (one line, Windows-1252)
//
// The source term is the entry's headword, the part of speech the code of the sense's label
// (in any interface language), the subject areas the translation's names as the export
// joins them, the descriptions those of the sense's source word and of the translation.
// A translation without subject areas gets the field "," (an empty list), so the import's
// default areas do not apply to it; empty descriptions are left out.
//
// "Same entries" is the promise: per headword, the senses by part of speech and source
// description, each with its translations, their descriptions and area names. What the
// layout or the export cannot carry is refused, counted and listed, never written in part:
//   - a line break in a field (the export splits a description at its line breaks),
//   - a control character other than tab in a field (XML has no place for it),
//   - a '*' in a description (the export turns it into a label),
//   - a subject-area name holding a comma (the names are joined by ", "),
//   - a tag of the layout inside a field,
//   - a line over 1999 bytes (the import reads longer lines in pieces),
//   - white space that the import would collapse, a text it rejects (empty, or a blank
//     with one of ([<;,:!?) or would cut (its length limits),
//   - a part of speech without a code of the layout, or a translation's differing from its
//     sense's; subject areas on the headword's side; a sense without translations;
//   - a translation that the import would take for a duplicate of an earlier line,
//   - a translation the import gives back otherwise (EntriesToCheck, KeepWhatComesBack): the
//     import derives everything else of an entry (inflection, syntax, complements, ...)
//     anew from the fields, so a phrasal verb's particle, a reflexive verb's frame, a
//     noun's complement or a region comes back only where the derivation gives it again.
//
// The export is read an entry at a time (never whole, nor as one tree), a line keeps only a
// digest of what it must give back, and the lines wait in a scratch file: the writer holds
// per entry its headword and little more.
//
// Lines of an entry: by part of speech, then by source description (a sense without one
// first), each sense's translations in the export's order. So the lines do not depend on
// the order the senses were stored in, and the import's search for a sense (a line without
// a description takes the first sense of its part of speech) cannot put a translation into
// a described sense. Within that limit senses of one part of speech without a description
// (or with the same one) become one sense.
//
// Entries stand in the export's order, but for those whose lines come back as written only
// where the import meets other entries as it met them when they were stored (a German
// compound's gender is guessed from its head, if the dictionary already holds it): such an
// entry is tried after every other entry, then before every other one, and is written
// where it comes back (those before all first, those after all last, each group in the
// export's order); only where neither place gives it back are its lines refused.
//
// The source term is the headword as stored, which the caller hands in with the export
// (one per entry, in the export's order): the export shows a headword in a display form
// (" num1" as " <num1>", a French aspirated h with a mark before it) that several stored
// headwords may share, so it is no way back to the stored one. The display form only
// checks the pairing: an entry that does not show its stored headword, or a count that
// differs, refuses the whole export. A stored headword the import would not read back as
// it is (one with "<" and a blank, say) is refused like any other text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/export.h"
#include "shell/import/keyrecording.h"

namespace recheckscope {
struct EntryTexts;
}

class WF_EXPORT CTaggedListWriter {
 public:
  enum class Refusal {
    kLineBreak,
    kControl,
    kStar,
    kCommaInArea,
    kTag,
    kLineTooLong,
    kWhiteSpace,
    kImportRejects,
    kImportCuts,
    kPartOfSpeech,
    kHeadwordAreas,
    kNoTranslation,
    kDuplicate,
    kNotRoundTrippable,  // imported back, the translation or its sense came out otherwise
  };
  struct Refused {
    CString headword;
    CString translation;  // empty for a whole sense
    Refusal reason;
  };
  // What a translation must give back, its sense and itself as the export showed them (ids
  // and numbers aside), as a digest of 128 bits.
  struct Key {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    bool operator==(const Key&) const = default;
  };

  // areaNames: the subject-area names the dictionaries know (any language); those holding
  // a comma cannot be told apart from two names in the export. scratchBeside: a path whose
  // folder takes the scratch file of the lines (the system's temporary folder when empty).
  explicit CTaggedListWriter(const std::vector<CString>& areaNames = {},
                             const std::string& scratchBeside = {});

  enum class Outcome {
    kAdded,
    kNoExport,         // no well-formed document with a `dict` root, or one with a document type
    kHeadwordsDiffer,  // the entries do not pair up with the stored headwords
    kNoScratch         // the scratch file of the lines could not be made or written
  };

  // Adds the lines of one XML export (Windows-1252 text) whose entries are those of
  // `stored`, the headwords as stored, in the export's order. Adds nothing unless kAdded;
  // on kHeadwordsDiffer, Mismatch says where the pairing failed.
  Outcome AddExport(std::string_view xml, const std::vector<CString>& stored);
  // The same for an export read a piece at a time (a file): the bytes put into buffer, 0 at
  // the end, -1 when they cannot be read (kNoExport).
  using ExportBytes = std::function<int(char* buffer, int size)>;
  Outcome AddExportFrom(const ExportBytes& bytes, const std::vector<CString>& stored);

  // The lines, each with its line feed: whole, or handed to `write` entry by entry (false
  // from it, or a scratch file that failed, stops and is answered).
  std::string Lines() const;
  bool WriteLines(const std::function<bool(std::string_view)>& write) const;

  // The check that the lines give back the same entries, in rounds. EntriesToCheck: the
  // entries a round checks (at first every entry with lines, then those with a line that
  // came back otherwise; none once all came back); the caller imports their lines
  // (AppendLinesOf) into an empty dictionary and builds that dictionary's XML of each
  // entry's headword (ImportedBackEntries), which KeepWhatComesBack compares translation by
  // translation, each with its sense, ids and numbers aside. A line whose translation came
  // back otherwise is tried once more with its frames written out (the source and target
  // with their complements, "sich anziehen", "auf jdn./etw. warten") where it has them, then
  // with the translation's frame alone, then (its entry's lines all) after every other
  // entry and before every other entry, each place from the first form again, and else
  // refused (kNotRoundTrippable) and left out of the lines; once a line of its entry was
  // refused, or a line of another entry it was checked with went (refused, or moved to
  // another place), a line moved on so starts again from its first form: it is written with
  // its frames only where its first form does not come back beside the lines written. An
  // entry with such a change is checked again, all its lines, on its own (one moved to
  // another place with what it reads, as the round of what changed takes it);
  // once no entry is left so, and lines changed or went since the last round that checked
  // the list together, the entries whose lines may now come back otherwise (recheckscope.h:
  // those that changed, those that read them, and what all those read) are checked once
  // more together, as the whole list would give them; a list of few entries is checked
  // whole. EntriesToCheck hands out the next round, in the order the list writes them (the
  // order to import their lines back in). KeepWhatComesBack answers the number of
  // lines refused.
  //
  // Each round is recorded (RecordingFor, handed to ImportedBackEntries, then
  // RoundRecorded): what each entry's import and build read and wrote decides which entries
  // read the ones that changed; an entry checked in a narrower round that read or wrote a key
  // it had not is searched from once more. Where that cannot tell what the whole list would
  // give, the whole list is checked once more when the narrower rounds came to rest (a change
  // it finds starts them again): after a round that was not recorded, and after a narrower
  // round that wrote an index text that the whole list's larger part numbers might not let
  // fit. So the lines written are those a round of the whole list gives back.
  std::vector<std::size_t> EntriesToCheck();
  // The recording of the round EntriesToCheck handed out last (its entries).
  KeyRecording RecordingFor(const std::vector<std::size_t>& entries);
  void RoundRecorded(const KeyRecording& recording);
  // Up to this many entries with lines, the list is checked whole after a change.
  static constexpr std::size_t kWholeRechecksUpTo = 2000;
  void SetWholeRechecksUpTo(std::size_t entries) { m_WholeRechecksUpTo = entries; }
  // The narrower rounds take only the entries that changed, not what reads them: a search
  // that misses every reader, as tests need it to show what a missed reader costs.
  void SetRecheckOnlyWhatChanged() { m_OnlyWhatChanged = true; }
  void AppendLinesOf(std::size_t entry, std::string& out) const;
  // back: the entry element built for the entry's headword, or empty when none came back.
  long KeepWhatComesBack(std::size_t entry, std::string_view back);
  long LineCount() const { return m_LineCount; }
  // The scratch file of the lines failed to give back or take what it should: nothing the
  // writer hands out from then on is the whole list.
  bool Failed() const { return m_Failed; }
  const std::vector<Refused>& Refusals() const { return m_Refused; }
  // The stored headwords of the entries read, in the export's order (an entry's number is
  // its place here).
  const std::vector<CString>& Headwords() const { return m_Headwords; }
  // The first pair that did not match (Windows-1252), after kHeadwordsDiffer.
  const CString& Mismatch() const { return m_Mismatch; }

 private:
  std::vector<CString> m_CommaNames;
  std::vector<std::pair<CString, int>> m_PosLabels;  // in every interface language

  // An entry's lines as the scratch file holds them.
  struct Line {
    std::string text;
    // The line with the frames, tried when `text` does not come back; empty: none.
    std::string framed;
    Key key;
    bool kept = true;  // false once refused
    // Once the line moved on to its frames: its first `text` and `framed`, to go back to when
    // the lines beside it that called for the frames went (empty while it has not moved).
    std::string first;
    std::string firstFramed;

    // Back to the first form, where the line moved on from it.
    void GiveBackFirstForm() {
      if (!kept || first.empty()) return;
      text = std::move(first);
      framed = std::move(firstFramed);
      first.clear();
      firstFramed.clear();
    }
  };
  struct Stored {
    std::uint64_t at = 0;  // in the scratch file
    std::uint32_t size = 0;
  };
  // The lines of an entry (all, the refused ones marked), read back; false when the scratch
  // file failed (Failed() from then on).
  bool LoadLines(std::size_t entry, std::vector<Line>& lines) const;
  // The texts of an entry's lines, for the search of what to check again: with `words`,
  // the headword, sources and targets too, else only the subject-area names (all a search
  // needs beside what was recorded).
  static void TextsOfLines(const CString& headword, const std::vector<Line>& lines,
                           recheckscope::EntryTexts& texts, bool words);
  // The entries of the next round (EntriesToCheck keeps track of its recording).
  std::vector<std::size_t> NextRound();
  // An entry's recorded keys (none where never recorded); false when the scratch file failed.
  bool LoadKeys(std::size_t entry, RecordedKeys& keys) const;
  // Keeps what a round recorded of an entry: a whole round's as it is, a narrower one's
  // joined to what was recorded before.
  void KeepKeys(std::size_t entry, const RecordedKeys& keys, bool whole);
  // Puts an entry's lines at the end of the scratch file: a change never overwrites what an
  // earlier record holds, so an undone read leaves the others whole.
  bool StoreLines(std::size_t entry, const std::vector<Line>& lines);

  // The lines live in a scratch file of their own (no name; gone with the writer), so the
  // writer holds per entry its headword and a few numbers, whatever the number of lines.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_Scratch;
  std::uint64_t m_End = 0;  // of what the scratch file holds
  mutable bool m_Failed = false;
  std::vector<Stored> m_Stored;  // per entry
  // The recorded keys, in a scratch file of their own: per entry where they stand.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_KeysScratch;
  std::uint64_t m_KeysEnd = 0;
  std::vector<Stored> m_KeysAt;
  // Where a scratch file's stream stands after its last read or write: one that goes on
  // from there, the same way, takes no seek (which would empty the stream's buffer, a
  // system call per record).
  struct Cursor {
    std::uint64_t at = 0;
    char mode = 0;  // 'r', 'w'; 0 when unknown
  };
  mutable Cursor m_LinesCursor;
  mutable Cursor m_KeysCursor;
  // Per entry: a line of it (kept or refused, in any of its forms) names a subject area.
  std::vector<char> m_NamesAreas;
  // Every round so far was recorded whole; the round handed out last was recorded.
  bool m_Recorded = true;
  bool m_RoundOpen = false;
  bool m_RoundRecorded = false;
  bool m_RoundWhole = false;  // the round recorded takes every entry with lines
  // Digits of the largest number in an index text of a round over the whole list.
  int m_NumberDigits = 0;
  std::vector<char> m_HasLines;  // per entry: a line of it is kept
  // Per entry, where its lines stand in the list (Place): its own place at first, after
  // every other entry once a line did not come back there, before every other entry once
  // it did not come back there either. An import guesses from the entries it meets (a
  // compound noun's gender from its head), so a line can come back as written only where
  // the entries before it are those the dictionary held when it was stored.
  enum Place : char { kOwnPlace = 0, kAfterAll = 1, kBeforeAll = 2 };
  std::vector<char> m_Place;
  // The entries in the order their lines are written and imported back.
  void InListOrder(std::vector<std::size_t>& entries) const;
  std::vector<char> m_Recheck;  // per entry: its lines are checked in the next round
  // Per entry: a line of it changed or went since the last round that checked the list.
  std::vector<char> m_Changed;
  // Per entry: a line of it was refused, or its lines left their place, since the last round
  // that checked what reads it. What such lines stored in the rounds before (a target's
  // index text filled, say) made others come back otherwise, though the list written never
  // holds them: the lines those others moved on to frames start again from their first form
  // (GiveBackFirstForms), as an export of the dictionary that list gives would write them.
  std::vector<char> m_Went;
  // Per entry: a kept line of it stands in a later form than its first.
  std::vector<char> m_MovedOn;
  // Puts the kept lines of those entries that moved on back to their first form; unless the
  // entries are the whole list, marks them changed (m_Changed), so that the entries that read
  // them and are not among them are checked again.
  void GiveBackFirstForms(const std::vector<std::size_t>& entries);
  std::size_t m_WholeRechecksUpTo = kWholeRechecksUpTo;
  // A narrower round ran since the list was last checked whole: one whole round is owed
  // before the lines are final.
  bool m_WholeRoundOwed = false;
  bool m_OnlyWhatChanged = false;
  long m_LineCount = 0;  // kept lines
  std::vector<Refused> m_Refused;
  std::vector<CString> m_Headwords;
  CString m_Mismatch;
};

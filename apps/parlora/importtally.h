#pragma once
// The lines of one import by how they ended, from the library's line hook: the refused
// lines counted by reason (the protocol's status texts do not tell them apart), with the
// first line numbers of each for --verbose, the lines whose unknown part of speech was
// taken as the default, the lines stored with a German noun's first letter raised, and
// (for --verbose) those stored with a field cut to its limit.

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "shell/import/importhook.h"

namespace parlora {

class ImportTally {
 public:
  // How many line numbers of each reason --verbose lists.
  static constexpr std::size_t kListed = 20;

  void Add(const ImportLineReport& report);

  long Stored() const { return m_stored; }
  // The number of the last line reported: the lines the import read.
  long LinesRead() const { return m_lastLine; }
  // What in the dictionary file ended the run (the engine's words, LexFileDamage), and at
  // which line; "" and 0 when the file was not found damaged.
  const std::string& FileDamage() const { return m_fileDamage; }
  long FileDamageLine() const { return m_fileDamageLine; }
  long Refused() const;  // every line not stored, duplicates included
  long Failed() const;   // refused for a reason other than a duplicate
  // The refused lines by reason; with verbose, the first kListed line numbers of each. Then
  // the first kListed lines that name what was refused (a character Windows-1252 lacks, a
  // line of UTF-8 in a list read as Windows-1252, a tag), named whether or not verbose, the lines
  // whose part of speech was taken as defaultPos, and those stored with a German noun's first
  // letter raised.
  void Print(std::ostream& out, bool verbose, const std::string& defaultPos) const;

 private:
  // The reasons of the library and one of ours: a character Windows-1252 cannot hold.
  enum Reason : std::size_t {
    kNoSeparator,
    kEmptySource,
    kEmptyTarget,
    kLineTooLong,
    kControlByte,
    kNotWindows1252,
    kUtf8InWindows1252,
    kDoubledTag,
    kUnknownTag,
    kExtraField,
    kTagInSeparatedLine,
    kPhrase,
    kTooLongToStore,
    kSubjectArea,
    kDuplicate,
    kLocked,
    kStoreFailed,
    kKeyFull,
    kTranslationIndexFull,
    kAreasDoNotFit,
    kReadOnly,
    kEntryDamaged,
    kDictionaryBusy,
    kTargetIndexDamaged,
    kStopped,
    // One per part of speech (n, propn, v, adj, adv), in that order.
    kWordsChangeAsNoun,
    kWordsChangeAsProperNoun,
    kWordsChangeAsVerb,
    kWordsChangeAsAdjective,
    kWordsChangeAsAdverb,
    kReasons
  };
  static const char* ReasonText(std::size_t reason);
  // What a refused line named (a character, a length, a headword) as the report words it.
  static std::string NamedText(std::size_t reason, const std::string& named);
  struct Count {
    long lines = 0;
    std::vector<long> first;
  };
  std::array<Count, kReasons> m_counts{};
  Count m_posTakenAsDefault;
  Count m_firstLetterRaised;
  Count m_shortened;  // stored with a field cut to its limit
  long m_stored = 0;
  long m_lastLine = 0;
  std::string m_fileDamage;
  long m_fileDamageLine = 0;
  struct Named {
    std::size_t reason = kNotWindows1252;  // or kUtf8InWindows1252, kDoubledTag, kUnknownTag,
                                           // kExtraField, kTargetIndexDamaged
    std::string character;                 // or the tag, the field, the target lemma
  };
  std::map<long, Named> m_unmapped;  // the first kListed lines that name what was refused
};

}  // namespace parlora

/*
 * Tallies how the lines of an import ended and words the result for a person. Add takes one report
 * at a time and sorts it into the stored count, one slot of m_counts, or the damage of the file.
 * The reason ties the parts together: it indexes m_counts and picks the wording in ReasonText and
 * NamedText. What a refused line named is kept apart in m_unmapped, by line number, and Print
 * joins the two again. Totals and Print show what Add has taken in so far, so they belong after
 * the last report.
 */
#include "apps/parlora/importtally.h"

#include <algorithm>

#include "apps/parlora/namedcharacter.h"
#include "lexicon/words/word.h"

namespace parlora {
namespace {

// The count goes on rising after the list is full, so memory stays bounded on a long import and
// Print can still work out how many lines it leaves unlisted.
void Note(long line, long& lines, std::vector<long>& first) {
  ++lines;
  if (first.size() < ImportTally::kListed) first.push_back(line);
}

// What a line refused for its subject areas would have needed.
std::string AreasLengthText(const std::string& length) {
  // The length arrives as text, already counted by the reporter. The limit comes from CWord here,
  // while ReasonText writes its figures out, so a changed limit has to be changed there by hand.
  return "its subject areas take " + length +
         " characters with the separators between them; a translation holds " +
         std::to_string(CWord::kTransferAreasLimit);
}

}  // namespace

// What named holds depends on the reason: a length for kAreasDoNotFit, a headword for kKeyFull, a
// translation for kTranslationIndexFull. The rest goes through NamedCharacter. Print sets the
// result after "line N: ", so it has to read on from there.
std::string ImportTally::NamedText(std::size_t reason, const std::string& named) {
  switch (reason) {
    case kAreasDoNotFit:
      return AreasLengthText(named);
    case kKeyFull:
      return "the records under the key of \"" + named + "\" are full";
    case kTranslationIndexFull:
      return "the index of the translation \"" + named + "\" names all the headwords it can";
    default:
      return NamedCharacter(named);
  }
}

// The texts are literals, so the pointer needs no owner. The switch runs over a std::size_t and
// not the enum type, so a compiler has no enumerators to check it against: a new Reason without a
// case here would print its count with an empty text.
const char* ImportTally::ReasonText(std::size_t reason) {
  switch (reason) {
    case kNoSeparator:
      return "no separator (or no tag at its start)";
    case kEmptySource:
      return "empty source";
    case kEmptyTarget:
      return "empty target";
    case kLineTooLong:
      return "over 1,999 bytes";
    case kControlByte:
      return "a control byte (NUL, or below 0x20 or a tab inside a field)";
    case kNotWindows1252:
      return "a character outside Windows-1252";
    case kUtf8InWindows1252:
      return "a line of UTF-8 in a list read as Windows-1252";
    case kDoubledTag:
      return "a tag given twice";
    case kUnknownTag:
      return "a tag of no field";
    case kExtraField:
      return "a field past the sixth";
    case kTagInSeparatedLine:
      return "a line of separators in a list read as tagged (a tag stood in it or before it)";
    case kPhrase:
      return "a phrase (a blank and one of ( [ < ; , : ! ?)";
    case kTooLongToStore:
      return "too long to store";
    case kSubjectArea:
      return "a subject area that cannot be made";
    case kDuplicate:
      return "duplicate";
    case kLocked:
      return "entry locked by another user";
    case kStoreFailed:
      return "storing failed";
    case kKeyFull:
      return "the records under the entry's key are full (65,536 bytes of source parts)";
    case kTranslationIndexFull:
      return "the translation is shared by more headwords than its index holds (2,048 bytes)";
    case kAreasDoNotFit:
      return "more subject areas than a translation holds (100 characters of area keys, 5 more "
             "for each area after the first)";
    case kReadOnly:
      return "the dictionary cannot be written (it is read-only)";
    case kEntryDamaged:
      return "the entry is damaged (part of it cannot be read; nothing was changed)";
    case kDictionaryBusy:
      return "the dictionary was busy with another program's write (try again later)";
    case kTargetIndexDamaged:
      return "the index of target lemmas the translation goes into is damaged (nothing was "
             "changed)";
    case kStopped:
      return "stopped by the person inside its store (nothing of it was written)";
    case kWordsChangeAsNoun:
      return "the words would change as noun";
    case kWordsChangeAsProperNoun:
      return "the words would change as proper noun";
    case kWordsChangeAsVerb:
      return "the words would change as verb";
    case kWordsChangeAsAdjective:
      return "the words would change as adjective";
    case kWordsChangeAsAdverb:
      return "the words would change as adverb";
    default:
      return "";
  }
}

void ImportTally::Add(const ImportLineReport& report) {
  // The highest number seen, not a count of reports, so a report that came out of order would not
  // lower it.
  m_lastLine = std::max(m_lastLine, static_cast<long>(report.line));
  // These three marks are independent of the outcome and of each other. They are noted before the
  // switch because several of its cases return early: a stored line with a default part of speech
  // would otherwise be missed.
  if (report.posTakenAsDefault)
    Note(report.line, m_posTakenAsDefault.lines, m_posTakenAsDefault.first);
  if (report.firstLetterRaised)
    Note(report.line, m_firstLetterRaised.lines, m_firstLetterRaised.first);
  if (report.shortened) Note(report.line, m_shortened.lines, m_shortened.first);
  // kReasons stands for no reason yet. A refusal without a case below leaves it so, and the check
  // at the end then keeps it from indexing past m_counts.
  std::size_t reason = kReasons;
  // The refusals that name what they met: the first few are listed.
  const auto noteNamed = [&] {
    // The lambda reads reason by reference, so each case sets reason before calling it. The limit
    // of 20 is shared by all reasons here, while each slot of m_counts keeps 20 numbers of its
    // own: a line Print lists may therefore have no entry in this map.
    if (!report.character.empty() && m_unmapped.size() < kListed)
      m_unmapped.emplace(report.line, Named{reason, report.character});
  };
  switch (report.refusal) {
    case ImportRefusal::None:
      // A line with no refusal and another status is counted neither as stored nor as refused, so
      // the two totals need not add up to LinesRead.
      if (report.status == 385) ++m_stored;
      return;
    case ImportRefusal::NoSeparator:
      reason = kNoSeparator;
      break;
    case ImportRefusal::EmptySource:
      reason = kEmptySource;
      break;
    case ImportRefusal::EmptyTarget:
      reason = kEmptyTarget;
      break;
    case ImportRefusal::LineTooLong:
      reason = kLineTooLong;
      break;
    case ImportRefusal::ControlByte:
      reason = kControlByte;
      break;
    case ImportRefusal::NotWindows1252:
      reason = kNotWindows1252;
      noteNamed();
      break;
    case ImportRefusal::Utf8InWindows1252:
      reason = kUtf8InWindows1252;
      noteNamed();
      break;
    case ImportRefusal::DoubledTag:
      reason = kDoubledTag;
      noteNamed();
      break;
    case ImportRefusal::UnknownTag:
      reason = kUnknownTag;
      noteNamed();
      break;
    case ImportRefusal::ExtraField:
      reason = kExtraField;
      noteNamed();
      break;
    case ImportRefusal::TagInSeparatedLine:
      reason = kTagInSeparatedLine;
      noteNamed();
      break;
    case ImportRefusal::Phrase:
      reason = kPhrase;
      break;
    case ImportRefusal::TooLongToStore:
      reason = kTooLongToStore;
      break;
    case ImportRefusal::SubjectArea:
      reason = kSubjectArea;
      break;
    case ImportRefusal::Duplicate:
      reason = kDuplicate;
      break;
    case ImportRefusal::Locked:
      reason = kLocked;
      break;
    case ImportRefusal::StoreFailed:
      reason = kStoreFailed;
      break;
    case ImportRefusal::KeyFull:
      reason = kKeyFull;
      noteNamed();
      break;
    case ImportRefusal::TargetIndexFull:
      reason = kTranslationIndexFull;
      noteNamed();
      break;
    case ImportRefusal::UndefinedByte:
      // Shares the count of NotWindows1252 but records no character, so the verbose list gives
      // such a line by its number alone.
      reason = kNotWindows1252;
      break;
    case ImportRefusal::AreasDoNotFit:
      reason = kAreasDoNotFit;
      noteNamed();
      break;
    case ImportRefusal::ReadOnly:
      reason = kReadOnly;
      break;
    case ImportRefusal::EntryDamaged:
      reason = kEntryDamaged;
      break;
    case ImportRefusal::DictionaryBusy:
      reason = kDictionaryBusy;
      break;
    case ImportRefusal::TargetIndexDamaged:
      reason = kTargetIndexDamaged;
      noteNamed();
      break;
    case ImportRefusal::Stopped:
      reason = kStopped;
      break;
    // The file, not the line: said once by the summary, not counted as a line refused.
    case ImportRefusal::DictionaryDamaged:
      // A further report of this kind replaces both the text and the line.
      m_fileDamage = report.character;
      m_fileDamageLine = report.line;
      return;
    case ImportRefusal::WordsWouldChange:
      // Relies on the five enumerators standing together in the order of the parts of speech: pos
      // 3 gives kWordsChangeAsNoun + 2, which is kWordsChangeAsVerb. The clamp keeps a stray pos
      // among the five, so 0 counts as noun and 9 as adverb.
      reason = kWordsChangeAsNoun + static_cast<std::size_t>(std::clamp(report.pos, 1, 5) - 1);
      break;
  }
  if (reason < kReasons) Note(report.line, m_counts[reason].lines, m_counts[reason].first);
}

// Summed afresh from the slots, so there is no second counter to keep in step. Add puts a report
// into at most one slot, so no refusal is counted twice.
long ImportTally::Refused() const {
  long refused = 0;
  for (const Count& count : m_counts) refused += count.lines;
  return refused;
}

// Duplicates are part of the sum, so this cannot fall below zero: 7 refused lines with 3
// duplicates among them give 4.
long ImportTally::Failed() const { return Refused() - m_counts[kDuplicate].lines; }

void ImportTally::Print(std::ostream& out, bool verbose, const std::string& defaultPos) const {
  if (Refused() > 0) {
    out << "Lines not stored, by reason:\n";
    for (std::size_t reason = 0; reason < kReasons; ++reason) {
      const Count& count = m_counts[reason];
      if (count.lines == 0) continue;
      out << "  " << count.lines << "  " << ReasonText(reason) << "\n";
      if (!verbose) continue;
      for (const long line : count.first) {
        out << "      line " << line;
        // Looked up by line number, since the lists of m_counts hold nothing else. A line without
        // an entry prints its number only.
        if (const auto found = m_unmapped.find(line); found != m_unmapped.end())
          out << ": " << NamedText(reason, found->second.character);
        out << "\n";
      }
      // With 25 lines under one reason, 20 are listed and this says 5 more. The size is cast so
      // that the comparison and the subtraction stay signed.
      if (count.lines > static_cast<long>(count.first.size()))
        out << "      ... and " << count.lines - static_cast<long>(count.first.size()) << " more\n";
    }
  }
  // Lines of a list the code page could not hold are named, whether or not verbose (the
  // character is UTF-8: the terminal filter shows a control as "?").
  if (!verbose)
    for (const auto& [line, named] : m_unmapped) {
      // The map is ordered by line number, so lines refused for different reasons come out mixed,
      // in the order of the list.
      const std::string shown = NamedCharacter(named.character);
      out << "  line " << line;
      // The default words kUnknownTag, the one reason noted by noteNamed that has no case here.
      // Another reason that calls noteNamed needs its own case, or its lines would be reported as
      // unknown tags.
      switch (named.reason) {
        case kNotWindows1252:
          out << " holds " << shown << ", which Windows-1252 cannot hold\n";
          break;
        case kUtf8InWindows1252:
          out << " holds " << shown << " as UTF-8, in a list read as Windows-1252\n";
          break;
        case kDoubledTag:
          out << " gives " << shown << " twice\n";
          break;
        case kExtraField:
          out << " holds a field past the sixth: \"" << named.character << "\"\n";
          break;
        case kTargetIndexDamaged:
          out << " goes into the damaged index of the target lemma \"" << named.character << "\"\n";
          break;
        case kTagInSeparatedLine:
          out << " holds " << shown << " among its separators, not at its start\n";
          break;
        case kAreasDoNotFit:
        case kKeyFull:
        case kTranslationIndexFull:
          out << ": " << NamedText(named.reason, named.character) << "\n";
          break;
        default:
          out << " holds " << shown << ", a tag of no field\n";
          break;
      }
    }
  // Stands outside the block for refusals, so it is said even when every line was stored.
  if (m_posTakenAsDefault.lines > 0) {
    out << m_posTakenAsDefault.lines
        << " lines named a part of speech the import does not know: taken as " << defaultPos
        << "\n";
    if (verbose)
      for (const long line : m_posTakenAsDefault.first) out << "      line " << line << "\n";
  }
  if (m_firstLetterRaised.lines > 0) {
    out << m_firstLetterRaised.lines
        << " lines stored with a German noun's first letter raised (raised noun letters)\n";
    if (verbose)
      for (const long line : m_firstLetterRaised.first) out << "      line " << line << "\n";
  }
  // The library's summary counts them; --verbose names them.
  if (verbose && m_shortened.lines > 0) {
    out << m_shortened.lines << " lines stored shortened:\n";
    // At most 20 numbers, as in the two lists above, and without a closing "more" line: the count
    // in the heading tells whether some are left out.
    for (const long line : m_shortened.first) out << "      line " << line << "\n";
  }
}

}  // namespace parlora

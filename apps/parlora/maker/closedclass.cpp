/*
 * Writes one closed-class sense straight into the engine as linked records. The source part gets
 * its number first, because the lemma index entry, the sense's description and each transfer
 * record refer to it. The part then joins those already stored under the headword, the index gains
 * an entry for it, and the translations follow as one block of text. A failed check leaves by
 * exception and nothing is undone here, so the caller's transaction has to discard what was
 * written before it.
 */
#include "apps/parlora/maker/closedclass.h"

#include <cstdint>
#include <string>
#include <vector>

#include "lexicon/entries/engineparts.h"
#include "lexicon/records/globals.h"
#include "lexicon/records/lemmaindex.h"
#include "lexicon/records/partnumbers.h"
#include "lexicon/records/partrecords.h"
#include "lexicon/records/partstext.h"
#include "lexicon/words/rest.h"
#include "lexicon/words/word.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace demo {
namespace {

// A word in the quotes of the notation, its apostrophes doubled.
std::string Quoted(const std::string& text) {
  // The text o'clock comes out as 'o''clock', ten characters for seven: two for the outer quotes
  // and one more for each apostrophe.
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The pieces of a comma-separated list of subject areas, trimmed, empty ones left out.
std::vector<std::string> Split(const std::string& areas) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // The last piece has no comma behind it, so it runs to the end of the text and start then moves
  // past the end, which stops the loop. "a, ,b" gives "a" and "b".
  while (start <= areas.size()) {
    std::size_t comma = areas.find(',', start);
    if (comma == std::string::npos) comma = areas.size();
    std::string piece = areas.substr(start, comma - start);
    // In a piece of spaces alone nothing is found, so this erase runs to the end and empties it;
    // the next line then computes npos + 1, which is 0, and has nothing left to erase.
    piece.erase(0, piece.find_first_not_of(' '));
    piece.erase(piece.find_last_not_of(' ') + 1);
    if (!piece.empty()) pieces.push_back(piece);
    start = comma + 1;
  }
  return pieces;
}

}  // namespace

void StoreClosedClassSense(long handle, int dictionary, const std::string& headword,
                           const DemoSense& sense, const std::string& fileName) {
  const auto check = [&](int r, const char* what) {
    if (r != 0) FailAt(fileName, sense.line, std::string(what) + " (" + std::to_string(r) + ")");
  };
  sourcepart part;
  ClearSourcePart(part);
  part.number = AllocSourcePartNumbers(dictionary, 1);
  if (part.number < 0) FailAt(fileName, sense.line, "no part number");
  // A headword exactly as long as the field is refused too, since the terminating null needs a
  // byte.
  if (headword.size() >= sizeof part.key) FailAt(fileName, sense.line, "headword too long");
  CopyField(part.key, headword.c_str());
  CopyField(part.wordText, Quoted(headword).c_str());
  CopyField(part.displayForm, headword.c_str());
  part.type = static_cast<std::int16_t>(sense.pos);
  part.segmentCount = 1;
  part.dictionary = dictionary;

  engineparts::KeyParts stored;
  const int read = engineparts::ReadKeyParts(handle, dictionary, part.key, stored);
  // Not found only means that this is the headword's first part; any other nonzero result stops
  // the store before the list is written back.
  if (read != LEX_NOT_FOUND) check(read, "cannot read the parts of the headword");
  stored.parts.push_back(part);
  check(engineparts::WriteKeyParts(handle, dictionary, part.key, stored),
        "the engine refused the closed-class word");

  std::string index(LEX_MAX_INDEX, '\0');
  const int found = DictGetLemmaIndexes(handle, dictionary, headword.c_str(), LEX_MODE_EXACT,
                                        index.data(), nullptr);
  if (found != LEX_NOT_FOUND) check(found, "cannot read the lemma index");
  // Taking the buffer as a C string cuts it at its first null, so the new entry is appended to the
  // index text and not behind the padding.
  std::string text = found == 0 ? index.c_str() : "";
  AppendIndexEntry(text, LemmaIndexEntry(part.key, part.number));
  check(DictUpdateLemmaIndexes(handle, dictionary, headword.c_str(), text.c_str()),
        "the engine refused the lemma index");
  if (!sense.description.empty()) {
    check(DictUpdateSourceDescription(handle, dictionary, part.key, part.number,
                                      sense.description.c_str()),
          "the engine refused the description");
  }

  std::vector<transpart> records;
  for (const DemoTranslation& t : sense.translations) {
    transpart record;
    InitTransferPart(record);
    record.number = AllocTransferPartNumbers(dictionary, 1);
    if (record.number < 0) FailAt(fileName, t.line, "no transfer number");
    // The limit applies to the quoted form, which is at least two characters longer than the
    // translation itself.
    if (Quoted(t.text).size() >= sizeof record.targetText)
      FailAt(fileName, t.line, "translation too long");
    CopyField(record.targetText, Quoted(t.text).c_str());
    // The word writes its own region and subject areas, as for every other translation.
    CRest word(sense.pos);
    word.m_Region = t.region;
    for (const std::string& area : Split(t.areas)) {
      word.m_SubjectAreas.Add(new CWordSubjectArea("", area.c_str()));
      DictInsertSG(area.c_str(), "", handle, dictionary);
    }
    if (word.WriteTransferSubjectAreas(record.subjectAreas, sizeof record.subjectAreas) != 0)
      FailAt(fileName, t.line, "subject areas too long");
    record.sourcePartNumber = part.number;
    records.push_back(record);
    if (!t.description.empty()) {
      check(DictUpdateTransferDescription(handle, dictionary, record.number, t.description.c_str()),
            "the engine refused the description");
    }
  }
  std::string transfers(kTransferPartsTextSize, '\0');
  int length = 0;
  // All translations of the sense go into one text and reach the engine in a single update.
  check(WriteTransferParts(records.data(), static_cast<int>(records.size()), transfers.data(),
                           length, 0),
        "translations too long");
  check(DictUpdateTransferPartsChar(handle, dictionary, transfers.c_str()),
        "the engine refused the translations");
}

}  // namespace demo

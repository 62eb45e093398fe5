#pragma once
// The lemma index in the engine's order. A file written under another collation (another
// program's, or an older one of ours) keeps its headwords in another order: a look-up then
// misses a headword the file holds, a walk meets them out of turn, and a write of that
// headword would add a second row for it. Checking the whole index costs a walk over it;
// these checks cost a few rows where the index answers as it should:
//  - a walk compares each headword with the one before: one going backwards is disorder;
//  - an exact look-up that finds nothing, or a write of a headword the index does not
//    reach, asks the spelling table (ordered by bytes, whatever the collation), which holds
//    every stored headword; where it names the headword, a scan that needs no order
//    settles it. Where it does not (the table is the file's too, and a hand may empty it),
//    a look-up checks the index around where it led, as a seek does.
//  - a seek (a look-up of the first headword at or after a text, a walk that starts afresh)
//    and a new headword's row trust the index to lead to the right place. Each reads the
//    index where it leads them, kOrderNeighbours rows either side in the stored order, and
//    compares each with the one before and the text with both sides
//    (IndexOutOfOrderAround): a file of fewer than twice as many headwords is read whole,
//    and an index in another order shows it among the rows a seek lands between. A command
//    reads what it touches, not the whole index: a headword kept far from where the seek
//    leads is met only by a walk that gets there. The stretch read stays known for the
//    snapshot; the verdict is not kept in the file: a mark there is state another writer
//    leaves standing over a table it rewrote (SQLite's change counter does not move with
//    every commit to the log).
// Disorder found once makes the connection take the file as damaged: every seek names it
// where the engine's order puts the seek, a walk ends after naming it, and no write goes in
// (Database::NoteDisorder). An index whose rows are another table's (Database::IndexNotItsOwn,
// judged at the connection's first seek, look-up or write of a headword) is taken so too, named
// where each seek stands.

#include <string>
#include <string_view>

namespace lexstore {

class Database;

// After an exact look-up of headword found nothing: whether the file holds it all the same,
// or the index where the look-up led stands in another order.
bool HiddenFromLookUp(Database& db, std::string_view headword);
// Before a write of headword, whose row the index does not reach: whether the file holds
// one all the same.
bool HiddenFromWrite(Database& db, std::string_view headword);
// The rows an order check reads on either side of where a seek lands: about a page of
// headwords each way.
constexpr int kOrderNeighbours = 64;
// Whether the index, read around where a seek of text leads (kOrderNeighbours rows each side
// in its stored order), holds a headword after one it should stand before, or text not
// between the two sides; named, when given, is set to the earlier of the two. True at once
// where the connection met disorder before. A read that fails answers false: the command's
// own read fails the same way.
bool IndexOutOfOrderAround(Database& db, std::string_view text, std::string* named = nullptr);
// The headword a seek from text should land on in the engine's order (forward: the first
// after it, else the last before it; inclusive: text itself counts), found by reading every
// row, not through the index; else fallback. Where a seek met the disorder, the damage is
// named at the place the seek stood, so that a walk merging several dictionaries meets it
// there and shows none of them past it without a word.
std::string WhereASeekLands(Database& db, std::string_view text, bool forward, bool inclusive,
                            std::string fallback);
// A walk stepped from `from` onto `to`: whether that went against its direction.
bool WalkedBackwards(bool forward, std::string_view from, std::string_view to);

}  // namespace lexstore

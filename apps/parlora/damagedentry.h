#pragma once
// The judgement of a damaged entry for readers that do not build the entry themselves: the
// records the entry model's load reads from every dictionary of the
// session (as the edit command and the exports load it), read by the same readers without
// making the entry; a record they could not read whole (an index, a source part, a
// translations text, a description) makes the entry damaged. Texts are Windows-1252.

#include <string>
#include <string_view>

namespace parlora {

class HostSession;
struct ListedHeadword;

// Whether the entry of headword reads as damaged. An entry being edited elsewhere or gone
// meanwhile is not damaged.
bool EntryReadsDamaged(const HostSession& session, const std::string& headword);

// Whether a headword listed with the verdict on its lemma-index rows names a damaged entry,
// as far as those rows tell: a row read as damaged does; an empty one does when the entry's
// records read as damaged (EntryReadsDamaged; an empty index is damage only beside a part
// filed under the headword). The headword list judges so, at little more than its walk.
bool ListedEntryDamaged(const HostSession& session, const ListedHeadword& listed);

// What is said of such an entry, the same by every command.
std::string DamagedEntryText(std::string_view headword);
// The line naming such an entry on standard error.
std::string DamagedEntryLine(std::string_view headword);
// The same, unless a dictionary of the session (handle) was found with its index in another
// order: then the file's index is what is damaged (damagedindex.h), and that is said.
std::string DamagedEntryText(long handle, std::string_view headword);
std::string DamagedEntryLine(long handle, std::string_view headword);

// What an export of the whole dictionary says of an entry it left out (without the line's
// indent): one another session holds is said to be edited, and a damaged one damaged, as
// every other command says them; else the headword and reason.
std::string LeftOutEntryText(const HostSession& session, const std::string& headword,
                             std::string_view reason);

}  // namespace parlora

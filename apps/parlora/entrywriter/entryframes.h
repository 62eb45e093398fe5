#pragma once
// The entry text of parlora's Memolex writer with the complement frames and dictionary names
// put in. All texts are Windows-1252.
//
// The edit model's entry XML (`entry` with `sense` children, each with its `trans`
// children) gets, for the n-th `sense` element that the frames describe:
//   - the source word's frame, `<vsyntax><extended><slot>TEXT</slot>...</extended></vsyntax>`,
//     in front of the sense's first `trans` element, or at the sense's end when it has none;
//   - when the frames name dictionaries and the sense has no `termdbname` of its own,
//     `<termdbname>NAME</termdbname>` right behind that frame (so in front of the first
//     `trans`, or at the end);
//   - at the end of its m-th `trans` element, that translation's frame.
// A word without a frame gets nothing; a frame without slots is `<vsyntax><extended/></vsyntax>`.
//
// The result is the entry as libxml2 writes the tree it parses from the text: the entities
// of text are resolved and "&", "<" and ">" escaped again (and '"' in attribute values),
// an element without content is written `<name/>`, everything else as it stands. The
// common texts the edit model writes are turned into that form in one pass over the text;
// any other text goes through libxml2 itself, so the result is the same either way.
// Text that is not well-formed XML throws std::runtime_error.
//
//   FramedEntry("<entry><sense sid=\"1\"><x>it&apos;s</x><trans
//   tid=\"-1-\"></trans></sense></entry>",
//               {{{std::vector<std::string>{"sie"}, {std::nullopt}, ""}}, false})
//   == "<entry><sense sid=\"1\"><x>it's</x><vsyntax><extended><slot>sie</slot></extended>"
//      "</vsyntax><trans tid=\"-1-\"/></sense></entry>"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/classlib/cstring.h"

namespace entrywriter {

// The slot texts of a word's complement frame; none for a word without complement items.
using Frame = std::optional<std::vector<std::string>>;

struct SenseFrames {
  Frame source;
  std::vector<Frame> translations;  // of the sense's written translations, in order
  std::string dictionaryName;       // written when the entry names dictionaries
};

struct EntryFrames {
  std::vector<SenseFrames> senses;  // of the written senses, in order
  bool namesDictionaries = false;   // the senses come from more than one dictionary
};

CString FramedEntry(std::string_view entryXml, const EntryFrames& frames);

namespace detail {

// The same through a libxml2 tree: parsed, changed and written out.
CString FramedEntryByTree(std::string_view entryXml, const EntryFrames& frames);

// The same in one pass; none when the text holds something the pass leaves to libxml2.
std::optional<std::string> FramedEntryInOnePass(std::string_view entryXml,
                                                const EntryFrames& frames);

}  // namespace detail
}  // namespace entrywriter

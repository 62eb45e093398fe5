#pragma once
// The XML side of the tagged-list writer: an export read entry by entry, never whole, and
// one entry element read on its own. An export is Windows-1252 text; it is read as UTF-8
// with the control bytes XML does not allow turned into private-use stand-ins (U+E000 +
// byte), so that one such byte costs only the field that holds it.

#include <libxml/tree.h>

#include <functional>
#include <string>
#include <string_view>

namespace taggedxml {

// Windows-1252 text as UTF-8, the control bytes but tab, line feed and carriage return as
// their stand-ins; WithControlBytes turns the stand-ins back into the bytes.
std::string ReadableUtf8(std::string_view cp1252);
std::string WithControlBytes(std::string_view utf8);

// True when the prolog (blanks, the declaration, processing instructions and comments
// before the root element) holds a document type.
bool HasDocumentType(std::string_view text);

// The bytes of an export a piece at a time: how many were put into buffer, 0 at its end,
// -1 when it cannot be read.
using ExportBytes = std::function<int(char* buffer, int size)>;
// One entry element; false stops the read.
using EntryNode = std::function<bool(const xmlNode* entry)>;

enum class ReadResult {
  kRead,
  kNoExport,  // no well-formed document with a `dict` root, one with a document type, or
              // bytes that could not be read
  kStopped    // the entry callback stopped it
};

// Hands each `entry` child of the root to `entry`, in order, as the parser reaches it; only
// that entry is held at a time. A document type is refused before the parse reaches it
// where the start of the bytes shows it, and when the parser meets one all the same. The
// entries handed out before a kNoExport were read from a document that then failed.
ReadResult ReadEntries(const ExportBytes& bytes, const EntryNode& entry);

// One `entry` element given alone (as the entry writer builds it); false when the text is
// no such element.
bool ReadEntry(std::string_view cp1252, const EntryNode& entry);

}  // namespace taggedxml

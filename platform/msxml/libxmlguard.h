#pragma once
// Internal: the closed parsing and loading rules that every document and style sheet of
// this library goes through.

#include <string>

#include <libxml/parser.h>

#include "platform/msxml/domdocument.h"

namespace msxml_detail {

// No DTD loading, no entity substitution, no network; errors are kept, not printed.
// CDATA sections become text, as the style-sheet processor expects.
constexpr int kParseOptions =
    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;

// While alive on a thread: external entities and DTDs are refused, libxml2 and libxslt
// messages are collected into `errors` rather than printed, and the style-sheet loader
// reads files only below `allowedFolder` (none at all when it is empty). Nests.
class LoadScope {
 public:
  LoadScope(std::string allowedFolder, std::string& errors);
  ~LoadScope();
  LoadScope(const LoadScope&) = delete;
  LoadScope& operator=(const LoadScope&) = delete;

 private:
  LoadScope* outer_;
  std::string allowedFolder_;
  std::string& errors_;
  friend struct ScopeAccess;
};

// True when `path` (after resolving "..", links and the like) lies inside the allowed
// folder of the innermost scope on this thread.
bool MayRead(const std::string& path);

// The folder of a file path, with a trailing '/'; empty for a path without one.
std::string FolderOf(const std::string& path);

// libxml2 and libxslt resolve relative references against a document's URL as a URI, so a
// file's path goes in escaped (a blank, '%', '#' or a letter outside ASCII would otherwise
// be read as URI syntax), and a URI they ask to read comes back out unescaped. PathOfUri
// gives "" for a URI that names no local file (another scheme than "file").
std::string UriOfPath(const std::string& path);
std::string PathOfUri(const std::string& uri);

// Reads a whole file; false when it cannot be opened.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Parses bytes with kParseOptions; `url` names the document for relative references.
// `forceUtf8` ignores the declared encoding. When `error` is given it receives the first
// fatal error (code, line, column, reason) or is cleared.
xmlDocPtr ParseBytes(const std::string& bytes, const std::string& url, bool forceUtf8,
                     xmlDictPtr dict, DOMParseError* error);

}  // namespace msxml_detail

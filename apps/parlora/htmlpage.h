#pragma once
// The library's own HTML page of an entry as `look` shows it: the page of HtmlExport (in a
// buffer the bounded export sizes) with the entry of every dictionary, the person's own
// entries and changes too, and the caller's title when one is given (HtmlExportEx).

#include <optional>
#include <string>

namespace parlora {

class HostSession;

// headword and title are Windows-1252; so is the page, and its head declares it.
std::string LibraryHtmlPage(const HostSession& session, const std::string& headword,
                            const std::optional<std::string>& title);

}  // namespace parlora

#include "apps/parlora/htmlpage.h"

#include <string_view>
#include <vector>

#include "apps/parlora/hostsession.h"
#include "apps/parlora/usageerror.h"
#include "shell/renderexports.h"

namespace parlora {
namespace {

// The library's page head names no character set; a browser would guess it. The page is
// written as the library made it, in Windows-1252, so the head says so before anything
// else (a title may hold letters beyond ASCII).
std::string WithCharset(std::string page) {
  static constexpr std::string_view kHead = "<HEAD>";
  const std::size_t head = page.find(kHead);
  if (head == std::string::npos) return page;
  page.insert(head + kHead.size(),
              "\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">");
  return page;
}

}  // namespace

std::string LibraryHtmlPage(const HostSession& session, const std::string& headword,
                            const std::optional<std::string>& title) {
  // The exports take writable texts; they get copies.
  std::vector<char> word(headword.begin(), headword.end());
  word.push_back('\0');
  std::vector<char> caption;
  if (title) {
    caption.assign(title->begin(), title->end());
    caption.push_back('\0');
  }
  char* titleText = title ? caption.data() : nullptr;
  std::vector<char> page(1, '\0');
  // The first call answers the size; a page that grew meanwhile is asked for again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int needed = HtmlExportAllToBuffer(session.Handle(), session.Value(), word.data(),
                                             titleText, page.data(), static_cast<int>(page.size()));
    if (needed <= 0) throw CommandError("the library wrote no HTML page");
    if (static_cast<std::size_t>(needed) <= page.size())
      return WithCharset(std::string(page.data()));
    page.assign(static_cast<std::size_t>(needed), '\0');
  }
  throw CommandError("the library's HTML page kept changing its size");
}

}  // namespace parlora

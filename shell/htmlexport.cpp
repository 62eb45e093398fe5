// The entry as an HTML page into the caller's buffer. The page is built whole first (the
// entry renders into a growing buffer) and copied afterwards, so the caller's buffer gets
// exactly the page head, the rendering HtmlExportGetLength measures, the page foot and the
// terminator, and nothing when the set-up or the rendering fails.

#include <cstring>
#include <string>

#include "shell/commonsetup.h"
#include "shell/entryrendering.h"
#include "shell/exportboundary.h"
#include "shell/renderexports.h"

namespace {

constexpr int kSystemDictionary = 63;
constexpr int kNoDictionaryLine = 4;

// The rendering of the entry as the load mode gives it (HtmlExport: the system dictionary),
// without the line naming the dictionary. An entry that did not load (not found, locked)
// renders nothing, so its page has an empty body.
std::string RenderedBody(int handle, int value, const char* headword,
                         int loadMode = kSystemDictionary) {
  const SetUpOptions options = CommonSetUp(setup_rows::kRenderExport, handle, value);
  return RenderEntry(options.languagePair, loadMode, headword, kNoDictionaryLine,
                     options.InterfaceOffset(), true)
      .html;
}

// The headword or title as the page head shows it. A host sizes its buffer by the head with
// the text as it passed it, so the head may not need one byte more: an entity would. Inside
// a title only "<" can start markup (an end tag); it and ">" become the look-alike angle
// quotes of Windows-1252, every other byte stays ("R&D", "o'clock" show as they are).
std::string HeadText(const char* text) {
  std::string shown = text != nullptr ? text : "";
  for (char& c : shown) {
    if (c == '<') c = '\x8B';
    if (c == '>') c = '\x9B';
  }
  return shown;
}

// The page; a null title gives the title "VX Dictionary - headword".
std::string Page(int handle, int value, const char* headword, const char* title,
                 int loadMode = kSystemDictionary) {
  const std::string shown =
      title != nullptr ? HeadText(title) : "VX Dictionary - " + HeadText(headword);
  std::string page = "<HTML>\n<HEAD>\n<TITLE>" + shown + "</TITLE>\n</HEAD>\n<BODY>\n";
  page += RenderedBody(handle, value, headword, loadMode);
  page += "\n</BODY>\n</HTML>\n";
  return page;
}

// The page into a buffer the caller sized by the rule of HtmlExport; an empty text when it
// could not be made. The buffer is written only at the end: a host may pass a headword
// that lies in it.
int PageIntoBuffer(int handle, int value, char* headword, const char* title, char* buffer) {
  if (buffer == nullptr) return 0;
  const bool made = UnderLibraryState(false, [&] {
    const std::string page = Page(handle, value, headword, title);
    std::memcpy(buffer, page.c_str(), page.size() + 1);
    return true;
  });
  if (!made) buffer[0] = '\0';
  return 0;
}

// The bounded page of the entry as the load mode gives it.
int PageToBuffer(int handle, int value, const char* headword, const char* title, int loadMode,
                 char* buffer, int size) {
  const std::size_t room = buffer != nullptr && size > 0 ? static_cast<std::size_t>(size) : 0;
  const int needed = UnderLibraryState(0, [&] {
    const std::string page = Page(handle, value, headword, title, loadMode);
    const std::size_t bytes = page.size() + 1;
    if (bytes <= room) std::memcpy(buffer, page.c_str(), bytes);
    return static_cast<int>(bytes);
  });
  if (room > 0 && (needed == 0 || static_cast<std::size_t>(needed) > room)) buffer[0] = '\0';
  return needed;
}

}  // namespace

int HtmlExport(int handle, int value, char* headword, char* buffer) {
  return PageIntoBuffer(handle, value, headword, nullptr, buffer);
}

int HtmlExportEx(int handle, int value, char* headword, char* buffer, char* title) {
  return PageIntoBuffer(handle, value, headword, title != nullptr ? title : "", buffer);
}

int HtmlExportGetLength(int handle, int value, char* headword) {
  return UnderLibraryState(
      0, [&] { return static_cast<int>(RenderedBody(handle, value, headword).size()); });
}

int HtmlExportToBuffer(int handle, int value, char* headword, char* title, char* buffer, int size) {
  return PageToBuffer(handle, value, headword, title, kSystemDictionary, buffer, size);
}

int HtmlExportAllToBuffer(int handle, int value, char* headword, char* title, char* buffer,
                          int size) {
  return PageToBuffer(handle, value, headword, title, kAllDictionaries, buffer, size);
}

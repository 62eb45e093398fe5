/*
 * Holds libxml2 and libxslt to the file rules of the innermost LoadScope on the calling thread.
 * Hooks installed once per process consult that scope on each call; with none alive they hand over
 * to the loaders found at set-up. A reference in a style sheet runs from FolderDocLoader through
 * PathOfUri and MayRead to ReadWholeFile and ParseBytes. Scopes must end in reverse order on the
 * thread that made them, because each puts back the pointer it found.
 */
#include "platform/msxml/libxmlguard.h"

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>

#include <libxml/uri.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxslt/documents.h>
#include <libxslt/xsltutils.h>

#include "platform/msxml/cp1252encoding.h"

namespace msxml_detail {

namespace {

// Head of a list linked through outer_; null means that no scope is alive on this thread.
thread_local LoadScope* innermost = nullptr;

xmlExternalEntityLoader previousEntityLoader = nullptr;
xsltDocLoaderFunc previousDocLoader = nullptr;

}  // namespace

// LoadScope names this struct as its friend, which lets the file-local functions reach its private
// members. Errors can return a writable string from a const scope because errors_ is a reference.
struct ScopeAccess {
  static const std::string& Folder(const LoadScope& s) { return s.allowedFolder_; }
  static std::string& Errors(const LoadScope& s) { return s.errors_; }
};

namespace {

void CollectMessage(void* /*context*/, const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (innermost != nullptr) {
    std::string& errors = ScopeAccess::Errors(*innermost);
    // The size is tested before appending, so the text can pass 16384 by one message: 16383 bytes
    // plus at most 1023 make 17406.
    if (errors.size() < 16384) errors += buffer;
  } else {
    std::fputs(buffer, stderr);
  }
}

// Inside a scope every external entity and DTD is refused; outside, other users of
// libxml2 in the process keep the loader they had.
xmlParserInputPtr RefusingEntityLoader(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (innermost != nullptr) return nullptr;
  return previousEntityLoader != nullptr ? previousEntityLoader(url, id, ctxt) : nullptr;
}

// Documents of document(), xsl:include and xsl:import: only plain files inside the allowed
// folder, parsed with the closed options whatever libxslt asks for.
xmlDocPtr FolderDocLoader(const xmlChar* uri, xmlDictPtr dict, int options, void* ctxt,
                          xsltLoadType type) {
  if (innermost == nullptr) {
    return previousDocLoader != nullptr ? previousDocLoader(uri, dict, options, ctxt, type)
                                        : nullptr;
  }
  if (uri == nullptr) return nullptr;
  // A URI with a foreign scheme comes back as "", which MayRead refuses.
  const std::string path = PathOfUri(reinterpret_cast<const char*>(uri));
  if (!MayRead(path)) {
    CollectMessage(nullptr, "refused to read %s\n", reinterpret_cast<const char*>(uri));
    return nullptr;
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  // The path is passed on as the document's URL, so its own relative references resolve from where
  // it lies.
  return ParseBytes(bytes, path, false, dict, nullptr);
}

void SetUpOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    RegisterCp1252Encoding();
    // The old loader must be read before ours is installed, or RefusingEntityLoader would end up
    // calling itself.
    previousEntityLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(RefusingEntityLoader);
    previousDocLoader = xsltDocDefaultLoader;
    xsltSetLoaderFunc(FolderDocLoader);
  });
}

}  // namespace

// The scope keeps a reference to `errors`, so that string must outlive it.
LoadScope::LoadScope(std::string allowedFolder, std::string& errors)
    : outer_(innermost), allowedFolder_(std::move(allowedFolder)), errors_(errors) {
  SetUpOnce();
  innermost = this;
  xmlSetGenericErrorFunc(nullptr, CollectMessage);
  xsltSetGenericErrorFunc(nullptr, CollectMessage);
}

LoadScope::~LoadScope() {
  innermost = outer_;
  // An inner scope leaves the message functions in place, since the outer one is still collecting;
  // only the outermost gives the libraries their default printing back.
  if (innermost == nullptr) {
    xmlSetGenericErrorFunc(nullptr, nullptr);
    xsltSetGenericErrorFunc(nullptr, nullptr);
  }
}

bool MayRead(const std::string& path) {
  if (innermost == nullptr) return false;
  const std::string& folder = ScopeAccess::Folder(*innermost);
  if (folder.empty() || path.empty()) return false;
  std::error_code error;
  // Resolving comes before comparing: with folder "/a/b", the path "/a/b/../c" becomes "/a/c" and
  // is refused. The weak form also accepts a path whose last parts do not exist.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  if (error) return false;
  std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
  if (error) return false;
  std::string inside = base.string();
  // Without the closing slash, folder "/a/b" would also admit "/a/bc/x". A root folder already
  // ends in one, and a second would match nothing.
  if (inside.empty() || inside.back() != '/') inside += '/';
  return resolved.string().rfind(inside, 0) == 0;
}

std::string UriOfPath(const std::string& path) {
  if (path.empty()) return path;
  // Slashes are exempt from escaping, so "/a b/c.xsl" becomes "/a%20b/c.xsl" and keeps its
  // folders.
  xmlChar* escaped = xmlURIEscapeStr(reinterpret_cast<const xmlChar*>(path.c_str()),
                                     reinterpret_cast<const xmlChar*>("/"));
  if (escaped == nullptr) return {};
  std::string uri(reinterpret_cast<const char*>(escaped));
  xmlFree(escaped);
  return uri;
}

std::string PathOfUri(const std::string& uri) {
  std::string_view rest(uri);
  if (rest.rfind("file://", 0) == 0) rest.remove_prefix(7);
  if (rest.find("://") != std::string_view::npos) return {};
  const std::string escaped(rest);
  char* path = xmlURIUnescapeString(escaped.c_str(), 0, nullptr);
  if (path == nullptr) return {};
  std::string out(path);
  xmlFree(path);
  return out;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  bytes = std::move(text).str();
  return true;
}

// The caller owns the returned document and frees it with xmlFreeDoc; null means failure.
xmlDocPtr ParseBytes(const std::string& bytes, const std::string& url, bool forceUtf8,
                     xmlDictPtr dict, DOMParseError* error) {
  SetUpOnce();
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (ctxt == nullptr) return nullptr;
  if (dict != nullptr) {
    // Documents of a style sheet share its dictionary, as libxslt requires.
    if (ctxt->dict != nullptr) xmlDictFree(ctxt->dict);
    // The context drops one reference to its dictionary when it is freed, so it takes one of its
    // own here; without it the style sheet would lose a dictionary it still uses.
    ctxt->dict = dict;
    xmlDictReference(dict);
  }
  // The parser takes the length as an int, so a longer text must be turned away before the cast.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    xmlFreeParserCtxt(ctxt);
    return nullptr;
  }
  const std::string uri = UriOfPath(url);
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()),
                                    uri.empty() ? nullptr : uri.c_str(),
                                    forceUtf8 ? "UTF-8" : nullptr, kParseOptions);
  if (error != nullptr) {
    *error = DOMParseError{};
    // The error record belongs to the context, so its fields are copied out before the context is
    // freed.
    const xmlError* last = xmlCtxtGetLastError(ctxt);
    if (doc == nullptr) {
      error->errorCode = last != nullptr && last->code != 0 ? last->code : XML_ERR_DOCUMENT_EMPTY;
      error->line = last != nullptr ? last->line : 0;
      error->linepos = last != nullptr ? last->int2 : 0;
      error->reason =
          last != nullptr && last->message != nullptr ? last->message : "The document is empty.";
      while (!error->reason.empty() && error->reason.back() == '\n') error->reason.pop_back();
    }
  }
  xmlFreeParserCtxt(ctxt);
  return doc;
}

}  // namespace msxml_detail

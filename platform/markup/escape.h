#pragma once
// The character escaping of the two markup dialects the system writes, one routine each, so
// every writer of a dialect escapes the same way.
//
// Both replace the five characters that markup reads as syntax, "&" first so that no entity
// written is escaped again:
//   &  &amp;    <  &lt;    >  &gt;    "  &quot;
// and the apostrophe, which the dialects spell differently:
//   XML   '  &apos;
//   HTML  '  &#39;   (HTML 4 knows no "&apos;")
// The result is safe as element text and as an attribute value in either kind of quotes.
// The five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D), which a
// document declared in that code page cannot hold, become character references to the
// control characters of the same number ("&#129;"), as the code page's conversion reads
// them. Every other byte (Windows-1252 letters included) is kept as it is.
//
//   XmlEscaped("it's <b>")  == "it&apos;s &lt;b&gt;"
//   HtmlEscaped("R&D 'x'")  == "R&amp;D &#39;x&#39;"

#include <string>
#include <string_view>

namespace markup {

std::string XmlEscaped(std::string_view text);
std::string HtmlEscaped(std::string_view text);

}  // namespace markup

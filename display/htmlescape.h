#pragma once

#include <string>
#include <string_view>

// Text made safe for HTML content and attribute values: & < > " become entities.
std::string HtmlEscape(std::string_view text);

#pragma once
// Small text helpers shared by the describer's parser and renderers.

#include <string>
#include <string_view>

#include "lexicon/text/textparts.h"

namespace describer {

using lextext::EndsWith;
using lextext::StartsWith;
std::string Trim(std::string_view text, std::string_view characters = " ");
// The form key...")": true with the text between.
bool Form(std::string_view text, std::string_view key, std::string& inside);
// Index of the ')' that closes the '(' at open (quotes respected); npos when none does.
std::size_t FindClosing(std::string_view text, std::size_t open);
// Whether text is one parenthesised group: its first '(' closes at its last character.
bool IsOneGroup(std::string_view text);
// An interface label: string resource number + uiBase; "" when there is none.
std::string Label(int number, int uiBase);
// The offset of the interface language of the host's options (10000 x its number).
int InterfaceOffset();

// The first group of a markup: "<c0>A</c0><or>rest" gives A, the separator "<or>" and rest.
bool SplitFirstGroup(std::string_view markup, std::string& content, std::string& op,
                     std::string& rest);

}  // namespace describer

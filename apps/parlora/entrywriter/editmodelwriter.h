#pragma once
// The Memolex entry writer made of Wordforge's exported edit model, as the host installs
// one (MemolexSetEntryWriter): the entry of the headword is loaded with the set-up's pair
// and selector, its senses and translations written by ToXml with the set-up's masks inside
// `entry transdir="source-target"`, and a `vsyntax` with its `extended` frame (one `slot`
// per complement item) is added to every source and target word that has complement items.
//
// It reaches the library only through the exported classes and the virtual operations of
// the objects they hand out, so it links against the shared library like any host.
//
// Answers no entry when the word is not found (80) or the load shows no live sense; any
// other failure of the load throws, which costs the builder that word only.

#include <optional>

#include "platform/classlib/cstring.h"
#include "platform/hostlibs/memolex/memolex.h"

namespace entrywriter {

std::optional<CString> EditModelEntry(const CString& headword, const MemolexSettings& settings);

}  // namespace entrywriter

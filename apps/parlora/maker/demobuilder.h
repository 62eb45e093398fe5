#pragma once
// Builds the demo dictionary: every entry of the source goes through the entry and edit
// model (CEditLemma::AddSense and CEditSense::AddTransfer make the senses with the German and
// English word classes; the German word then takes the gender, inflection class and
// complement frame of its sense line, and the English items follow, see translationitems.h)
// and is stored with CEditLemma::SaveInDB inside one engine transaction of its own, into a
// dictionary file that the builder creates. Closed-class senses, which the model's words
// do not write, are written beside them in the same transaction (closedclass.h). The file
// is written as the active dictionary of a session of its own; whoever opens it later may
// list it in any slot (the host opens it as the system dictionary). Part numbers start at
// the engine's first free number (100).
//
// The caller installs the language word classes, the slot factory and the entry look-ups
// first (see the maker's main).

#include <string>
#include <vector>

#include "apps/parlora/maker/demosource.h"

namespace demo {

// Creates the dictionary file at path (it must not exist) and stores every entry. A failure
// throws DemoSourceError naming fileName and the line of the entry or sense that failed;
// the file may then hold part of the entries, and the caller removes it.
void BuildDemoDictionary(const std::vector<DemoEntry>& entries, const std::string& path,
                         const std::string& fileName);

}  // namespace demo

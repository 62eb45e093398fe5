#pragma once
// The French proper-noun notation, which the Spanish proper noun shares: the inflection
// bracket, the target term with its segments and its reading, where a plain target word is
// masculine unless its source word is a last name.

#include <string>

#include "lexicon/records/partrecords.h"
#include "lexicon/words/noun.h"

namespace romancepropernoun {

void FillInflection(CProperNoun& noun, sourcepart* record);
void ParseInflection(CProperNoun& noun, const char* inflection);
CString BuildTargetTerm(CProperNoun& noun, const CString& word);
int FillTargetText(CProperNoun& noun, transpart* record);
void ParseTargetText(CProperNoun& noun, transpart* record);

// Whether the owner word carries the last-name type of the run-time language of the host
// options ("Nachname" for 0, "lastname" for 1); false without options or owner.
bool OwnerIsLastName(const CWord& word);

}  // namespace romancepropernoun

#pragma once
// What the French and Spanish adjectives share: their target-text parser, the inflection-class
// tags of their main source part, the attached form parts, and the base-form candidates an
// inflected form is traced back with.

#include <string>

#include "platform/classlib/cstring.h"

class CAdjective;
struct sourcepart;
struct transpart;

namespace romanceadjective {

// Reads @4 and @698 of record into the adjective. With feminine null the second element of a
// bracketed list is dropped (the Spanish adjective keeps no feminine from the target text).
void ParseTargetText(CAdjective& adjective, const transpart& record, CString* feminine,
                     int& preposed);

// The inflection-class code of an @905 tag, 0 for any other; "reg" (7) only withRegular.
int ClassCode(const std::string& tag, bool withRegular);
// The tag of a code, "" for any other.
const char* ClassTag(int code, bool withRegular);

// The "msg" and "f" parts of the masculine and feminine forms, each null when its form is
// empty or the record cannot be made. emptyMasculineQuotes: a feminine part without a
// masculine form holds "''" in @65 instead of nothing.
void MakeFormParts(int dictionary, const sourcepart& main, const CString& masculine,
                   const CString& feminine, bool emptyMasculineQuotes, sourcepart*& first,
                   sourcepart*& second);

// The base-form candidate of an inflected form for stage (0 gives the form itself), and the
// stage to ask next; an empty candidate ends the list.
int NextBaseFormCandidate(const CString& form, int stage, CString& candidate);

}  // namespace romanceadjective

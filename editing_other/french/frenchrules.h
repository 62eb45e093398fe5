#pragma once
// The text rules of the French edit words that need no word object: plurals of agreeing
// parts and of proper nouns, the plural shapes that name an inflection class, the
// adjective's inflection type and the reflexive pronoun in front of a verb. Texts are
// Windows-1252 bytes. Every rule reads only inside its texts: a word too short for an
// ending simply does not have it.

#include "platform/classlib/cstring.h"

namespace frenchrules {

// text ends with tail, ignoring case (Windows-1252); false when tail is longer.
bool EndsWithNoCase(const CString& text, const char* tail);
// text without its last count characters; empty when it has no more than count.
CString CutRight(const CString& text, int count);

// The plural of a part that agrees with the head of a multi-word noun: -al -> -aux,
// vieil -> vieux, beau and bel -> beaux, -s/-x/-z unchanged, else + "s".
CString AgreeingPartPlural(const CString& part);

// The plural of a proper noun with base form base by its inflection class: "al" cuts "al"
// and adds "aux", "lx" cuts "ail" and adds "aux", "x" adds "x", "adf" adds "es" for a
// feminine ("(e)s" for both genders when text does not end in "e"), "" adds "s". false
// for a class these rules do not know. A base too short for its class's cut gets "s".
bool ProperNounPlural(const CString& base, const CString& inflectionClass, int gender,
                      const CString& text, CString& out);

// The class a typed plural shows beside its singular (heads hm and hp): "al" for -al ->
// -aux, "lx" for -ail -> -aux, "x" for + "x"; "" when none of them fits.
CString PluralShapeClass(const CString& hm, const CString& hp);

// The inflection type of a French adjective from masculine, feminine and masculine plural
// (0 regular, 1 irregular feminine, 2 plural = masculine, 4 plural in "x", 5 one form for
// both genders, 6 invariable, 7 "-al" with "-als").
int AdjectiveInflectionType(const CString& m, const CString& f, const CString& p);

// "s'" before a lemma that begins with a lower-case vowel (also y and œ), else "se ".
CString ReflexivePronounFor(const CString& lemma);

}  // namespace frenchrules

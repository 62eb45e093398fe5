#pragma once
// The role tables of the language complement slots, generated at build time from
// roletables.tsv. Spanish slots use the French tables.

#include "lexicon/complements/complementslot.h"

extern const RoleTableRow GermanNounRoles[];
extern const RoleTableRow GermanVerbRoles[];
extern const RoleTableRow GermanAdjectiveRoles[];
extern const RoleTableRow GermanAdverbRoles[];
extern const RoleTableRow FrenchNounRoles[];
extern const RoleTableRow FrenchVerbRoles[];
extern const RoleTableRow FrenchAdjectiveRoles[];
extern const RoleTableRow FrenchAdverbRoles[];
extern const RoleTableRow EnglishNounRoles[];
extern const RoleTableRow EnglishVerbRoles[];
extern const RoleTableRow EnglishAdjectiveRoles[];
extern const RoleTableRow EnglishAdverbRoles[];

#pragma once
// The entry ids of the tei-ms export. Ids are made from the escaped headword: letters stay,
// every other byte becomes "_"; an id equal to the one given just before gets another "_";
// a changed id ends with the counter. The last id and the counter live as long as the
// library and are never reset, so ids depend on the order in which the host exports.

#include <cstdio>

#include "platform/classlib/cstring.h"

extern CString LastTeiEntryId;
extern int TeiEntryIdCounter;

CString MakeTeiEntryId(CString escapedHeadword, CString lastId, int counter);
// Writes '<a href= "TARGET#ID">HEADWORD</a><br/>' without a line end; TARGET is the link
// target after its last backslash.
void WriteTeiLinkLine(FILE* linkFile, CString id, CString headword, CString linkTarget);

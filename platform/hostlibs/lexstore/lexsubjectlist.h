#pragma once
// Helpers over subject-area lists shared by the list functions and the stored lists.
// Record fields come from callers and files: every read stays inside the 64 bytes of
// a field, terminated or not.

#include <string_view>

#include "platform/hostlibs/lexstore/lexstore.h"

namespace lexstore {

std::string_view Field(const char (&field)[64]);
void SetField(char (&field)[64], std::string_view text);
// Equal ignoring case (ASCII and Windows-1252 letters).
bool SameText(std::string_view a, std::string_view b);
// A zeroed list of count records (room for at least one).
SGList* AllocSGList(int count);
// Appends a record, growing the block; false when memory runs out.
bool AppendSGRecord(SGList** list, const SGRecord& record);
// Adds record and the parents it needs (looked up in the sources in turn) to *list;
// added records get dictionary and mark 0. Engine code.
int AddWithHierarchy(SGList** list, SGRecord record, const SGList* first, const SGList* second,
                     int dictionary, int nameLanguage);

}  // namespace lexstore

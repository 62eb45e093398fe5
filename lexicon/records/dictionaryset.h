#pragma once
// Dictionary selectors: a dictionary number 0-63, or one of the sets 64 (dictionaries
// 32-63), 65 (0-31), 66 (0-63) and 67 (32-62).

#include <vector>

#include "platform/classlib/cstring.h"

struct DictListEntry;

// The present dictionaries of the engine session behind handle that the selector names,
// in ascending number. A number outside 0-67 names nothing; a set leaves out a dictionary
// opened beside the list (DictOpenDBEx), as DoesLemmaExist does.
std::vector<int> PresentDictionaries(long handle, int selector);

// The same from a dictionary list the caller already holds (LEX_DICT_COUNT entries).
std::vector<int> PresentDictionaries(long handle, const DictListEntry* list, int selector);

// The dictionary list of the engine session behind handle (LEX_DICT_COUNT entries), or
// null when the engine refuses it. The list is kept per thread and asked for again only
// when the engine's stamp says it changed; it stays valid until this thread's next call.
const DictListEntry* CurrentDictList(long handle);

// The file name of a dictionary's path, without its folder: what a loaded sense shows as
// the dictionary it came from.
CString DictionaryFileName(const char* path);

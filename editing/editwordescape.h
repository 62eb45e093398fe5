#pragma once
// XML character escaping of the values the edit words write into the terminology export.
// Kept in this one place so that the entry XML writer's escaping can take its role.

#include "platform/classlib/cstring.h"

// "&" first, so that the entities the later steps insert stay intact; then "<", ">", the
// double and the single quote.
CString EscapeWordXmlText(const CString& text);

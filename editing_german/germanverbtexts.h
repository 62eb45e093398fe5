#pragma once
// Small text and list helpers of the German verb edit word.

#include "lexicon/records/collections.h"
#include "platform/classlib/cstring.h"

namespace germanverb {

constexpr int kTextBuffer = 200;  // the grammar's text buffers
constexpr int kReflexiveRole = 1024;

// The entry at index of a list of texts; empty when there is none.
CString EntryAt(const CCollection& list, int index);
// The entries joined with separator, first to last.
CString Joined(const CCollection& list, const char* separator);
// The entries joined with separator, last to first.
CString JoinedBackwards(const CCollection& list, const char* separator);
void Append(CCollection& list, const CString& text);
void Clear(CCollection& list);
bool EndsInBlank(const CString& text);

}  // namespace germanverb

#pragma once
// The edit-model entry writer lives in apps/parlora/entrywriter now; tests that name it by
// this path and namespace keep working.

#include "apps/parlora/entrywriter/editmodelwriter.h"

namespace memolextest {
using entrywriter::EditModelEntry;
}  // namespace memolextest

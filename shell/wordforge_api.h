#pragma once
// WORDFORGE_API marks what the shared library Wordforge hands out to its host. It is the
// project's one export mark (platform/export.h) under the library's own name: the classes
// and functions of the static libraries that are already marked WF_EXPORT stay exported,
// and everything else linked into Wordforge stays hidden (the library is built with hidden
// visibility). On this platform one mark serves the library and its callers alike.

#include "platform/export.h"

#define WORDFORGE_API WF_EXPORT

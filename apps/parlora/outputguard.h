#pragma once
// The files a command writes on the person's word (its options that name an output file)
// must not be a dictionary, open or not: the export would empty or overwrite it, and the
// dictionary would no longer open. Checked for every command before it runs.

#include <span>

#include "apps/parlora/invocation.h"

namespace parlora {

class HostSession;

// Throws UsageError naming the command, the option and the file when one of the output
// options given names a dictionary file (by its content) or a file (or a companion) of a
// dictionary the session has open, by any spelling of its path.
void RefuseDictionaryOutputs(const HostSession& session, const Invocation& invocation,
                             std::span<const OptionSpec> specs);

}  // namespace parlora

/*
 * Looks up the path given for each option marked as naming an output, asks the dictionary library
 * about it, and throws at the first one it recognises.
 */
#include "apps/parlora/outputguard.h"

#include <optional>
#include <string>

#include "apps/parlora/hostsession.h"
#include "apps/parlora/usageerror.h"
#include "platform/hostlibs/lexstore/lexstore.h"

namespace parlora {

void RefuseDictionaryOutputs(const HostSession& session, const Invocation& invocation,
                             std::span<const OptionSpec> specs) {
  for (const OptionSpec& spec : specs) {
    if (!spec.namesOutput) continue;
    const std::optional<std::string> path = invocation.Value(spec.name);
    // An option that was not given passes; that test comes first because path is dereferenced
    // after it.
    if (!path || LexIsDictionaryTarget(session.Handle(), path->c_str()) == 0) continue;
    throw UsageError(invocation.command + ": " + std::string(spec.name) + " \"" + *path +
                     "\" names a dictionary file (or a file of an open dictionary), which it would "
                     "overwrite");
  }
}

}  // namespace parlora

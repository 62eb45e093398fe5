#pragma once
// What the import dialog would only find out after it made the dictionary, checked before
// it opens: a --dict that exists but is no dictionary the engine opens or that cannot be
// written, a --dict that cannot be made in its folder, and a --protocol that cannot be made. Either
// way nothing is made and the reason is said, instead of a run that ends with "no line was read".

#include <optional>
#include <string>

namespace parlora {

class ScratchSweeps;

// The message for the person (naming the file and the reason); nullopt when both are fine.
// dict and protocol: native paths as given; the dictionary judged is the file the dialog's
// Create opens, dict with the extension of languagePair where its name has none.
// sweeps: the run's, which sweeps the folder of a dictionary to be made first.
std::optional<std::string> ImportTargetProblem(const std::optional<std::string>& dict,
                                               const std::optional<std::string>& protocol,
                                               int languagePair, ScratchSweeps& sweeps);

}  // namespace parlora

/*
 * Keys each folder by its tidied full path, so a repeated request returns before sweeping or
 * reporting anything again.
 */
#include "apps/parlora/scratchsweeps.h"

#include <iostream>

#include "apps/parlora/filepaths.h"
#include "platform/files/scratchname.h"

namespace parlora {

void ScratchSweeps::Sweep(std::string_view folder) {
  if (!m_swept.insert(TidyFullPath(folder)).second) return;
  for (const std::string& record : win::SweepStaleScratchFiles(folder).recordsKept)
    std::cerr << "parlora: " << record << "\n";
}

}  // namespace parlora

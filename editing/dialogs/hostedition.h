#pragma once
// The host's edition as the entry dialogs read it when they are made: COptionen::Version of
// the options, 0 without options. Edition 0 shows extended coding and generic terms.

#include "platform/hostlibs/prefdeck/prefdeck.h"

inline int HostEdition() {
  const COptionen* options = GetPOptionen();
  return options != nullptr ? options->Version() : 0;
}

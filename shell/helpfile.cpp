#include "shell/helpfile.h"

namespace {
int helpFileSelector = 0;
}  // namespace

void SetHelpFileSpec(int selector) { helpFileSelector = selector; }

int GetHelpFileSpec() { return helpFileSelector; }

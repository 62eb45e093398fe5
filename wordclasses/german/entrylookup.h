#pragma once
// The existing-entry look-up of the German grammar routines over the entry model.

// Registers it with SetGermanEntryLookup (once per process is enough; again is harmless).
void InstallGermanEntryLookup();

#pragma once
// The existing-entry look-ups of the French grammar routines over the entry model.

// Registers them with SetFrenchEntryLookup (once per process is enough; again is harmless).
void InstallFrenchEntryLookup();

/*
 * Counts initialisations per thread, so calls on one thread leave the others' counts alone.
 */
#include "platform/automation/apartment.h"

namespace {

thread_local int tInitialised = 0;

}  // namespace

HRESULT CoInitialize(void*) { return tInitialised++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (tInitialised > 0) --tInitialised;
}

int CoInitializeCount() { return tInitialised; }

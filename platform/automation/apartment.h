#pragma once
// The calling thread's automation start-up: a program initialises it before it serves or
// uses objects and uninitialises it once per successful initialisation when it is done.
// Objects here need no apartment of their own; the count only keeps the calls paired.

#include "platform/automation/types.h"

// S_OK for the thread's first initialisation, S_FALSE when it was already initialised.
HRESULT CoInitialize(void* reserved);
// Undoes one initialisation; nothing happens on a thread that has none left.
void CoUninitialize();
// How many initialisations of the calling thread are not yet undone.
int CoInitializeCount();

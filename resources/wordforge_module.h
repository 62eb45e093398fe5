#pragma once
// The module state of Wordforge (platform/classlib/modulestate.h): the library's compiled
// resources of every interface language, its file and its name "Wordforge". Every function
// the library exports switches to it first: AFX_MANAGE_STATE(WordforgeModuleState()), or
// the same state as AFX_MANAGE_STATE(AfxGetStaticModuleState()): this module file defines
// AfxGetStaticModuleState for the shared object it is linked into.

struct AFX_MODULE_STATE;

AFX_MODULE_STATE* WordforgeModuleState();

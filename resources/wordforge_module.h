#pragma once
// The module state of Wordforge (platform/classlib/modulestate.h): the library's compiled
// resources of every interface language, and its name "Wordforge". Every function the
// library exports switches to it first: AFX_MANAGE_STATE(WordforgeModuleState()).

struct AFX_MODULE_STATE;

AFX_MODULE_STATE* WordforgeModuleState();

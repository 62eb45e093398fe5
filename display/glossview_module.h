#pragma once
// The module state of Glossview (platform/classlib/modulestate.h): its name "Glossview" and
// a module handle whose file is the library's own file, so that the style sheets and
// pictures beside it are found. Every exported function switches to it first:
// AFX_MANAGE_STATE(GlossviewModuleState()).

struct AFX_MODULE_STATE;

AFX_MODULE_STATE* GlossviewModuleState();

#pragma once
// The launch unit's place in the framework's start-up: RegisterLaunchUnit hands the
// framework globals (framework/interfaces) the making of the one launch control and the
// closing of its program's windows before that control is freed.

void RegisterLaunchUnit();

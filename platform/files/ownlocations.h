#pragma once
// A process that runs as the administrator on behalf of another user (started through sudo
// or pkexec) finds its registry hives, drives, shell folders and temporary folder from its
// own account. Its environment may still be the user's (sudo -E keeps it), and the
// variables that place those would let that user point the administrator at a hive or a
// folder the user controls.

namespace win {

// Drops WF_REGISTRY_ROOT, WF_WIN_ROOT, the XDG folder variables and the temporary-folder
// variables, and sets HOME to the account's own home. Called before anything reads them.
void UseOwnAccountLocations();

}  // namespace win

#pragma once
// Where parlora keeps the person's own files: the folder "Parlora" in the user's
// application-data folder (the shell folder of the platform layer, under XDG_CONFIG_HOME on
// this system). It holds the user dictionary "user.lxd" and the options file "parlora.ini";
// --user-dict chooses another dictionary, and the options file then lies beside it.

#include <string>

namespace parlora {

// The folder (a native path), not created; throws CommandError when the platform names no such
// folder.
std::string DefaultUserFolder();

inline constexpr char kUserDictionaryName[] = "user.lxd";
inline constexpr char kOptionsFileName[] = "parlora.ini";

}  // namespace parlora

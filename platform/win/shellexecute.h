#pragma once
// The Windows shell's "open this file" (ShellExecuteA). Headless, nothing is started: the
// call is recorded (owner, operation, file, parameters, folder, show state), so that the
// host stand-in can say what would open and tests can see it. The file is one argument
// as given; nothing of it is ever handed to a command interpreter.

#include <cstdint>
#include <string>
#include <vector>

namespace win {

struct ShellExecuteCall {
  const void* owner = nullptr;
  std::string operation;   // "open", or empty for the default verb
  std::string file;        // Windows-1252, as given
  std::string parameters;  // as given; empty for none
  std::string directory;
  int show = 0;  // SW_...
};

// The calls of the process, oldest first.
std::vector<ShellExecuteCall> ShellExecuteCalls();
void ClearShellExecuteCalls();

}  // namespace win

// Records the call and answers a value above 32 (success), as the shell does; 2 (file not
// found) for a null or empty file.
intptr_t ShellExecuteA(const void* owner, const char* operation, const char* file,
                       const char* parameters, const char* directory, int show);

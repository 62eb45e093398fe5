#pragma once
// Modules, error mode and the command line of the stand-in Windows.
//
// LoadLibraryW knows the system libraries that the system's code asks for by name (they
// are built in: registered with RegisterSystemModule, their procedures looked up by name);
// any other name is a shared object loaded by its mapped path (volumes.h).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace win {

struct Module;
using HMODULE = Module*;

HMODULE LoadLibraryW(const std::u16string& fileName);  // nullptr on failure
bool FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, const std::string& procName);

// A built-in system library ("secur32.dll" ...), matched by file-name part ignoring case.
void RegisterSystemModule(const std::u16string& name, std::map<std::string, void*> procs);
// For tests: how many loads of the module are not yet freed (0 for unknown names).
int LoadedModuleCount(const std::u16string& name);

// Error mode flags; the mode is process-wide.
constexpr uint32_t SEM_FAILCRITICALERRORS = 0x0001;
constexpr uint32_t SEM_NOOPENFILEERRORBOX = 0x8000;
// Sets the mode and returns the previous one.
uint32_t SetErrorMode(uint32_t mode);
uint32_t GetErrorMode();

// GetModuleFileNameW for the program itself (module nullptr): the running executable in
// Windows form. Copies at most size - 1 characters and a terminator; returns the number of
// characters copied (size when the name was cut), 0 on failure.
uint32_t GetModuleFileNameW(HMODULE module, char16_t* buffer, uint32_t size);
// The program's command line: the override when set, else the process's own arguments
// joined by blanks, each one holding a blank or being empty put in double quotes.
std::u16string GetCommandLineW();
// The file of the module (the program or a shared library) whose code holds address, and
// the running program's own file: canonical paths in Windows form, ignoring the override
// above; empty when the system cannot tell. A library compares the two to learn whether
// it runs as a library: ModuleFileNameOf(&SomeFunctionOfIts) != ProgramFileName().
std::u16string ModuleFileNameOf(const void* address);
std::u16string ProgramFileName();
void SetCommandLineOverride(std::optional<std::u16string> commandLine);
void SetModuleFileNameOverride(std::optional<std::u16string> fileName);

}  // namespace win

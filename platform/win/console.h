#pragma once
// The console: what kind of file a standard handle is (a terminal is a character device),
// and the handlers that a Ctrl-C reaches. The handlers run in the signal's context, so they
// may only set a flag. A handler answering non-zero has handled the event; when none does,
// the process ends as on the platform (exit status 130 here, as a shell expects).

namespace win {

inline constexpr unsigned long STD_INPUT_HANDLE = static_cast<unsigned long>(-10);
inline constexpr unsigned long STD_OUTPUT_HANDLE = static_cast<unsigned long>(-11);
inline constexpr unsigned long STD_ERROR_HANDLE = static_cast<unsigned long>(-12);

inline constexpr unsigned long FILE_TYPE_UNKNOWN = 0;
inline constexpr unsigned long FILE_TYPE_DISK = 1;
inline constexpr unsigned long FILE_TYPE_CHAR = 2;
inline constexpr unsigned long FILE_TYPE_PIPE = 3;

inline constexpr unsigned long CTRL_C_EVENT = 0;

// The handle of a standard stream; nullptr for another number.
void* GetStdHandle(unsigned long which);
// FILE_TYPE_CHAR for a terminal, FILE_TYPE_DISK for a file, FILE_TYPE_PIPE for a pipe or
// socket, FILE_TYPE_UNKNOWN otherwise.
unsigned long GetFileType(void* handle);

using PHANDLER_ROUTINE = int (*)(unsigned long ctrlType);
// Adds (add non-zero) or removes a handler; at most 8 at once. Non-zero on success.
int SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, int add);

// While one lives, SIGINT, SIGHUP and SIGTERM ask the work in hand to stop instead of ending
// the process: the first is recorded (StopSignal) and reaches the Ctrl-C handlers as a
// Ctrl-C does, so a run that stops on Ctrl-C stops; a second one of them ends the process
// at once (128 + the signal). A program that shows windows at a terminal keeps one while a
// window is up, made before the terminal library starts (which then leaves the signals to
// it), so that the windows close as on Cancel and the program can tidy up. Nested ones
// share the first's handlers; the last to go puts the earlier ones back.
class ScopedStopSignals {
 public:
  ScopedStopSignals();
  ~ScopedStopSignals();
  ScopedStopSignals(const ScopedStopSignals&) = delete;
  ScopedStopSignals& operator=(const ScopedStopSignals&) = delete;
};

// The first signal a ScopedStopSignals recorded in this process; 0 while none.
int StopSignal();

}  // namespace win

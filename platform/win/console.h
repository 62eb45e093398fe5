#pragma once
// The console: what kind of file a standard handle is (a terminal is a character device),
// and the handlers that a Ctrl-C, a hang-up or a termination reaches. The handlers run in
// the signal's context, so they may only set a flag. A handler answering non-zero has
// handled the event; when none does (and no ScopedStopSignals lives), the process ends by
// the signal as it would without handlers.
//
// This is the one mechanism for stop signals in every program here (stopsignals.h builds
// on it). It takes SIGINT, SIGHUP and SIGTERM while a handler is added or a
// ScopedStopSignals lives: the first is recorded (StopSignal) and reaches the handlers as
// CTRL_C_EVENT, CTRL_CLOSE_EVENT or CTRL_SHUTDOWN_EVENT. One rule for what follows: once
// one was handled the program is stopping, and a later one never ends it at once (which
// would leave the terminal raw and a file mid-line): it reaches the handlers again and
// hurries the tidy-up, as a system call that waits (for input, for room in a pipe) then
// returns with EINTR. A first signal that only a ScopedStopSignals takes (no handler stops
// the work step by step) interrupts such a call already.

namespace win {

inline constexpr unsigned long STD_INPUT_HANDLE = static_cast<unsigned long>(-10);
inline constexpr unsigned long STD_OUTPUT_HANDLE = static_cast<unsigned long>(-11);
inline constexpr unsigned long STD_ERROR_HANDLE = static_cast<unsigned long>(-12);

inline constexpr unsigned long FILE_TYPE_UNKNOWN = 0;
inline constexpr unsigned long FILE_TYPE_DISK = 1;
inline constexpr unsigned long FILE_TYPE_CHAR = 2;
inline constexpr unsigned long FILE_TYPE_PIPE = 3;

inline constexpr unsigned long CTRL_C_EVENT = 0;
inline constexpr unsigned long CTRL_CLOSE_EVENT = 2;     // SIGHUP
inline constexpr unsigned long CTRL_SHUTDOWN_EVENT = 6;  // SIGTERM

// The handle of a standard stream; nullptr for another number.
void* GetStdHandle(unsigned long which);
// FILE_TYPE_CHAR for a terminal, FILE_TYPE_DISK for a file, FILE_TYPE_PIPE for a pipe or
// socket, FILE_TYPE_UNKNOWN otherwise.
unsigned long GetFileType(void* handle);

using PHANDLER_ROUTINE = int (*)(unsigned long ctrlType);
// Adds (add non-zero) or removes a handler; at most 8 at once. Non-zero on success.
int SetConsoleCtrlHandler(PHANDLER_ROUTINE handler, int add);

// While one lives, SIGINT, SIGHUP and SIGTERM ask the work in hand to stop instead of ending
// the process: the first is recorded (StopSignal) and reaches the Ctrl-C handlers as said
// above, so a run that stops on Ctrl-C stops; later ones hurry the tidy-up. A program that
// shows windows at a terminal keeps one while a window is up, made before the terminal
// library starts (which then leaves the signals to it), so that the windows close as on
// Cancel and the program can tidy up. Nested ones share the mechanism; when the last goes
// (and no handler is left) the signals' earlier actions come back.
class ScopedStopSignals {
 public:
  ScopedStopSignals();
  ~ScopedStopSignals();
  ScopedStopSignals(const ScopedStopSignals&) = delete;
  ScopedStopSignals& operator=(const ScopedStopSignals&) = delete;
};

// The first signal a ScopedStopSignals recorded in this process; 0 while none.
int StopSignal();

// The rule for every later stop signal, whichever of the two takes the signals
// (ScopedStopSignals or StopSignals, stopsignals.h): it never ends the program at once; it
// hurries the stop. A wait of the tidy-up that may be cut short (a pause the work asked
// for, the time a started program is given to close) asks here and ends early, and the
// tidy-up itself still happens; the exit status still names the first signal.
// Whether a stop signal came after the first.
bool StopHurried();
// Waits up to `milliseconds` for a later stop signal: true as soon as one came (at once when
// one came before), false when the time passed without one.
bool WaitForStopHurried(long milliseconds);

// From now on a write to a pipe or socket nobody reads any more fails with EPIPE instead of
// ending the process by SIGPIPE: the program can say so and tidy up (its scratch files go).
// Programs it starts get the signal's default action back.
void FailWritesToClosedPipes();

}  // namespace win

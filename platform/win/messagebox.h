#pragma once
// The message box of the process. Every box of every layer goes through MessageBoxW (or
// MessageBoxA for Windows-1252 texts), with the one set of flags and answers below.
//
// Headless, nobody looks at the screen: the box is handed to the installed handler, whose
// answer is the box's. The class library's scripted user (platform/classlib/uidriver.h)
// installs itself as that handler, so tests script boxes of any layer the same way and a
// program answers them through its responder. Without a handler the box throws
// MessageBoxUnanswered: no box may pass unseen.

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/win/error.h"

namespace win {

// --- buttons (one of) ---
inline constexpr unsigned MB_OK = 0x0000;
inline constexpr unsigned MB_OKCANCEL = 0x0001;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr unsigned MB_YESNOCANCEL = 0x0003;
inline constexpr unsigned MB_YESNO = 0x0004;
inline constexpr unsigned MB_RETRYCANCEL = 0x0005;
inline constexpr unsigned MB_TYPEMASK = 0x000F;
// --- icon ---
inline constexpr unsigned MB_ICONHAND = 0x0010;
inline constexpr unsigned MB_ICONERROR = 0x0010;
inline constexpr unsigned MB_ICONSTOP = 0x0010;
inline constexpr unsigned MB_ICONQUESTION = 0x0020;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x0030;
inline constexpr unsigned MB_ICONWARNING = 0x0030;
inline constexpr unsigned MB_ICONASTERISK = 0x0040;
inline constexpr unsigned MB_ICONINFORMATION = 0x0040;
inline constexpr unsigned MB_ICONMASK = 0x00F0;
// --- default button, modality, placement ---
inline constexpr unsigned MB_DEFBUTTON1 = 0x0000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x0100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x0200;
inline constexpr unsigned MB_DEFMASK = 0x0F00;
inline constexpr unsigned MB_APPLMODAL = 0x0000;
inline constexpr unsigned MB_SYSTEMMODAL = 0x1000;
inline constexpr unsigned MB_TASKMODAL = 0x2000;
inline constexpr unsigned MB_SETFOREGROUND = 0x10000;
inline constexpr unsigned MB_TOPMOST = 0x40000;
inline constexpr unsigned MB_RIGHT = 0x80000;
inline constexpr unsigned MB_RTLREADING = 0x100000;

// --- answers; also the command ids of the standard dialog buttons ---
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;

// One box as it is shown: the owner window (may be null), texts in UTF-16, the flags.
struct MessageBoxRequest {
  void* owner = nullptr;
  std::u16string text;
  std::u16string caption;
  unsigned type = 0;
  // Button texts a watch set (below), by command id; buttons not named keep their own.
  std::map<int, std::u16string> buttonTexts;
};

// Answers a box with a button id.
using MessageBoxHandler = std::function<int(const MessageBoxRequest& box)>;

// The layer's one error type, code ENXIO (no device to answer on), so callers that catch
// SystemError see it too.
struct MessageBoxUnanswered : SystemError {
  explicit MessageBoxUnanswered(const std::string& text) : SystemError(ENXIO, text) {}
};

int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption,
                unsigned type);
// Texts in Windows-1252.
int MessageBoxA(void* owner, std::string_view text, std::string_view caption, unsigned type);
// A box whose buttons carry texts of the caller's own, by command id (buttons not named
// keep theirs); a watch may still change them. Texts in UTF-16, or Windows-1252 below.
int MessageBoxW(void* owner, const std::u16string& text, const std::u16string& caption,
                unsigned type, std::map<int, std::u16string> buttonTexts);
int MessageBoxA(void* owner, std::string_view text, std::string_view caption, unsigned type,
                const std::map<int, std::string>& buttonTexts);

// Installs the handler of the process (an empty one: none) and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Watching the boxes of a thread: a helper thread may change the button texts of a box
// that another thread shows, as programs do with the system's box. A watch holds the next
// box its thread opens until the watch lets it go: the box waits (blocked, not spinning)
// until every watch of its thread has released it, and its handler then sees the texts in
// buttonTexts. A watch serves one box.
class MessageBoxWatch {
 public:
  explicit MessageBoxWatch(std::thread::id owner);
  ~MessageBoxWatch();  // cancels and releases
  MessageBoxWatch(const MessageBoxWatch&) = delete;
  MessageBoxWatch& operator=(const MessageBoxWatch&) = delete;

  // Blocks until a box of the owner thread is showing (true) or Cancel was called (false).
  bool WaitForBox();
  unsigned BoxType() const;  // of the box WaitForBox found; 0 before
  void SetButtonText(int id, std::u16string text);
  // Lets the box show; later calls do nothing.
  void Release();
  // From any thread: WaitForBox returns false, a box held is released.
  void Cancel();

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace win

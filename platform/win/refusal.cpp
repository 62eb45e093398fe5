/*
 * Gives a fixed English phrase for the reason a path was refused, as a string literal nobody
 * frees; None and a value outside the enumeration both give an empty text.
 */
#include "platform/win/refusal.h"

namespace win {

const char* RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "";
    case Refusal::StrangersFolder:
      return "a folder on the way may be changed by another user";
    case Refusal::StrangersLink:
      return "a link on the way is another user's or lies in a folder another user may change";
    case Refusal::StrangersName:
      return "the name belongs to another user in a shared folder";
    case Refusal::SecondName:
      return "the file has a second name, which another user may have made";
    case Refusal::NotAFile:
      return "a pipe or device of another user's";
  }
  return "";
}

}  // namespace win

#include "platform/files/clientrefusal.h"

namespace win {

const char* ClientRefusalText(ClientRefusal refusal) {
  switch (refusal) {
    case ClientRefusal::None:
      return "";
    case ClientRefusal::StrangersFolder:
      return "a folder on the way may be changed by another user";
    case ClientRefusal::StrangersLink:
      return "a link on the way is another user's or lies in a folder another user may change";
    case ClientRefusal::StrangersName:
      return "the name belongs to another user in a shared folder";
    case ClientRefusal::SecondName:
      return "the file has a second name, which another user may have made";
    case ClientRefusal::NotAFile:
      return "a pipe or device of another user's";
  }
  return "";
}

}  // namespace win

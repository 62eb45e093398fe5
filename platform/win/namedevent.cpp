#include "platform/win/namedevent.h"

namespace win {

// Take a pending signal, then give exactly one: the count never exceeds one for a single
// setter. (A waiter that takes the signal in between is woken once, as it should be.)
void NamedEvent::Set() {
  sem_.TryWait();
  sem_.Post();
}

}  // namespace win

#pragma once
// The message that names why an entry whose load failed is not stored (LoadFailure in
// entrydamage.h): the string number without the interface offset.

#include "platform/classlib/types.h"

// 455 locked by another user, 745 damaged, 747 busy with another program's write, 746 for
// any other failure of the file (an I/O error).
UINT LoadRefusalMessage(int failure);

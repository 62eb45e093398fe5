#pragma once
// The banner the credentials form shows when the dialog has none of its own: a built-in
// 320 x 60 picture (default_banner.xpm), the size of the form's top panel.

#include "framework/credentials/picture.h"

namespace credentials {

const TPicture& DefaultBanner();

}  // namespace credentials

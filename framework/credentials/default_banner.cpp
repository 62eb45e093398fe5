/*
 * Parses the compiled-in XPM picture on the first call and returns that same object from then on.
 */
#include "framework/credentials/default_banner.h"

#include <iterator>

namespace credentials {

namespace {
#include "framework/credentials/default_banner.xpm"
}  // namespace

const TPicture& DefaultBanner() {
  static const TPicture banner = ReadXpm(kDefaultBannerXpm, std::size(kDefaultBannerXpm));
  return banner;
}

}  // namespace credentials

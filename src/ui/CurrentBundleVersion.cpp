/*
 * Keeps the text out of the header, so changing it recompiles only this source.
 */
#include "ui/CurrentBundleVersion.h"

namespace game {

const std::string CurrentBundleVersion::version = "0.8.5";

}  // namespace game

/*
 * Gives the first-frame hook an empty body: no start-up work happens here.
 */
#include "ads/InitializeAdsScript.h"

namespace game {

void InitializeAdsScript::onFirstFrame() {}

}  // namespace game

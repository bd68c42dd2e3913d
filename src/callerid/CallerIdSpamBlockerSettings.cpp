/*
 * Stores two switch values and joins them with fixed labels into one line of text, leaving the
 * wording of the flags to the engine.
 */
#include "callerid/CallerIdSpamBlockerSettings.h"

#include "platform/engine/TextFormat.h"

namespace game {

// Both parameters are bools, so exchanged arguments would compile unnoticed.
CallerIdSpamBlockerSettings::CallerIdSpamBlockerSettings(bool isBlockUnknownNumbers,
                                                         bool isBlockForeignNumbers)
    : IsBlockUnknownNumbers(isBlockUnknownNumbers), IsBlockForeignNumbers(isBlockForeignNumbers) {}

std::string CallerIdSpamBlockerSettings::ToString() const {
  return "CallerIdSpamBlockerSettings {IsBlockUnknownNumbers=" +
         engine::toText(IsBlockUnknownNumbers) +
         "; IsBlockForeignNumbers=" + engine::toText(IsBlockForeignNumbers) + "}";
}

}  // namespace game

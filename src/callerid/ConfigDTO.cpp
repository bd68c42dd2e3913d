/*
 * Decides whether a settings record is complete; an absent text counts like an empty one.
 */
#include "callerid/ConfigDTO.h"

namespace game {

namespace {

bool HasText(const std::optional<std::string>& text) {
  return text.has_value() && !text->empty();
}

}  // namespace

bool ConfigDTO::IsValid() const {
  return HasText(authType) && HasText(clientId);
}

}  // namespace game

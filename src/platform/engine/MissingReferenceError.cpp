/*
 * Turns a reason and a type name into the error's whole message before the base class is
 * constructed, since that class takes its text only then, and keeps the reason separately so
 * handlers need not parse the text.
 */
#include "platform/engine/MissingReferenceError.h"

namespace engine {

namespace {

std::string describe(MissingReferenceError::Reason reason, const std::string& typeName) {
  if (reason == MissingReferenceError::Reason::Unassigned) {
    return "missing reference: a reference to a " + typeName +
           " was used but never set; assign it in the scene or where it is created";
  }
  return "missing reference: the " + typeName +
         " has been destroyed but is still being used; check that it exists before using it";
}

}  // namespace

MissingReferenceError::MissingReferenceError(Reason reason, const std::string& typeName)
    : std::runtime_error(describe(reason, typeName)), reason_(reason) {}

}  // namespace engine

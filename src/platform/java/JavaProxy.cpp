/*
 * Gives proxy implementations one shared way to reject a method name they do not handle.
 */
#include "platform/java/JavaProxy.h"

#include "platform/java/JavaError.h"

namespace java {

void JavaProxy::unknownMethod(std::string_view method) const {
  throw JavaError("java.lang.NoSuchMethodError: the game's proxy for " + interfaceName_ +
                  " has no method \"" + std::string(method) + "\"");
}

}  // namespace java

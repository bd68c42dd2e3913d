/*
 * Builds the engine after the log capture, so start-up errors are captured too.
 */
#include "support/EngineTest.h"

namespace testing_support {

EngineTest::EngineTest() : host(std::make_unique<engine::Engine>()) {}

}  // namespace testing_support

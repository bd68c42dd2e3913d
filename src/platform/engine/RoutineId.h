// `RoutineId`: the number a component gets back when it starts a routine, by
// which it may stop that routine again; 0 names none. A header of its own, so
// that a class which only keeps such a number needs none of the routine
// machinery (TimedRoutine.h).
#pragma once

#include <cstdint>

namespace engine {

using RoutineId = std::uint64_t;

}  // namespace engine

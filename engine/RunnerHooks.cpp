/*
 * Holds the one shared set of hooks, created on first use.
 */
#include "engine/RunnerHooks.h"

namespace engine {
RunnerHooks& RunnerHooks::Get() {
    static RunnerHooks hooks;
    return hooks;
}
} // namespace engine

#pragma once
// ENGINE_ASSERT: a broken precondition is a bug. It aborts in debug builds and tests; in release
// it logs the message and the caller takes its safe exit.

#include "engine/core/Log.h"

#include <cstdlib>

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);
void AssertLogged(const char* condition, std::string_view message, const char* file, int line);
}  // namespace engine::detail

#ifdef NDEBUG
#define ENGINE_ASSERT(cond, message) \
    ((cond) ? void(0) : ::engine::detail::AssertLogged(#cond, (message), __FILE__, __LINE__))
#else
#define ENGINE_ASSERT(cond, message) \
    ((cond) ? void(0) : ::engine::detail::AssertFailed(#cond, (message), __FILE__, __LINE__))
#endif

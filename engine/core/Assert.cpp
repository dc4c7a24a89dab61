/*
 * Reports a failed ENGINE_ASSERT as one error line; NDEBUG decides which function the macro calls.
 */
#include "engine/core/Assert.h"

namespace engine::detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    Log::Error(fmt::format("Assertion failed: {} ({}) at {}:{}", message, condition, file, line));
    // Keeps the [[noreturn]] promise; abort runs no destructors.
    std::abort();
}

void AssertLogged(const char* condition, std::string_view message, const char* file, int line) {
    Log::Error(fmt::format("Assertion failed: {} ({}) at {}:{}", message, condition, file, line));
}

}  // namespace engine::detail

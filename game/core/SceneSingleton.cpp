/*
 * Backs the SceneSingleton template with what its instantiations share: a short type name for new
 * nodes and log lines, and the list of reset functions that lets one call forget each remembered
 * instance.
 */
#include "game/core/SceneSingleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace game {
namespace {

std::vector<void (*)()>& Resets() {
    static std::vector<void (*)()> resets;
    return resets;
}

}  // namespace

namespace detail {

std::string SingletonTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string full = status == 0 && demangled ? demangled.get() : type.name();
    // The backward search starts at the first '<', so a "::" inside template arguments is not
    // mistaken for the end of the namespaces: "game::Foo" gives "Foo".
    const std::size_t colon = full.rfind("::", full.find('<'));
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void RegisterSingletonReset(void (*reset)()) { Resets().push_back(reset); }

}  // namespace detail

void SceneSingletons::ResetAll() {
    for (void (*reset)() : Resets()) reset();
}

}  // namespace game

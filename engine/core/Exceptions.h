#pragma once
// Typed failures that abandon the current step. The engine catches them at the hook boundary
// (component steps, routines, tween callbacks) and logs them; the frame goes on.

#include <fmt/format.h>

#include <stdexcept>
#include <string>

namespace engine {

class ArgumentError : public std::invalid_argument {
public:
    ArgumentError(std::string argument, const std::string& message)
        : std::invalid_argument(message), name(std::move(argument)) {}
    const std::string& argumentName() const { return name; }

private:
    std::string name;
};

/// An argument outside the values the callee accepts; the message names the argument and the value.
class ArgumentOutOfRange : public ArgumentError {
public:
    ArgumentOutOfRange(const std::string& argument, long long value)
        : ArgumentError(argument, fmt::format("Argument '{}' is out of range: {}", argument, value)) {}
    ArgumentOutOfRange(const std::string& argument, const std::string& message) : ArgumentError(argument, message) {}
};

class InvalidOperation : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace engine

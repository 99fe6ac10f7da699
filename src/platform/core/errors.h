#pragma once
// Errors that end the current engine callback. The engine catches them at the
// callback boundary, logs them and goes on with the frame.

#include <stdexcept>
#include <string>

namespace engine {

// Raised when an empty handle (nothing assigned, or the thing was destroyed) is used.
class NullReferenceError : public std::runtime_error {
public:
    explicit NullReferenceError(const std::string& what) : std::runtime_error(what) {}
};

// Raised by engine services for a call the engine refuses (a scene outside the build, ...).
class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace engine

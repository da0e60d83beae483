#pragma once

#include <exception>
#include <string>

namespace tarvela {

// The program's one error type. Its message is Spanish, meant for the user, and is also
// its description; callers that show it may put a context prefix before it.
class Fallo : public std::exception {
public:
    explicit Fallo(std::string mensaje) : mensaje_(std::move(mensaje)) {}
    const std::string& mensaje() const { return mensaje_; }
    const char* what() const noexcept override { return mensaje_.c_str(); }

private:
    std::string mensaje_;
};

} // namespace tarvela

// What stops the generator: a message for the user, naming the file (and line)
// at fault.
#pragma once
#include <string>
#include <utility>

namespace tools {

class Failure {
public:
    explicit Failure(std::string message) : message_(std::move(message)) {}
    const std::string& message() const { return message_; }

private:
    std::string message_;
};

}  // namespace tools

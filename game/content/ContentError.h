#pragma once
#include <stdexcept>
#include <string>

namespace lm {

// Raised inside the content loader when a file or record is damaged; the loader turns it into its
// message and never lets it escape.
class ContentError : public std::runtime_error {
public:
    explicit ContentError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace lm

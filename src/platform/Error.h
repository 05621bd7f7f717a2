#pragma once

#include <stdexcept>
#include <string>

namespace lumigraf {

// The one error type of the program. Its message is meant for the user: it says
// what went wrong and, where a file is involved, names that file.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "photo.jpg: truncated JPEG data"
inline Error fileError(const std::string& path, const std::string& what) {
    return Error(path + ": " + what);
}

} // namespace lumigraf

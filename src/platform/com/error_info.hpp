#pragma once
// The error information that goes with a failing HRESULT (what SetErrorInfo/GetErrorInfo carry).
#include "platform/com/hresult.hpp"

#include <optional>
#include <stdexcept>
#include <string>

namespace orvex::com {

struct ErrorInfo {
    std::string description;
    std::string source; // the ProgID of the object that failed
};

// One slot per thread, as COM keeps it: set by a failing call, taken (and cleared) by the caller.
void setErrorInfo(ErrorInfo info);
std::optional<ErrorInfo> takeErrorInfo();
void clearErrorInfo();

// An error that carries its own HRESULT (an "OLE error"); thrown by calls whose callee reported failure.
class ComError : public std::runtime_error {
public:
    ComError(HRESULT code, const std::string& message) : std::runtime_error(message), code_(code) {}
    HRESULT code() const { return code_; }

private:
    HRESULT code_;
};

// Throws ComError when hr is a failure, with the pending error info's description when there is one.
void check(HRESULT hr, const std::string& what);

} // namespace orvex::com

/*
 * Holds one pending ErrorInfo per thread: set overwrites it, take moves it out and empties the
 * slot, and check turns a failing HRESULT into a ComError.
 */
#include "platform/com/error_info.hpp"

namespace orvex::com {

namespace {
thread_local std::optional<ErrorInfo> pendingErrorInfo;
}

void setErrorInfo(ErrorInfo info) {
    pendingErrorInfo = std::move(info);
}

std::optional<ErrorInfo> takeErrorInfo() {
    std::optional<ErrorInfo> info = std::move(pendingErrorInfo);
    // Moving out of an optional leaves it engaged with a moved-from value, so it is reset
    // explicitly.
    pendingErrorInfo.reset();
    return info;
}

void clearErrorInfo() {
    pendingErrorInfo.reset();
}

void check(HRESULT hr, const std::string& what) {
    if (Succeeded(hr)) return;
    // The pending info is consumed even when it is empty and unused.
    auto info = takeErrorInfo();
    // Without a description the message is generic, e.g. "creating X failed (0x80004005)".
    if (info && !info->description.empty()) throw ComError(hr, info->description);
    throw ComError(hr, what + " failed (" + hresultToString(hr) + ")");
}

} // namespace orvex::com

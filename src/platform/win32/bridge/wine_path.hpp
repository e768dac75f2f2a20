#pragma once
// Paths handed over from a Linux process to a Windows one running under Wine.
#include <string>

namespace orvex::win32 {

// `path` as this process opens it: a Linux path ("/tmp/x/ready") becomes the DOS name Wine gives it
// (Z:\tmp\x\ready); any other path, or any path when not under Wine, is returned as it is.
std::wstring windowsPath(const std::wstring& path);
std::string windowsPath(const std::string& utf8);

} // namespace orvex::win32

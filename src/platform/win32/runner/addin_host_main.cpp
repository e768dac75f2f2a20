// orvex_addin_host.exe: the add-in in a Windows process of its own, for a session that runs elsewhere (the
// Linux `orvex run --addin-process`). It reads the session's relay endpoint from the ready file, creates the
// add-in by its ProgID through COM (the DLL registered with regsvr32), and serves the add-in's IDispatch as
// its root object until the session closes the connection. Usage:
//   orvex_addin_host.exe --ready-file PATH
// PATH may be a Windows path or, under Wine, a Linux one. Nothing is written to standard output; a failure
// is one line on standard error and exit code 1 (2 for a wrong command line).
// clang-format off: the project's headers before the Windows ones (see bridge/abi.hpp).
#include "platform/host_relay/client.hpp"
#include "platform/win32/bridge/abi_dispatch.hpp"
#include "platform/win32/bridge/abi_variant.hpp"
#include "platform/win32/runner/addin_host.hpp"
// clang-format on

#include <cstdio>
#include <exception>
#include <string>

namespace {

int usage() {
    std::fputs("usage: orvex_addin_host.exe --ready-file PATH\n", stderr);
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::wstring readyFile;
    for (int k = 1; k < argc; ++k) {
        const std::wstring arg = argv[k];
        if (arg == L"--ready-file" && k + 1 < argc)
            readyFile = argv[++k];
        else
            return usage();
    }
    if (readyFile.empty()) return usage();

    int code = 0;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::fputs("orvex_addin_host: COM could not be initialised\n", stderr);
        return 1;
    }
    try {
        orvex::win32::runner::serveAddin(readyFile);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvex_addin_host: %s\n", e.what());
        code = 1;
    }
    CoUninitialize();
    return code;
}

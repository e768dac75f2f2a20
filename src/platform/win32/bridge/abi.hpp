#pragma once
// The Windows headers, included after the project's own: they define S_OK, VARIANT_TRUE, IDispatch and
// many other names as macros or global types, so a project header read after them would not compile. Code
// that includes this header names the project's COM types with their namespace (com::IDispatch) and the
// Windows ones from the global namespace (::IDispatch), and uses the Windows macros for result codes.
#include "platform/com/dispatch.hpp"
#include "platform/com/variant.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <oaidl.h>
#include <oleauto.h>
#include <windows.h>

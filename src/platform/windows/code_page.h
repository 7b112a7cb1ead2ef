#pragma once
// Choices that depend on a Windows code page.
#include <windows.h>

namespace vx::platform {

// The flags WideCharToMultiByte is given for text in codePage: no best-fit look-alikes (a
// character the code page lacks becomes its substitute character, "ğ" is not written as "g"),
// except where Windows refuses that flag with ERROR_INVALID_FLAGS: UTF-8 (the ANSI code page of a
// system or host set to UTF-8), UTF-7, GB18030 and the ISCII and ISO-2022 code pages.
DWORD ToCodePageFlags(UINT codePage);

} // namespace vx::platform

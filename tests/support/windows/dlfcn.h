#pragma once
// The part of <dlfcn.h> the tests use, on Windows: a symbol looked up in every loaded module.
#include <windows.h>
// after windows.h
#include <psapi.h>

#define RTLD_DEFAULT nullptr

inline void* dlsym(void*, const char* name) {
  HMODULE modules[512];
  DWORD bytes = 0;
  if (!::K32EnumProcessModules(::GetCurrentProcess(), modules, sizeof modules, &bytes))
    return nullptr;
  for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < 512; ++i) {
    if (FARPROC symbol = ::GetProcAddress(modules[i], name))
      return reinterpret_cast<void*>(symbol);
  }
  return nullptr;
}

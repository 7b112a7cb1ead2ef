// A host loads the DLL, converts date-times through it on a worker thread, and unloads it while
// that thread still runs: the DLL leaves the process, and the thread ends once the host lets it.
#include "support/loopback_server.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <windows.h>

namespace vx::test {
namespace {

using ApiCallFunction = wchar_t*(__stdcall*)(const wchar_t*, const wchar_t*, const wchar_t*,
                                             unsigned char);
using FreeMemoryFunction = void(__stdcall*)(wchar_t*);

struct Worker {
  ApiCallFunction apiCall = nullptr;
  FreeMemoryFunction freeMemory = nullptr;
  HANDLE called = nullptr;   // set by the worker once its call has returned
  HANDLE unloaded = nullptr; // set by the host once it has freed the DLL
  std::wstring reply;
};

// One call that reads a date-time of the parameters and writes it into the request, then waits
// for the host to unload the DLL before it ends.
DWORD WINAPI ConvertThenWait(void* argument) {
  auto& worker = *static_cast<Worker*>(argument);
  wchar_t* reply = worker.apiCall(L"OutboxInvoice_GetLogs", L"t", L"{\"ettn\":\"E1\"}", 0);
  if (reply != nullptr) {
    worker.reply = reply;
    worker.freeMemory(reply);
  }
  ::SetEvent(worker.called);
  ::WaitForSingleObject(worker.unloaded, INFINITE);
  return 0;
}

TEST(DllUnload, AThreadThatConvertedEndsAfterTheHostFreesTheDll) {
  ASSERT_EQ(::GetModuleHandleW(L"vornexaapi.dll"), nullptr) << "the test must load it itself";
  LoopbackServer server;
  server.Route("/api/IntegrationGidenFatura/GetLogs",
               Reply::Json(R"({"data":[{"eventDateTime":"2024-01-15T10:30:00"}]})"));
  setenv("VORNEXA_PRODUCTION_URL", server.BaseUrl().c_str(), 1);
  ScopedTimeZone zone("Europe/Istanbul");

  HMODULE dll = ::LoadLibraryW(L"vornexaapi.dll");
  ASSERT_NE(dll, nullptr) << ::GetLastError();
  Worker worker;
  worker.apiCall = reinterpret_cast<ApiCallFunction>(
      reinterpret_cast<void*>(::GetProcAddress(dll, "VornexaApiCall")));
  worker.freeMemory = reinterpret_cast<FreeMemoryFunction>(
      reinterpret_cast<void*>(::GetProcAddress(dll, "VornexaFreeMemory")));
  ASSERT_NE(worker.apiCall, nullptr);
  ASSERT_NE(worker.freeMemory, nullptr);
  worker.called = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  worker.unloaded = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = ::CreateThread(nullptr, 0, ConvertThenWait, &worker, 0, nullptr);
  ASSERT_NE(thread, nullptr);

  // Unload once the call has returned, while the thread still lives.
  ASSERT_EQ(::WaitForSingleObject(worker.called, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(worker.reply, L"{\"status\":\"success\",\"method\":\"GetLogs\",\"response\":{\"data\":"
                          L"[{\"eventDateTime\":\"2024-01-15T07:30:00.000Z\"}]},\"message\":"
                          L"\"Logs retrieved successfully\"}");
  ASSERT_TRUE(::FreeLibrary(dll));
  EXPECT_EQ(::GetModuleHandleW(L"vornexaapi.dll"), nullptr) << "the DLL stays loaded";
  ::SetEvent(worker.unloaded);
  // A generous bound: a thread kept waiting on the loader never ends at all.
  EXPECT_EQ(::WaitForSingleObject(thread, 60'000), WAIT_OBJECT_0) << "the worker never ended";
  ::CloseHandle(thread);
  ::CloseHandle(worker.called);
  ::CloseHandle(worker.unloaded);
  unsetenv("VORNEXA_PRODUCTION_URL");
}

} // namespace
} // namespace vx::test

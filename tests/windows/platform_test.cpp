// The Windows adapters where they differ from POSIX: code pages, the wide environment, the log's
// code page and place, the time zones by Windows name, and the WinHTTP exchange settings.
#include "client/file_logger.h"
#include "client/settings.h"
#include "platform/charset.h"
#include "platform/environment.h"
#include "platform/http_transport.h"
#include "platform/process.h"
#include "platform/time_zone.h"
#include "support/loopback_server.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <windows.h>

namespace vx::platform {
namespace {

namespace fs = std::filesystem;

TEST(CodePages, DecodeByTheirIanaNames) {
  struct Case {
    const char* charset;
    std::string bytes;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"windows-1254", "\xF0\xFD\xFE\xDD", "ğışİ"},
      {"ISO-8859-9", "a\xF0", "ağ"},
      {"iso-8859-1", "\xE9", "é"},
      {"CP850", "\x82", "é"},
      {"ibm437", "\x82", "é"},
      {"us-ascii", "plain", "plain"},
      {"koi8-r", "\xC1", "а"},
      {"windows-1254", "", ""},
      {"x-no-such-charset", "a", std::nullopt},
      {"windows-", "a", std::nullopt},
      {"windows-99999", "a", std::nullopt},
      {"iso-8859-99", "a", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset);
    EXPECT_EQ(DecodeCharset(c.charset, c.bytes), c.text);
  }
}

TEST(CodePages, SystemTextIsTheAnsiCodePageWithItsSubstitute) {
  if (::GetACP() != 1252)
    GTEST_SKIP() << "the cases are written for code page 1252, this system has " << ::GetACP();
  EXPECT_EQ(ToSystemText("caf\xC3\xA9 \xC4\x9F\r\n"), "caf\xE9 ?\r\n"); // "ğ" is not "g"
  EXPECT_EQ(ToSystemText(""), "");
}

class WideEnvironment : public testing::Test {
protected:
  void TearDown() override {
    ::SetEnvironmentVariableW(L"VX_WINDOWS_TEST", nullptr);
    ::SetEnvironmentVariableW(L"VORNEXA_TEST_ACCOUNT", nullptr);
  }
};

TEST_F(WideEnvironment, ValuesArriveIntactWhateverTheCodePage) {
  EXPECT_EQ(EnvironmentVariable("VX_WINDOWS_TEST"), std::nullopt);
  ::SetEnvironmentVariableW(L"VX_WINDOWS_TEST", L"");
  EXPECT_EQ(EnvironmentVariable("VX_WINDOWS_TEST"), "");
  const std::wstring longValue(5000, L'\x011F');
  ::SetEnvironmentVariableW(L"VX_WINDOWS_TEST", longValue.c_str());
  std::string expected;
  for (int i = 0; i < 5000; ++i)
    expected += "ğ";
  EXPECT_EQ(EnvironmentVariable("VX_WINDOWS_TEST"), expected);

  ::SetEnvironmentVariableW(L"VORNEXA_TEST_ACCOUNT", L"kullan\x0131\x0063\x0131\x011F");
  EXPECT_EQ(TestAccount(), "kullanıcığ");
}

TEST(LogFile, LiesBesideTheExecutableInTheAnsiCodePage) {
  const fs::path exe = ExecutablePath();
  EXPECT_TRUE(exe.is_absolute()) << exe;
  EXPECT_EQ(exe.extension(), ".exe");
  const fs::path log = exe.parent_path() / "logs" / "vornexaapi.log";
  fs::remove(log);
  WriteLog("caf\xC3\xA9 \xC4\x9F");
  std::ifstream in(log, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(text.ends_with(ToSystemText("caf\xC3\xA9 \xC4\x9F") + "\r\n")) << text;
}

class ZoneVariable : public testing::Test {
protected:
  void TearDown() override { ::SetEnvironmentVariableW(L"TZ", nullptr); }

  static std::int64_t Utc(int year, int month, int day) {
    SYSTEMTIME time{};
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = 12;
    FILETIME file{};
    ::SystemTimeToFileTime(&time, &file);
    const auto ticks = (static_cast<std::uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / 10'000'000) - 11644473600;
  }
};

TEST_F(ZoneVariable, NamesAWindowsZone) {
  ::SetEnvironmentVariableW(L"TZ", L"W. Europe Standard Time");
  EXPECT_EQ(UtcOffsetAt(Utc(2024, 1, 15)), 3600);
  EXPECT_EQ(UtcOffsetAt(Utc(2024, 7, 1)), 7200);
  // Before FILETIME's first year the rules of the same day four centuries on hold.
  EXPECT_EQ(UtcOffsetAt(Utc(2024, 7, 1) - 146097LL * 86400 * 2), 7200);
  ::SetEnvironmentVariableW(L"TZ", L"Tokyo Standard Time");
  EXPECT_EQ(UtcOffsetAt(Utc(2024, 7, 1)), 9 * 3600);
}

TEST_F(ZoneVariable, UnknownNameLeavesTheSystemZone) {
  const int system = UtcOffsetAt(Utc(2024, 7, 1));
  ::SetEnvironmentVariableW(L"TZ", L"Europe/Nowhere");
  EXPECT_EQ(UtcOffsetAt(Utc(2024, 7, 1)), system);
}

TEST(WinHttpExchange, RedirectsAndCompressionArePassedThroughUntouched) {
  test::TLoopbackServer server;
  server.Route("/moved", test::TReply::Redirect(302, "/elsewhere"));
  server.Route("/packed", test::TReply::Compressed("gzip", "plain text"));
  THttpRequest request;
  request.method = "GET";
  request.url = server.Url("/moved");
  const THttpResponse moved = CreateHttpTransport()->Send(request);
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(server.RequestCount(), 1u);

  request.url = server.Url("/packed");
  const THttpResponse packed = CreateHttpTransport()->Send(request);
  const std::string gzip = test::GzipBytes("plain text");
  EXPECT_EQ(std::string(packed.body.begin(), packed.body.end()), gzip);
  EXPECT_EQ(server.Requests().back().Header("Accept-Encoding"), std::nullopt);
}

TEST(WinHttpExchange, ACaFileIsRefusedRatherThanIgnored) {
  THttpRequest request;
  request.method = "GET";
  request.url = "https://127.0.0.1:1/";
  request.caFile = "C:\\certificate.pem";
  EXPECT_THROW(CreateHttpTransport()->Send(request), EHttpTransportError);
}

} // namespace
} // namespace vx::platform

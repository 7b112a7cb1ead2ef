// The Windows adapters where they differ from POSIX: code pages, the wide environment, the log's
// code page and place, the time zones by Windows name, and the WinHTTP exchange settings.
#include "client/file_logger.h"
#include "client/settings.h"
#include "platform/charset.h"
#include "platform/environment.h"
#include "platform/http_transport.h"
#include "platform/process.h"
#include "platform/time_zone.h"
#include "platform/windows/code_page.h"
#include "support/compress.h"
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

// The labels are read by the table that every platform shares; here the code pages behind it.
TEST(CodePages, DecodeEachByteOnItsOwn) {
  struct Case {
    SingleByteCharset charset;
    std::string bytes;
    std::optional<std::string> text;
  };
  const std::string r = "\xEF\xBF\xBD"; // U+FFFD
  const Case cases[] = {
      {{"WINDOWS-1254", 1254}, "\xF0\xFD\xFE\xDD", "ğışİ"},
      {{"US-ASCII", 20127}, "caf\xE9\x80", "caf" + r + r}, // not the look-alikes "i" and NUL
      {{"WINDOWS-1252", 1252}, "\x81\x9F", r + "Ÿ"}, // Windows passes 0x81 through as a C1 control
      {{"ISO-8859-3", 28593}, "\xA5\x81", r + "\xC2\x81"},     // Windows' placeholder for A5 is PUA
      {{"ISO-8859-11", 874}, "\x80\xA1\xDB", "\xC2\x80ก" + r}, // not cp874's "€" at 0x80
      {{"WINDOWS-1254", 1254}, "", ""},
      {{"SHIFT_JIS", 932}, "a", std::nullopt},     // not a single-byte code page
      {{"ISO-8859-10", 28600}, "a", std::nullopt}, // no such code page
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charset.name);
    EXPECT_EQ(DecodeCharset(c.charset, c.bytes), c.text);
  }
}

// Windows refuses WC_NO_BEST_FIT_CHARS with ERROR_INVALID_FLAGS for UTF-8, the ANSI code page of
// a system or host set to UTF-8; Wine accepts it, so the choice is what can be tested here.
TEST(CodePages, SystemTextFlagsFitTheCodePage) {
  const struct {
    UINT codePage;
    DWORD flags;
  } cases[] = {
      {1254, WC_NO_BEST_FIT_CHARS},
      {1252, WC_NO_BEST_FIT_CHARS},
      {932, WC_NO_BEST_FIT_CHARS},
      {65001, 0},
      {65000, 0},
      {54936, 0},
      {50220, 0},
      {50229, 0},
      {57002, 0},
      {57011, 0},
      {42, 0},
      {57012, WC_NO_BEST_FIT_CHARS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(ToCodePageFlags(c.codePage), c.flags);
    // The flags chosen are ones the code page takes.
    char out[8];
    if (::IsValidCodePage(c.codePage)) {
      EXPECT_EQ(
          ::WideCharToMultiByte(c.codePage, c.flags, L"a", 1, out, sizeof out, nullptr, nullptr),
          1);
    }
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
  test::LoopbackServer server;
  server.Route("/moved", test::Reply::Redirect(302, "/elsewhere"));
  server.Route("/packed", test::Reply::Compressed("gzip", "plain text"));
  HttpRequest request;
  request.method = "GET";
  request.url = server.Url("/moved");
  const HttpResponse moved = CreateHttpTransport()->Send(request);
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(server.RequestCount(), 1u);

  request.url = server.Url("/packed");
  const HttpResponse packed = CreateHttpTransport()->Send(request);
  const std::string gzip = test::Compress("plain text", test::CompressedForm::Gzip);
  EXPECT_EQ(std::string(packed.body.begin(), packed.body.end()), gzip);
  EXPECT_EQ(server.Requests().back().Header("Accept-Encoding"), std::nullopt);
}

TEST(WinHttpExchange, ACaFileIsRefusedRatherThanIgnored) {
  HttpRequest request;
  request.method = "GET";
  request.url = "https://127.0.0.1:1/";
  request.caFile = "C:\\certificate.pem";
  EXPECT_THROW(CreateHttpTransport()->Send(request), HttpTransportError);
}

} // namespace
} // namespace vx::platform

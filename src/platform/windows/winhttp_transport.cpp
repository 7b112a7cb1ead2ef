// The HTTP transport on WinHTTP: a fresh session, connection and request per exchange, so no
// connection, cookie or credential outlives it. Redirects are never followed (the REST request
// does that), no "Accept-Encoding" is sent and nothing is decompressed, certificates and host
// names are always checked against the system store, and the proxy is the system's.
#include "platform/http_transport.h"
#include "platform/windows/wide_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>
#include <windows.h>
#include <winhttp.h>

namespace vx::platform {
namespace {

#ifndef WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY
#define WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY 4
#endif

struct WinHttpHandleCloser {
  void operator()(HINTERNET handle) const { ::WinHttpCloseHandle(handle); }
};
using WinHttpHandle = std::unique_ptr<void, WinHttpHandleCloser>;

[[noreturn]] void Fail(const char* step) {
  const DWORD code = ::GetLastError();
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      ::GetModuleHandleW(L"winhttp.dll"), code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = std::string(step) + " failed: ";
  if (length > 0) {
    std::wstring_view view(text, length);
    while (!view.empty() && (view.back() == L'\r' || view.back() == L'\n' || view.back() == L' '))
      view.remove_suffix(1);
    message += Narrow(view);
    message += " ";
  }
  ::LocalFree(text);
  message += "(error " + std::to_string(code) + ")";
  throw HttpTransportError(message);
}

WinHttpHandle Check(HINTERNET handle, const char* step) {
  if (handle == nullptr)
    Fail(step);
  return WinHttpHandle(handle);
}

void Check(BOOL ok, const char* step) {
  if (!ok)
    Fail(step);
}

// The system's proxy settings (those of the user's Internet options); before Windows 8.1,
// WinHTTP's own default proxy configuration.
WinHttpHandle OpenSession() {
  if (HINTERNET session = ::WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                        WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0)) {
    return WinHttpHandle(session);
  }
  return Check(::WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0),
               "WinHttpOpen");
}

struct CrackedUrl {
  bool secure = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring target; // path and query
};

CrackedUrl CrackUrl(const std::string& url) {
  const std::wstring wide = Widen(url);
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwSchemeLength = parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength =
      static_cast<DWORD>(-1);
  if (!::WinHttpCrackUrl(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts))
    throw HttpTransportError("URL using bad/illegal format or missing URL: " + url);
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
    throw HttpTransportError("Protocol not supported: " + url);
  CrackedUrl result;
  result.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  result.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  result.port = parts.nPort;
  result.target.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  result.target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (result.target.empty() || result.target.front() != L'/')
    result.target.insert(0, 1, L'/');
  return result;
}

void SetOption(HINTERNET handle, DWORD option, DWORD value, const char* step) {
  Check(::WinHttpSetOption(handle, option, &value, sizeof value), step);
}

std::wstring QueryText(HINTERNET request, DWORD what) {
  DWORD size = 0;
  ::WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &size, WINHTTP_NO_HEADER_INDEX);
  if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  Check(::WinHttpQueryHeaders(request, what, WINHTTP_HEADER_NAME_BY_INDEX, text.data(), &size,
                              WINHTTP_NO_HEADER_INDEX),
        "WinHttpQueryHeaders");
  text.resize(size / sizeof(wchar_t));
  return text;
}

// The answer's header lines, after its status line, in the order received.
HeaderList ParseHeaders(std::wstring_view raw) {
  HeaderList headers;
  bool statusLine = true;
  while (!raw.empty()) {
    const std::size_t end = raw.find(L"\r\n");
    const std::wstring_view line = raw.substr(0, end);
    raw.remove_prefix(end == std::wstring_view::npos ? raw.size() : end + 2);
    if (std::exchange(statusLine, false))
      continue;
    const std::size_t colon = line.find(L':');
    if (colon == std::wstring_view::npos)
      continue;
    std::wstring_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == L' ' || value.front() == L'\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == L' ' || value.back() == L'\t'))
      value.remove_suffix(1);
    headers.emplace_back(Narrow(line.substr(0, colon)), Narrow(value));
  }
  return headers;
}

// The value of the answer's first header of that name (ASCII letter case ignored), or none.
const std::string* FindHeader(const HeaderList& headers, std::string_view name) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  const auto found = std::find_if(headers.begin(), headers.end(), [&](const auto& header) {
    return std::equal(header.first.begin(), header.first.end(), name.begin(), name.end(),
                      [&](char a, char b) { return lower(a) == lower(b); });
  });
  return found == headers.end() ? nullptr : &found->second;
}

// The answer's Content-Length; none when absent, not a number, or overridden by a transfer
// coding (chunked), whose own framing then gives the length.
std::optional<std::uint64_t> AnnouncedLength(const HeaderList& headers) {
  const std::string* text = FindHeader(headers, "Content-Length");
  if (text == nullptr || text->empty() || FindHeader(headers, "Transfer-Encoding") != nullptr)
    return std::nullopt;
  std::uint64_t length = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), length);
  if (error != std::errc() || end != text->data() + text->size())
    return std::nullopt;
  return length;
}

[[noreturn]] void FailTooLarge(std::size_t limit) {
  throw HttpTransportError("Response body exceeds the limit of " + std::to_string(limit) +
                           " bytes");
}

// The body is read by the answer's own framing, not by how much the system's HTTP stack hands
// over: bytes after the announced length are not part of it (some stacks pass them on), and a
// body that ends before its announced length fails (some stacks end a cut body as if it were
// whole). A chunked body is unframed by WinHTTP itself, out of sight: one cut inside a chunk
// fails there, but one cut between two chunks ends under some stacks (Wine's) as if it were
// whole, and nothing in the API tells the two apart.
void ReadBody(HINTERNET request, const HttpRequest& sent, HttpResponse& response) {
  auto& body = response.body;
  const std::optional<std::uint64_t> length = AnnouncedLength(response.headers);
  const bool hasLength = length.has_value();
  const std::uint64_t announced = length.value_or(0);
  const bool bodyExpected =
      response.status != 204 && response.status != 304 && response.status >= 200;
  if (hasLength && announced > sent.maxBodyBytes && bodyExpected)
    FailTooLarge(sent.maxBodyBytes);
  char chunk[65536];
  for (;;) {
    DWORD wanted = sizeof chunk;
    if (hasLength) {
      if (body.size() >= announced)
        return;
      wanted = static_cast<DWORD>(std::min<std::uint64_t>(wanted, announced - body.size()));
    }
    DWORD read = 0;
    Check(::WinHttpReadData(request, chunk, wanted, &read), "WinHttpReadData");
    if (read == 0) {
      if (hasLength && bodyExpected) {
        throw HttpTransportError("Transfer closed with " + std::to_string(announced - body.size()) +
                                 " bytes remaining to read");
      }
      return;
    }
    if (read > sent.maxBodyBytes - body.size())
      FailTooLarge(sent.maxBodyBytes);
    AppendBodyPiece(body, std::string_view(chunk, read), hasLength ? announced : 0);
  }
}

class WinHttpTransport final : public HttpTransport {
public:
  HttpResponse Send(const HttpRequest& request) override;
};

HttpResponse WinHttpTransport::Send(const HttpRequest& request) {
  if (!request.caFile.empty())
    throw HttpTransportError("A CA file is not supported: WinHTTP trusts the system store");
  const CrackedUrl url = CrackUrl(request.url);
  WinHttpHandle session = OpenSession();
  WinHttpHandle connection =
      Check(::WinHttpConnect(session.get(), url.host.c_str(), url.port, 0), "WinHttpConnect");
  const std::wstring method = Widen(request.method);
  WinHttpHandle exchange =
      Check(::WinHttpOpenRequest(connection.get(), method.c_str(), url.target.c_str(), nullptr,
                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                 url.secure ? WINHTTP_FLAG_SECURE : 0),
            "WinHttpOpenRequest");
  HINTERNET h = exchange.get();
  // Name resolution and connecting, then sending and each wait for answer bytes.
  const auto connectMs = static_cast<int>(request.timeouts.connect.count() * 1000);
  const auto idleMs = static_cast<int>(request.timeouts.idle.count() * 1000);
  Check(::WinHttpSetTimeouts(h, connectMs, connectMs, idleMs, idleMs), "WinHttpSetTimeouts");
  // The wait for the answer's head has a time-out of its own.
  SetOption(h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, static_cast<DWORD>(idleMs),
            "Setting the answer time-out");
  SetOption(h, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER,
            "Turning redirects off");
  SetOption(h, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_KEEP_ALIVE,
            "Turning cookies and keep-alive off");
  // Automatic decompression is off unless asked for; bodies arrive as the server sent them.

  std::wstring headers;
  for (const auto& [name, value] : request.headers) {
    headers += Widen(name);
    headers += L": ";
    headers += Widen(value);
    headers += L"\r\n";
  }
  if (!headers.empty()) {
    Check(::WinHttpAddRequestHeaders(h, headers.c_str(), static_cast<DWORD>(headers.size()),
                                     WINHTTP_ADDREQ_FLAG_ADD | WINHTTP_ADDREQ_FLAG_REPLACE),
          "WinHttpAddRequestHeaders");
  }
  const auto bodySize = static_cast<DWORD>(request.body.size());
  void* body = bodySize == 0 ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(request.body.data());
  Check(::WinHttpSendRequest(h, WINHTTP_NO_ADDITIONAL_HEADERS, 0, body, bodySize, bodySize, 0),
        "WinHttpSendRequest");
  Check(::WinHttpReceiveResponse(h, nullptr), "WinHttpReceiveResponse");

  HttpResponse response;
  DWORD status = 0;
  DWORD size = sizeof status;
  Check(::WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                              WINHTTP_HEADER_NAME_BY_INDEX, &status, &size,
                              WINHTTP_NO_HEADER_INDEX),
        "WinHttpQueryHeaders");
  response.status = static_cast<int>(status);
  response.headers = ParseHeaders(QueryText(h, WINHTTP_QUERY_RAW_HEADERS_CRLF));
  if (request.method != "HEAD")
    ReadBody(h, request, response);
  return response;
}

} // namespace

std::unique_ptr<HttpTransport> CreateHttpTransport() {
  return std::make_unique<WinHttpTransport>();
}

} // namespace vx::platform

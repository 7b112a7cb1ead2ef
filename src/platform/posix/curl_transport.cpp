// The HTTP transport on libcurl: a fresh easy handle and a fresh connection per exchange. What
// is kept between exchanges is only what makes them cheaper without carrying any state of one
// exchange into the next: the DNS cache and TLS sessions (one process-wide share handle) and the
// parsed CA store (cached by a per-thread multi handle; libcurl 7.88 cannot share it).
#include "platform/http_transport.h"

#include <array>
#include <cstdint>
#include <curl/curl.h>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

namespace vx::platform {
namespace {

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Connections are not shared (each exchange has its own), so neither is CURL_LOCK_DATA_CONNECT.
class CurlShare {
public:
  static CURLSH* Handle() {
    static CurlShare share;
    return share.handle_;
  }

private:
  // A share handle that is not fully set up is never used: without its lock functions threads
  // would race on it. The next exchange tries again.
  CurlShare() {
    GlobalInit();
    handle_ = curl_share_init();
    if (handle_ == nullptr)
      throw HttpTransportError("Cannot create the HTTP clients' shared cache");
    const auto set = [this](CURLSHoption option, auto value) {
      if (const CURLSHcode rc = curl_share_setopt(handle_, option, value); rc != CURLSHE_OK) {
        curl_share_cleanup(handle_);
        throw HttpTransportError(std::string("Cannot set up the HTTP clients' shared cache: ") +
                                 curl_share_strerror(rc));
      }
    };
    set(CURLSHOPT_LOCKFUNC, &CurlShare::Lock);
    set(CURLSHOPT_UNLOCKFUNC, &CurlShare::Unlock);
    set(CURLSHOPT_USERDATA, this);
    set(CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    set(CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
  }
  ~CurlShare() { curl_share_cleanup(handle_); }

  // Called from inside libcurl: a lock that fails (only on misuse, such as a deadlock) ends the
  // process rather than unwinding through C frames.
  static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* self) noexcept {
    static_cast<CurlShare*>(self)->locks_[static_cast<std::size_t>(data)].lock();
  }
  static void Unlock(CURL*, curl_lock_data data, void* self) noexcept {
    static_cast<CurlShare*>(self)->locks_[static_cast<std::size_t>(data)].unlock();
  }

  CURLSH* handle_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> locks_;
};

// Each thread drives its transfers through its own multi handle, which keeps the CA store
// parsed from the CA file (re-reading the system bundle costs tens of milliseconds per
// exchange). Connection reuse is switched off on every transfer, so the multi handle holds no
// connection between exchanges.
class ThreadMulti {
public:
  static CURLM* Handle() {
    thread_local ThreadMulti multi;
    return multi.handle_;
  }

private:
  ThreadMulti() : handle_(curl_multi_init()) {}
  ~ThreadMulti() { curl_multi_cleanup(handle_); }
  CURLM* handle_;
};

// libcurl skips its CA store cache when a CA directory is configured; where a CA bundle file is
// the default, the directory (the same certificates, one per file) is left out.
bool HasDefaultCaBundle() {
  static const bool hasBundle = [] {
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    return info->age >= CURLVERSION_SEVENTH && info->cainfo != nullptr && *info->cainfo != '\0';
  }();
  return hasBundle;
}

// Sets one option of an easy handle. An option that does not take (unknown to this libcurl, a
// value out of range, no memory) fails the exchange: it never runs without the protocol
// restriction, the time-outs or any other setting.
template <class T> void SetOption(CURL* easy, CURLoption option, T value) {
  if (const CURLcode rc = curl_easy_setopt(easy, option, value); rc != CURLE_OK) {
    const curl_easyoption* info = curl_easy_option_by_id(option);
    throw HttpTransportError(std::string("Cannot set the HTTP client option ") +
                             (info != nullptr ? info->name : std::to_string(option).c_str()) +
                             ": " + curl_easy_strerror(rc));
  }
}

// Runs one transfer to its end on the thread's multi handle.
CURLcode Perform(CURL* easy) {
  CURLM* multi = ThreadMulti::Handle();
  if (multi == nullptr || curl_multi_add_handle(multi, easy) != CURLM_OK) {
    return CURLE_FAILED_INIT;
  }
  CURLcode result = CURLE_OK;
  for (int running = 1; running != 0;) {
    if (curl_multi_perform(multi, &running) != CURLM_OK ||
        (running != 0 && curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK)) {
      result = CURLE_RECV_ERROR;
      break;
    }
  }
  int pending = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &pending)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
      result = message->data.result;
    }
  }
  curl_multi_remove_handle(multi, easy);
  return result;
}

struct TransferSink {
  CURL* easy;
  HttpResponse* response;
  std::size_t maxBodyBytes;
  std::uint64_t announced = 0; // the answer's Content-Length, 0 when none
  bool tooLarge = false;
  // What a callback raised. Nothing may leave a callback through libcurl's C frames: the
  // thread's multi handle would stay marked as inside a callback and refuse every later
  // transfer. The callback ends the transfer instead, and Send raises it afterwards.
  std::exception_ptr failure = nullptr;
};

// Runs a callback's work; an exception ends the transfer (a count other than length does).
template <class Work>
std::size_t Guarded(TransferSink& sink, std::size_t length, Work&& work) noexcept {
  try {
    return work();
  } catch (...) {
    sink.failure = std::current_exception();
    return length == 0 ? 1 : 0;
  }
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* userp) noexcept {
  auto& sink = *static_cast<TransferSink*>(userp);
  const std::size_t length = size * count;
  return Guarded(sink, length, [&]() -> std::size_t {
    auto& body = sink.response->body;
    if (length > sink.maxBodyBytes - body.size()) {
      sink.tooLarge = true;
      return 0; // aborts the transfer
    }
    if (body.empty()) {
      curl_off_t announced = -1;
      sink.announced = curl_easy_getinfo(sink.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T,
                                         &announced) == CURLE_OK &&
                               announced > 0
                           ? static_cast<std::uint64_t>(announced)
                           : 0;
    }
    AppendBodyPiece(body, std::string_view(data, length), sink.announced);
    return length;
  });
}

// Header lines arrive one per call, for every answer of the exchange (interim 1xx answers
// included): a status line starts the list afresh, so only the final answer's headers remain.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* userp) noexcept {
  auto& sink = *static_cast<TransferSink*>(userp);
  const std::size_t length = size * count;
  return Guarded(sink, length, [&]() -> std::size_t {
    auto& headers = sink.response->headers;
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
      line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
      headers.clear();
    } else if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
      headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return length;
  });
}

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

class CurlTransport final : public HttpTransport {
public:
  HttpResponse Send(const HttpRequest& request) override;
};

HttpResponse CurlTransport::Send(const HttpRequest& request) {
  CURLSH* share = CurlShare::Handle();
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy)
    throw HttpTransportError("Cannot create an HTTP client");
  CURL* h = easy.get();

  std::unique_ptr<curl_slist, SlistDeleter> headers;
  const auto append = [&headers](const std::string& line) {
    curl_slist* list = curl_slist_append(headers.get(), line.c_str());
    if (list == nullptr)
      throw HttpTransportError("Out of memory");
    headers.release();
    headers.reset(list);
  };
  bool hasContentType = false;
  for (const auto& [name, value] : request.headers) {
    append(name + ": " + value);
    hasContentType = hasContentType || curl_strequal(name.c_str(), "Content-Type");
  }
  // Without this, libcurl asks for "100-continue" before a large body and waits for it.
  append("Expect:");
  // libcurl would otherwise label a body without Content-Type as a form.
  if (!hasContentType && !request.body.empty())
    append("Content-Type:");

  HttpResponse response;
  TransferSink sink{h, &response, request.maxBodyBytes};
  char error[CURL_ERROR_SIZE] = {};

  SetOption(h, CURLOPT_SHARE, share);
  SetOption(h, CURLOPT_URL, request.url.c_str());
  SetOption(h, CURLOPT_PROTOCOLS_STR, "http,https");
  SetOption(h, CURLOPT_FOLLOWLOCATION, 0L);
  SetOption(h, CURLOPT_NOSIGNAL, 1L);
  SetOption(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.timeouts.connect.count()));
  SetOption(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  SetOption(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.timeouts.idle.count()));
  SetOption(h, CURLOPT_SSL_VERIFYPEER, 1L);
  SetOption(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.caFile.empty()) {
    SetOption(h, CURLOPT_CAINFO, request.caFile.c_str());
    SetOption(h, CURLOPT_CAPATH, nullptr);
  } else if (HasDefaultCaBundle()) {
    SetOption(h, CURLOPT_CAPATH, nullptr);
  }
  SetOption(h, CURLOPT_FORBID_REUSE, 1L);
  SetOption(h, CURLOPT_FRESH_CONNECT, 1L);
  SetOption(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
  SetOption(h, CURLOPT_HTTPHEADER, headers.get());
  SetOption(h, CURLOPT_WRITEFUNCTION, &OnBody);
  SetOption(h, CURLOPT_WRITEDATA, &sink);
  SetOption(h, CURLOPT_HEADERFUNCTION, &OnHeader);
  SetOption(h, CURLOPT_HEADERDATA, &sink);
  SetOption(h, CURLOPT_ERRORBUFFER, error);

  if (request.method == "HEAD") {
    SetOption(h, CURLOPT_NOBODY, 1L);
  } else if (!request.body.empty() || request.method == "POST") {
    SetOption(h, CURLOPT_POSTFIELDS, request.body.data());
    SetOption(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
  }
  const bool plainGet = request.method == "GET" && request.body.empty();
  if (!plainGet && request.method != "POST" && request.method != "HEAD") {
    SetOption(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  const CURLcode rc = Perform(h);
  if (sink.failure) {
    try {
      std::rethrow_exception(sink.failure);
    } catch (const std::bad_alloc&) {
      throw HttpTransportError("Out of memory while receiving the response");
    }
  }
  if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
    throw HttpTransportError("Response body exceeds the limit of " +
                             std::to_string(request.maxBodyBytes) + " bytes");
  }
  if (rc != CURLE_OK) {
    throw HttpTransportError(error[0] != '\0' ? error : curl_easy_strerror(rc));
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  return response;
}

} // namespace

std::unique_ptr<HttpTransport> CreateHttpTransport() {
  return std::make_unique<CurlTransport>();
}

} // namespace vx::platform

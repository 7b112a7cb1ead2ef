// One login call through the library against a plain libcurl + RapidJSON program doing the same
// POST, both against an in-process server: a 2 KB answer over HTTP, a 10 MB gzip-compressed
// answer, and a 2 KB answer over HTTPS with a self-signed certificate made at start.
#include "client/api_client.h"
#include "client/login.h"
#include "runtime/http/http_rest.h"
#include "support/compress.h"
#include "support/loopback_server.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <curl/curl.h>
#include <filesystem>
#include <httplib.h>
#include <random>
#include <rapidjson/document.h>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>
#include <zlib.h>

namespace {

constexpr const char* kLoginPath = "/api/IntegrationKullanici/Login";
constexpr const char* kLoginBody = R"({"userName":"bench","password":"secret"})";

// A login answer of about size bytes: the token, then a message of base64-like filler.
std::string LoginAnswer(std::size_t size) {
  std::mt19937 random(42);
  constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string filler(size, 'A');
  for (auto& c : filler)
    c = kAlphabet[random() % kAlphabet.size()];
  return R"({"jwtToken":{"accessToken":"eyJhbGciOiJIUzI1NiJ9.bench.token",)"
         R"("expiration":"2030-01-01T00:00:00.000Z"},"refreshToken":"r","message":")" +
         filler + R"(","status":true})";
}

// An httplib server (plain or TLS) on 127.0.0.1 answering the login path with a fixed reply.
template <class HttpServer> class BenchServer {
public:
  template <class... Args>
  BenchServer(std::string body, std::string encoding, Args&&... args)
      : server_(std::forward<Args>(args)...) {
    server_.Post(kLoginPath, [body = std::move(body), encoding = std::move(encoding)](
                                 const httplib::Request&, httplib::Response& res) {
      res.body = body;
      res.set_header("Content-Type", "application/json; charset=utf-8");
      if (!encoding.empty())
        res.set_header("Content-Encoding", encoding);
    });
    server_.set_tcp_nodelay(true);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BenchServer() {
    server_.stop();
    thread_.join();
  }
  std::string BaseUrl(std::string_view scheme) const {
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + "/";
  }

private:
  HttpServer server_;
  std::thread thread_;
  int port_ = 0;
};

// A self-signed certificate for 127.0.0.1 in a temporary folder, and a CA bundle of the system's
// CA certificates plus that one, so that both clients parse a bundle of realistic size.
struct CertificateFiles {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "vx_http_bench";
  std::string cert = (dir / "cert.pem").string();
  std::string key = (dir / "key.pem").string();
  std::string bundle = (dir / "bundle.pem").string();
  CertificateFiles() {
    std::filesystem::create_directories(dir);
    const char* system = curl_version_info(CURLVERSION_NOW)->cainfo;
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " 2>/dev/null && cat " +
        (system ? std::string(system) : std::string()) + " " + cert + " > " + bundle;
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error("openssl failed");
  }
  ~CertificateFiles() { std::filesystem::remove_all(dir); }
};

const CertificateFiles& Certificate() {
  static const CertificateFiles certificate;
  return certificate;
}

// The plain program: a fresh easy handle, the POST, zlib for a gzip answer, RapidJSON.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

std::string Gunzip(const std::string& in) {
  z_stream zs{};
  inflateInit2(&zs, 31);
  std::string out;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = static_cast<uInt>(in.size());
  int rc = Z_OK;
  while (rc == Z_OK) {
    const std::size_t used = out.size();
    out.resize(used + (1 << 20));
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    zs.avail_out = 1 << 20;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.resize(out.size() - zs.avail_out);
  }
  inflateEnd(&zs);
  return out;
}

// The plain program shares DNS and TLS sessions like the library, and keeps its CA store cached
// in one multi handle; every call has a fresh easy handle and a fresh connection.
std::string PlainLogin(const std::string& baseUrl, bool gzip, const std::string& caFile) {
  static CURLSH* share = [] {
    CURLSH* s = curl_share_init();
    curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    curl_share_setopt(s, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    return s;
  }();
  static CURLM* multi = curl_multi_init();
  CURL* h = curl_easy_init();
  std::string answer;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Accept: application/json");
  const std::string url = baseUrl + (kLoginPath + 1);
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(h, CURLOPT_POSTFIELDS, kLoginBody);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Append);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_SHARE, share);
  curl_easy_setopt(h, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  if (!caFile.empty())
    curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str());
  curl_multi_add_handle(multi, h);
  for (int running = 1; running != 0;) {
    curl_multi_perform(multi, &running);
    if (running != 0)
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  CURLcode rc = CURLE_RECV_ERROR;
  int pending = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &pending))
    rc = message->data.result;
  curl_multi_remove_handle(multi, h);
  curl_slist_free_all(headers);
  curl_easy_cleanup(h);
  if (rc != CURLE_OK)
    throw std::runtime_error(curl_easy_strerror(rc));
  if (gzip)
    answer = Gunzip(answer);
  rapidjson::Document document;
  document.Parse(answer.data(), answer.size());
  return document["jwtToken"]["accessToken"].GetString();
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

struct Case {
  std::size_t answerBytes;
  bool gzip;
  bool https;
};

// Runs one login per iteration, through the library or the plain program.
void RunLogin(benchmark::State& state, Case c, bool library) {
  std::string body = LoginAnswer(c.answerBytes);
  if (c.gzip)
    body = vx::test::Compress(body, vx::test::CompressedForm::Gzip);
  const std::string encoding = c.gzip ? "gzip" : "";
  std::unique_ptr<BenchServer<httplib::Server>> plain;
  std::unique_ptr<BenchServer<httplib::SSLServer>> tls;
  std::string baseUrl;
  std::string caFile;
  if (c.https) {
    caFile = Certificate().bundle;
    tls = std::make_unique<BenchServer<httplib::SSLServer>>(
        body, encoding, Certificate().cert.c_str(), Certificate().key.c_str());
    baseUrl = tls->BaseUrl("https");
  } else {
    plain = std::make_unique<BenchServer<httplib::Server>>(body, encoding);
    baseUrl = plain->BaseUrl("http");
  }
  // The library's own verification stays on; the bench only names the CA that signed the
  // local server's certificate.
  const auto client = std::make_shared<vx::TVornexaApiClient>(baseUrl);
  client->GetConfig()->SetRequestFactory(std::make_shared<vx::THttpRestRequestFactory>(
      [caFile](vx::platform::HttpTransport&, vx::platform::HttpRequest& request) {
        request.caFile = caFile;
      }));
  for (auto _ : state) {
    std::string token;
    if (!library) {
      token = PlainLogin(baseUrl, c.gzip, caFile);
    } else if (c.https) {
      token = vx::LoginAccessToken(*client, "bench", "secret").value_or("");
    } else {
      token = vx::LoginAccessToken(baseUrl, "bench", "secret").value_or("");
    }
    if (token.empty())
      state.SkipWithError("no token");
    benchmark::DoNotOptimize(token);
  }
  state.counters["peak_rss_MiB"] = PeakRssMiB();
}

void Library(benchmark::State& state, Case c) {
  RunLogin(state, c, true);
}
void Plain(benchmark::State& state, Case c) {
  RunLogin(state, c, false);
}

// The 10 MB case runs first so that the peak memory counter reflects the library's call.
BENCHMARK_CAPTURE(Library, gzip_10MB, Case{10 << 20, true, false})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Plain, gzip_10MB, Case{10 << 20, true, false})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Library, http_2KB, Case{2048, false, false})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Plain, http_2KB, Case{2048, false, false})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Library, https_2KB, Case{2048, false, true})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Plain, https_2KB, Case{2048, false, true})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

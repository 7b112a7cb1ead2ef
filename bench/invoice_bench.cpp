// "OutboxInvoice_GetFiltered" answering 10,000 invoices (about 10 MB), and 3, through the exported
// VornexaApiCall, side by side with a plain libcurl program that posts the same request and
// parses and rewrites the answer with RapidJSON, both against the same in-process server.
//
// Counters: answer_bytes, and peak_bytes / peak_x_answer, the growth of the resident set over one
// call (freed heap handed back first, then the high-water mark reset), so every allocation of the
// call counts, not only those made through operator new.
#include "vornexa/vornexa_api.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <netinet/in.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kPath = "/api/IntegrationGidenFatura/GetOutboxInvoiceFilter";
constexpr const char* kParams = R"({"pageCount":1,"pageSize":10000})";
// The large listing, and a small one beside it.
constexpr int kItems = 10000;
constexpr int kSmallItems = 3;

// One invoice summary of about a kilobyte, every member of the list item filled.
void AppendItem(std::string& out, int i) {
  char head[640];
  std::snprintf(
      head, sizeof head,
      R"({"docNo":"VNX2024%09d","ettn":"%08x-1c2d-4e5f-8a9b-%012d","accountName":"Müşteri )"
      R"(Ticaret A.Ş. %d","identifier":"%010d","docStatus":"Approved",)"
      R"("docDate":"2024-03-%02dT10:20:30.000Z","createDate":"2024-03-%02dT10:21:00.125Z",)"
      R"("taxTotal":%d.5,"tax20":%d.5,"tax18":0,"tax10":0,"tax9":0,"tax8":0,"tax1":0,)"
      R"("payableAmount":%d.25,"taxExclusiveAmount":%d.75,"currencyRate":1,)"
      R"("profile":"TICARIFATURA","invoiceType":"SATIS","currencyCode":"TRY","ublXml":")",
      i, static_cast<unsigned>(i) * 2654435761u, i, i, 1000000000 + i, i % 28 + 1, i % 28 + 1,
      i % 500, i % 500, i % 3000, i % 2500);
  out += head;
  out += R"(<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice xmlns=\"urn:oasis:names:)"
         R"(specification:ubl:schema:xsd:Invoice-2\"><cbc:ID>VNX)";
  out += std::to_string(i);
  out += R"(</cbc:ID><cbc:Note>Ödeme 30 gün içinde yapılacaktır; teslimat adresi sipariş )"
         R"(formundadır.</cbc:Note><cac:InvoiceLine><cbc:InvoicedQuantity unitCode=\"C62\">3)"
         R"(</cbc:InvoicedQuantity><cbc:LineExtensionAmount currencyID=\"TRY\">902.75)"
         R"(</cbc:LineExtensionAmount><cac:Item><cbc:Name>Çelik vida M8 kutu (100 adet))"
         R"(</cbc:Name></cac:Item></cac:InvoiceLine></Invoice>)";
  out += R"(","isRead":false,"refNo":"REF-)";
  out += std::to_string(i);
  out += "\"}";
}

std::string MakeAnswer(int items) {
  std::string out = R"({"status":true,"message":"Listed","exceptionMessage":"","data":[)";
  out.reserve(static_cast<std::size_t>(items) * 1100 + 100);
  for (int i = 0; i < items; ++i) {
    if (i)
      out += ',';
    AppendItem(out, i);
  }
  return out + R"(],"totalCount":)" + std::to_string(items) + "}";
}

// A minimal HTTP/1.1 server on 127.0.0.1: one exchange per connection, every request answered
// with the same JSON straight from memory, so the server adds as little as possible to either
// side of the comparison.
class BenchServer {
public:
  explicit BenchServer(int items) : answer_(MakeAnswer(items)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    head_ = "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\n"
            "Connection: close\r\nContent-Length: " +
            std::to_string(answer_.size()) + "\r\n\r\n";
    thread_ = std::thread([this] { Serve(); });
  }
  ~BenchServer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  const std::string& Answer() const { return answer_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
  void Serve() {
    for (int client; (client = accept(listener_, nullptr, nullptr)) >= 0; close(client)) {
      if (ReadRequest(client))
        WriteAll(client, head_) && WriteAll(client, answer_);
    }
  }
  // Reads the head and as many body bytes as Content-Length announces.
  static bool ReadRequest(int client) {
    std::string request;
    char buffer[4096];
    for (;;) {
      const std::size_t end = request.find("\r\n\r\n");
      if (end != std::string::npos) {
        const std::size_t at = request.find("Content-Length:");
        const std::size_t body =
            at == std::string::npos ? 0 : std::strtoul(request.c_str() + at + 15, nullptr, 10);
        if (request.size() >= end + 4 + body)
          return true;
      }
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0)
        return false;
      request.append(buffer, static_cast<std::size_t>(got));
    }
  }
  static bool WriteAll(int client, std::string_view data) {
    while (!data.empty()) {
      const ssize_t sent = send(client, data.data(), data.size(), MSG_NOSIGNAL);
      if (sent <= 0)
        return false;
      data.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
  }

  std::string answer_;
  int listener_ = -1;
  int port_ = 0;
  std::string head_;
  std::thread thread_;
};

// One server per listing size, each answering every request with its listing.
BenchServer& Server(int items) {
  static BenchServer large(kItems);
  static BenchServer small(kSmallItems);
  return items == kSmallItems ? small : large;
}

long StatusKilobytes(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field))
      return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return -1;
}

// Growth of the resident set over one run of call.
template <class Call> double PeakGrowthBytes(Call&& call) {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5"; // resets the high-water mark to the current set
  const long before = StatusKilobytes("VmRSS:");
  call();
  const long peak = StatusKilobytes("VmHWM:");
  return before < 0 || peak < 0 ? -1.0 : static_cast<double>(peak - before) * 1024.0;
}

template <class Call> void Measure(benchmark::State& state, Call&& call) {
  for (auto _ : state)
    call();
  const double peak = PeakGrowthBytes(call);
  const double size = static_cast<double>(Server(static_cast<int>(state.range(0))).Answer().size());
  state.counters["answer_bytes"] = size;
  state.counters["peak_bytes"] = peak;
  state.counters["peak_x_answer"] = peak / size;
  state.SetBytesProcessed(
      static_cast<std::int64_t>(static_cast<double>(state.iterations()) * size));
}

std::u16string Utf16(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

// Whether the host's text starts with the prefix, read only as far as the prefix goes: a host
// checking the status needs no scan of a 10-million-unit reply for its end.
bool StartsWith(const VornexaChar* text, std::u16string_view prefix) {
  if (text == nullptr)
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (text[i] != prefix[i])
      return false; // also stops at the text's terminating NUL
  }
  return true;
}

void LibraryCall(benchmark::State& state) {
  setenv("VORNEXA_TEST_URL", Server(static_cast<int>(state.range(0))).BaseUrl().c_str(), 1);
  const std::u16string method = Utf16("OutboxInvoice_GetFiltered");
  const std::u16string token = Utf16("bench-token");
  const std::u16string params = Utf16(kParams);
  Measure(state, [&] {
    VornexaChar* reply = VornexaApiCall(method.c_str(), token.c_str(), params.c_str(), 1);
    if (!StartsWith(reply, u"{\"status\":\"success\""))
      throw std::runtime_error("the library call did not succeed");
    benchmark::DoNotOptimize(reply);
    VornexaFreeMemory(reply);
  });
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// The same exchange written directly: POST, read, parse, and write the envelope back as text.
std::string PlainCall(const std::string& url) {
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  for (const char* header : {"Authorization: Bearer bench-token", "Header: Bearer bench-token",
                             "Content-Type: application/json", "Accept: application/json"})
    headers = curl_slist_append(headers, header);
  std::string body;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, kParams);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  const CURLcode rc = curl_easy_perform(curl);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK)
    throw std::runtime_error(curl_easy_strerror(rc));

  rapidjson::Document answer;
  answer.Parse(body.data(), body.size());
  if (answer.HasParseError() || !answer.IsObject())
    throw std::runtime_error("the plain call got no answer object");
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  writer.StartObject();
  writer.Key("status");
  writer.String("success");
  writer.Key("method");
  writer.String("GetOutboxInvoiceFilter");
  writer.Key("response");
  answer.Accept(writer);
  writer.Key("message");
  writer.String(answer["message"].GetString());
  writer.EndObject();
  return {out.GetString(), out.GetSize()};
}

void PlainLibcurlRapidJson(benchmark::State& state) {
  const std::string url = Server(static_cast<int>(state.range(0))).BaseUrl() + (kPath + 1);
  Measure(state, [&] { benchmark::DoNotOptimize(PlainCall(url)); });
}

// The argument is the number of invoices listed.
BENCHMARK(LibraryCall)->Arg(kItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainLibcurlRapidJson)->Arg(kItems)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LibraryCall)->Arg(kSmallItems)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(PlainLibcurlRapidJson)->Arg(kSmallItems)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();

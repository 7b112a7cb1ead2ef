// Redirect Location resolution and the redirect policy. The first byte picks the first URL and
// the redirect status; the rest, split at line feeds, is the Location of each answer. Before
// each exchange the URL is parsed as the transport parses it (libcurl's URL parser with the
// transport's flags): the policy must see the same origin as the one the transport would
// connect to, no "Authorization" or "Cookie" follows a redirect, and "Header" never reaches
// another origin. The policy may see another origin where libcurl sees the same one only where
// other transports could read the URL otherwise: an IPv6 zone spelled differently, or an
// authority holding a backslash or more than one "@".
#include "fuzz_check.h"
#include "runtime/rest/rest_request.h"
#include "runtime/rest/uri.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <curl/curl.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace vx;

namespace {

constexpr const char* kFirstUrls[] = {"https://api.example.test/api/Integration/Login",
                                      "http://127.0.0.1:8080/a/b/c?d=e#f", "https://[::1]:8443/p/q",
                                      "HTTPS://Api.Example.Test:443/x"};
constexpr int kStatuses[] = {301, 302, 303, 307, 308, 300, 200, 304};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The origin libcurl would connect to, or nullopt when it refuses the URL.
std::optional<uri::Origin> TransportOrigin(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
  if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(),
                   CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
    return std::nullopt;
  uri::Origin origin;
  const std::pair<CURLUPart, std::string*> parts[] = {{CURLUPART_SCHEME, &origin.scheme},
                                                      {CURLUPART_HOST, &origin.host},
                                                      {CURLUPART_PORT, &origin.port}};
  for (const auto& [part, out] : parts) {
    char* value = nullptr;
    if (curl_url_get(handle.get(), part, &value, CURLU_DEFAULT_PORT) != CURLUE_OK)
      return std::nullopt;
    *out = Lower(value);
    curl_free(value);
  }
  // An IPv6 address is the one the transport connects to: its bytes, and the zone as libcurl
  // reads it (case kept, a "%25" before it dropped, "%25" alone the zone "25").
  if (origin.host.starts_with("[")) {
    unsigned char address[16];
    const std::string inside = origin.host.substr(1, origin.host.size() - 2);
    if (inet_pton(AF_INET6, inside.c_str(), address) != 1)
      return std::nullopt;
    origin.host = std::string(reinterpret_cast<const char*>(address), sizeof address);
    char* zone = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_ZONEID, &zone, 0) == CURLUE_OK) {
      if (*zone != '\0')
        origin.host += "%" + std::string(zone);
      curl_free(zone);
    }
  }
  return origin;
}

// Whether the policy's two origins differ only where transports other than libcurl could read
// the URLs differently: an IPv6 zone spelled otherwise, or an authority that the policy keeps
// whole.
bool DiffersOnlyInSpelling(const uri::Origin& a, const uri::Origin& b) {
  const auto withoutZone = [](std::string host) {
    const auto percent = host.find('%');
    if (host.starts_with("[") && percent != std::string::npos)
      host.erase(percent, host.size() - 1 - percent);
    return host;
  };
  const auto keptWhole = [](const uri::Origin& origin) {
    return origin.host.find_first_of("\\@") != std::string::npos;
  };
  return keptWhole(a) || keptWhole(b) ||
         (a.scheme == b.scheme && a.port == b.port && withoutZone(a.host) == withoutZone(b.host));
}

class CannedResponse : public IRestResponse {
public:
  CannedResponse(int status, std::string location)
      : status_(status), location_(std::move(location)) {}
  int StatusCode() override { return status_; }
  std::string ContentAsString() override { return {}; }
  const Bytes& ContentAsBytes() override { return body_; }
  std::string GetHeader(std::string_view name) override {
    return Lower(std::string(name)) == "location" ? location_ : "";
  }

private:
  int status_;
  std::string location_;
  Bytes body_;
};

class RedirectingRequest : public TRestRequest {
public:
  RedirectingRequest(std::vector<std::string> locations, int status)
      : locations_(std::move(locations)), status_(status) {}

protected:
  std::shared_ptr<IRestResponse> InternalExecute() override {
    const std::string url = BuildUrl();
    const std::optional<uri::Origin> transport = TransportOrigin(url);
    if (exchanges_++ == 0) {
      first_ = transport;
      firstPolicy_ = uri::OriginOf(url);
    } else {
      fuzz::Check(!Headers().Find("Authorization") && !Headers().Find("Cookie"),
                  "credentials are dropped on a redirect", url);
      if (transport && first_) {
        const uri::Origin policy = uri::OriginOf(url);
        const bool policySame = policy == firstPolicy_;
        const bool transportSame = *transport == *first_;
        fuzz::Check(!policySame || transportSame,
                    "the policy sees no origin as the same that the transport does not", url);
        fuzz::Check(policySame || !transportSame || DiffersOnlyInSpelling(policy, firstPolicy_),
                    "the policy sees the origin the transport connects to", url);
        if (!transportSame)
          fuzz::Check(!Headers().Find("Header"), "\"Header\" stays with its origin", url);
      }
    }
    const std::size_t next = exchanges_ - 1;
    if (next >= locations_.size())
      return std::make_shared<CannedResponse>(200, "");
    return std::make_shared<CannedResponse>(status_, locations_[next]);
  }

private:
  std::vector<std::string> locations_;
  int status_;
  int exchanges_ = 0;
  std::optional<uri::Origin> first_;
  uri::Origin firstPolicy_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < 1)
    return 0;
  std::vector<std::string> locations;
  std::string_view rest = fuzz::AsText(data + 1, size - 1);
  while (!rest.empty() && locations.size() < 8) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    locations.emplace_back(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  // Resolution alone, against every first URL.
  for (const char* base : kFirstUrls) {
    for (const std::string& location : locations)
      uri::OriginOf(uri::Resolve(base, location));
  }
  RedirectingRequest request(locations, kStatuses[(data[0] >> 2) % std::size(kStatuses)]);
  request.SetUrl(kFirstUrls[data[0] % std::size(kFirstUrls)]);
  request.SetMethod((data[0] & 0x80) ? "POST" : "GET");
  request.AddHeader("Authorization", "Bearer secret");
  request.AddHeader("Cookie", "session=secret");
  request.AddHeader("Header", "{\"credential\":\"secret\"}");
  request.AddBody("{}");
  request.Execute();
  return 0;
}

// The service base: request URLs under the base URL, the token header, and the status check
// with its exception message.
#include "runtime/errors.h"
#include "runtime/rest/rest_request.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Gives a fixed status and body. The body "<unknown charset>" makes ContentAsString throw
// EConvertError, standing for a body that cannot be decoded.
class FakeResponse : public IRestResponse {
public:
  FakeResponse(int status, std::string body) : status_(status), body_(std::move(body)) {}
  int StatusCode() override { return status_; }
  std::string ContentAsString() override {
    if (body_ == "<unknown charset>")
      throw EConvertError("Unknown charset \"x\"");
    return body_;
  }
  const Bytes& ContentAsBytes() override { return bytes_; }
  std::string GetHeader(std::string_view) override { return {}; }

private:
  int status_;
  std::string body_;
  Bytes bytes_;
};

// The token defaults to empty, which CreateRequest turns into no Authorization header.
std::shared_ptr<TCustomRestService> MakeService(std::string_view baseUrl,
                                                std::string_view token = "") {
  auto config = std::make_shared<TCustomRestConfig>();
  config->SetBaseUrl(baseUrl);
  config->SetAccessToken(token);
  return std::make_shared<TCustomRestService>(config);
}

TEST(ServiceRequest, UrlIsTheBaseWithoutOneSlashAndThePath) {
  const struct {
    const char* base;
    const char* path;
    const char* url;
  } cases[] = {
      {"https://h.test/", "/api/IntegrationGidenFatura/Create",
       "https://h.test/api/IntegrationGidenFatura/Create"},
      {"https://h.test", "/api/X", "https://h.test/api/X"},
      {"https://h.test/", "api/X", "https://h.test/api/X"},
      {"https://h.test/", "", "https://h.test"},
      {"https://h.test//", "/a", "https://h.test//a"},
      {"https://h.test/base/", "/a", "https://h.test/base/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.base) + " + " + c.path);
    const auto request =
        std::dynamic_pointer_cast<TRestRequest>(MakeService(c.base)->CreateRequest(c.path, "POST"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Url(), c.url);
    EXPECT_EQ(request->Method(), "POST");
  }
}

// The empty base is refused at CreateRequest with EArgumentException and this exact message.
TEST(ServiceRequest, EmptyBaseUrlIsRefused) {
  try {
    MakeService("")->CreateRequest("/api/X", "POST");
    FAIL() << "no error";
  } catch (const EArgumentException& e) {
    EXPECT_STREQ(e.what(), "Invalid BaseUrl");
  }
}

// An empty token adds no header, and "abc" gives "Bearer abc".
TEST(ServiceRequest, TokenBecomesTheAuthorizationHeader) {
  for (const std::string token : {"", "abc"}) {
    SCOPED_TRACE(token);
    const auto request = std::dynamic_pointer_cast<TRestRequest>(
        MakeService("https://h.test/", token)->CreateRequest("/a", "POST"));
    const std::string* authorization = request->Headers().Find("Authorization");
    if (token.empty()) {
      EXPECT_EQ(authorization, nullptr);
    } else {
      ASSERT_NE(authorization, nullptr);
      EXPECT_EQ(*authorization, "Bearer abc");
    }
  }
}

// Repeated calls return the same converter object.
TEST(ServiceRequest, ConverterIsMadeOnce) {
  const auto service = MakeService("https://h.test/");
  EXPECT_EQ(&service->GetConverter(), &service->GetConverter());
}

// Statuses 200 to 299 pass. Anything below or above, including 0, raises EOpenApiClientException.
TEST(StatusCheck, OnlyTwoHundredsPass) {
  const auto service = MakeService("https://h.test/");
  for (const int status : {200, 204, 299}) {
    SCOPED_TRACE(status);
    EXPECT_NO_THROW(service->CheckResponse(std::make_shared<FakeResponse>(status, "x")));
  }
  for (const int status : {0, 199, 300, 304, 401, 500}) {
    SCOPED_TRACE(status);
    EXPECT_THROW(service->CheckResponse(std::make_shared<FakeResponse>(status, "")),
                 EOpenApiClientException);
  }
}

// Returns the refusal's message after checking that the exception holds the response with its
// status. When nothing is raised, it records a failure and returns "".
std::string RefusalMessage(int status, std::string body) {
  try {
    MakeService("https://h.test/")
        ->CheckResponse(std::make_shared<FakeResponse>(status, std::move(body)));
  } catch (const EOpenApiClientException& e) {
    EXPECT_EQ(e.Response()->StatusCode(), status);
    return e.what();
  }
  ADD_FAILURE() << "no error";
  return {};
}

// The message is "Request failed\r\nstatus: N". A non-empty body adds "\r\nResponse: " and the
// body cut to at most 512 UTF-16 code units, counted by characters rather than bytes: 600 two-byte
// "ş" keep 512.
TEST(StatusCheck, MessageCarriesStatusAndAtMost512CodeUnitsOfTheBody) {
  const auto repeat = [](std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
      out += piece;
    return out;
  };
  const std::string a511(511, 'a');
  const struct {
    std::string body;
    std::string tail;
  } cases[] = {
      {"", ""},
      {"Yetkisiz", "\r\nResponse: Yetkisiz"},
      {std::string(600, 'a'), "\r\nResponse: " + std::string(512, 'a')},
      {repeat("ş", 600), "\r\nResponse: " + repeat("ş", 512)},
      // U+1F600 takes code units 512 and 513: it is left out whole.
      {a511 + "\xF0\x9F\x98\x80" + "b", "\r\nResponse: " + a511},
      {a511 + "c\xF0\x9F\x98\x80", "\r\nResponse: " + a511 + "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body.size());
    EXPECT_EQ(RefusalMessage(401, c.body), "Request failed\r\nstatus: 401" + c.tail);
  }
}

// When the body cannot be read, its EConvertError escapes in place of EOpenApiClientException.
TEST(StatusCheck, UnreadableBodyErrorReplacesTheRefusal) {
  EXPECT_THROW(MakeService("https://h.test/")
                   ->CheckResponse(std::make_shared<FakeResponse>(500, "<unknown charset>")),
               EConvertError);
}

} // namespace
} // namespace vx

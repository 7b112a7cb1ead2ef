#pragma once
// The REST runtime: a small JSON-over-HTTP client layer. Requests, responses, configurations,
// clients and services are reference-counted interface objects (std::shared_ptr) that live for
// one export call.
#include "runtime/json/custom_json_converter.h"
#include "runtime/text/encoding.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

class IRestResponse {
public:
  virtual ~IRestResponse() = default;
  virtual int StatusCode() = 0;
  // The body decoded by the charset of "Content-Type" (UTF-8 when none is given).
  virtual std::string ContentAsString() = 0;
  // The body bytes, inflated when the server compressed them; computed once.
  virtual const TBytes& ContentAsBytes() = 0;
  // The value of a response header (name compared without regard to case); "" when absent.
  virtual std::string GetHeader(std::string_view Name) = 0;
};

// A hook told of each exchange. Nothing in the library installs one.
class IRestLogger {
public:
  virtual ~IRestLogger() = default;
  // Body is nullptr when the request has no body; Tag may be set and is handed to LogResponse.
  virtual void LogRequest(const std::string& Method, const std::string& Url,
                          const std::string* Body, std::string& Tag) = 0;
  virtual void LogResponse(const std::string& Method, const std::string& Url,
                           const std::string& Tag,
                           const std::shared_ptr<IRestResponse>& Response) = 0;
};

class IRestRequest {
public:
  virtual ~IRestRequest() = default;
  virtual void SetUrl(std::string_view Url) = 0;
  virtual void SetMethod(std::string_view HttpMethod) = 0;
  virtual void SetLogger(std::shared_ptr<IRestLogger> ALogger) = 0;
  // The three lists below: names compare without regard to case, setting a present name
  // replaces its value in place, and an empty value removes the entry.
  virtual void AddQueryParam(std::string_view Name, std::string_view Value) = 0;
  virtual void AddUrlParam(std::string_view Name, std::string_view Value) = 0;
  virtual void AddHeader(std::string_view Name, std::string_view Value) = 0;
  // The body text (sent as UTF-8); empty means no body.
  virtual void AddBody(std::string_view Value) = 0;
  // Runs the exchange, following redirects, and returns the last response.
  virtual std::shared_ptr<IRestResponse> Execute() = 0;
};

class IRestRequestFactory {
public:
  virtual ~IRestRequestFactory() = default;
  virtual std::shared_ptr<IRestRequest> CreateRequest() = 0;
};

class IRestConfig {
public:
  virtual ~IRestConfig() = default;
  virtual std::string GetAccessToken() = 0;
  virtual std::string GetBaseUrl() = 0;
  virtual void SetAccessToken(std::string_view Value) = 0;
  virtual void SetBaseUrl(std::string_view Value) = 0;
  virtual std::shared_ptr<IRestRequestFactory> GetRequestFactory() = 0;
  virtual void SetRequestFactory(std::shared_ptr<IRestRequestFactory> Value) = 0;
  virtual std::shared_ptr<IRestLogger> GetLogger() = 0;
  virtual void SetLogger(std::shared_ptr<IRestLogger> Value) = 0;
};

class IRestClient {
public:
  virtual ~IRestClient() = default;
  virtual std::shared_ptr<IRestConfig> GetConfig() = 0;
};

// The process-wide HTTP request factory every new configuration starts with. Made on first
// use and only read afterwards.
const std::shared_ptr<IRestRequestFactory>& DefaultRequestFactory();

class TCustomRestConfig : public IRestConfig {
public:
  TCustomRestConfig(); // empty BaseUrl and AccessToken, DefaultRequestFactory(), no logger

  std::string GetAccessToken() override { return FAccessToken; }
  std::string GetBaseUrl() override { return FBaseUrl; }
  void SetAccessToken(std::string_view Value) override { FAccessToken = Value; }
  void SetBaseUrl(std::string_view Value) override { FBaseUrl = Value; }
  std::shared_ptr<IRestRequestFactory> GetRequestFactory() override { return FRequestFactory; }
  void SetRequestFactory(std::shared_ptr<IRestRequestFactory> Value) override {
    FRequestFactory = std::move(Value);
  }
  std::shared_ptr<IRestLogger> GetLogger() override { return FLogger; }
  void SetLogger(std::shared_ptr<IRestLogger> Value) override { FLogger = std::move(Value); }

private:
  std::string FBaseUrl;
  std::string FAccessToken;
  std::shared_ptr<IRestRequestFactory> FRequestFactory;
  std::shared_ptr<IRestLogger> FLogger;
};

class TCustomRestClient : public IRestClient {
public:
  explicit TCustomRestClient(std::shared_ptr<IRestConfig> Config) : FConfig(std::move(Config)) {}
  std::shared_ptr<IRestConfig> GetConfig() override { return FConfig; }
  const std::shared_ptr<IRestConfig>& Config() const { return FConfig; }

private:
  std::shared_ptr<IRestConfig> FConfig;
};

// Raised for an answer whose status is outside 200..299. The message is "Request failed",
// CR LF, "status: <code>" and, for a non-empty body, CR LF, "Response: " and the body's first
// 512 UTF-16 code units (a surrogate pair is never split).
class EOpenApiClientException : public std::runtime_error {
public:
  EOpenApiClientException(std::string_view Msg, std::shared_ptr<IRestResponse> AResponse);
  const std::shared_ptr<IRestResponse>& Response() const { return FResponse; }

private:
  std::shared_ptr<IRestResponse> FResponse;
};

// The base of every service: the shared configuration, a converter made on first use,
// request creation under the base URL and the status check.
class TCustomRestService {
public:
  explicit TCustomRestService(std::shared_ptr<IRestConfig> Config) : FConfig(std::move(Config)) {}
  virtual ~TCustomRestService() = default;
  TCustomRestService(const TCustomRestService&) = delete;
  TCustomRestService& operator=(const TCustomRestService&) = delete;

  const std::shared_ptr<IRestConfig>& Config() const { return FConfig; }
  TCustomJsonConverter& GetConverter();

  // The configured base URL without one trailing "/"; EArgumentException "Invalid BaseUrl"
  // when it is empty.
  std::string ServiceBaseUrl();
  // A new request for ServiceBaseUrl() + UrlPath, carrying "Authorization: Bearer <token>"
  // when the configuration holds a token.
  std::shared_ptr<IRestRequest> CreateRequest(std::string_view UrlPath,
                                              std::string_view HttpMethod);
  // Throws EOpenApiClientException unless the status is 200..299.
  virtual void CheckResponse(const std::shared_ptr<IRestResponse>& Response);

protected:
  virtual std::unique_ptr<TCustomJsonConverter> CreateConverter();

private:
  std::shared_ptr<IRestConfig> FConfig;
  std::unique_ptr<TCustomJsonConverter> FConverter;
};

} // namespace vx

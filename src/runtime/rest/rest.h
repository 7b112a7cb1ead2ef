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
  // The same text, which the response may hand over instead of copying; call it last, as the
  // content may be gone afterwards.
  virtual std::string TakeContentAsString() { return ContentAsString(); }
  // The body bytes, inflated when the server compressed them; computed once.
  virtual const Bytes& ContentAsBytes() = 0;
  // The value of a response header (name compared without regard to case); "" when absent.
  virtual std::string GetHeader(std::string_view name) = 0;
};

// A hook told of each exchange. Nothing in the library installs one.
class IRestLogger {
public:
  virtual ~IRestLogger() = default;
  // body is nullptr when the request has no body; tag may be set and is handed to LogResponse.
  virtual void LogRequest(const std::string& method, const std::string& url,
                          const std::string* body, std::string& tag) = 0;
  virtual void LogResponse(const std::string& method, const std::string& url,
                           const std::string& tag,
                           const std::shared_ptr<IRestResponse>& response) = 0;
};

class IRestRequest {
public:
  virtual ~IRestRequest() = default;
  virtual void SetUrl(std::string_view url) = 0;
  virtual void SetMethod(std::string_view httpMethod) = 0;
  virtual void SetLogger(std::shared_ptr<IRestLogger> logger) = 0;
  // The three lists below: names compare without regard to case, setting a present name
  // replaces its value in place, and an empty value removes the entry.
  virtual void AddQueryParam(std::string_view name, std::string_view value) = 0;
  virtual void AddUrlParam(std::string_view name, std::string_view value) = 0;
  virtual void AddHeader(std::string_view name, std::string_view value) = 0;
  // The body text (sent as UTF-8); empty means no body.
  virtual void AddBody(std::string_view value) = 0;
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
  virtual void SetAccessToken(std::string_view value) = 0;
  virtual void SetBaseUrl(std::string_view value) = 0;
  virtual std::shared_ptr<IRestRequestFactory> GetRequestFactory() = 0;
  virtual void SetRequestFactory(std::shared_ptr<IRestRequestFactory> value) = 0;
  virtual std::shared_ptr<IRestLogger> GetLogger() = 0;
  virtual void SetLogger(std::shared_ptr<IRestLogger> value) = 0;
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

  std::string GetAccessToken() override { return accessToken_; }
  std::string GetBaseUrl() override { return baseUrl_; }
  void SetAccessToken(std::string_view value) override { accessToken_ = value; }
  void SetBaseUrl(std::string_view value) override { baseUrl_ = value; }
  std::shared_ptr<IRestRequestFactory> GetRequestFactory() override { return requestFactory_; }
  void SetRequestFactory(std::shared_ptr<IRestRequestFactory> value) override {
    requestFactory_ = std::move(value);
  }
  std::shared_ptr<IRestLogger> GetLogger() override { return logger_; }
  void SetLogger(std::shared_ptr<IRestLogger> value) override { logger_ = std::move(value); }

private:
  std::string baseUrl_;
  std::string accessToken_;
  std::shared_ptr<IRestRequestFactory> requestFactory_;
  std::shared_ptr<IRestLogger> logger_;
};

class TCustomRestClient : public IRestClient {
public:
  explicit TCustomRestClient(std::shared_ptr<IRestConfig> config) : config_(std::move(config)) {}
  std::shared_ptr<IRestConfig> GetConfig() override { return config_; }
  const std::shared_ptr<IRestConfig>& Config() const { return config_; }

private:
  std::shared_ptr<IRestConfig> config_;
};

// Raised for an answer whose status is outside 200..299. The message is "Request failed",
// CR LF, "status: <code>" and, for a non-empty body, CR LF, "Response: " and the body's first
// 512 UTF-16 code units (a surrogate pair is never split).
class EOpenApiClientException : public std::runtime_error {
public:
  EOpenApiClientException(std::string_view msg, std::shared_ptr<IRestResponse> response);
  const std::shared_ptr<IRestResponse>& Response() const { return response_; }

private:
  std::shared_ptr<IRestResponse> response_;
};

// The base of every service: the shared configuration, a converter made on first use,
// request creation under the base URL and the status check.
class TCustomRestService {
public:
  explicit TCustomRestService(std::shared_ptr<IRestConfig> config) : config_(std::move(config)) {}
  virtual ~TCustomRestService() = default;
  TCustomRestService(const TCustomRestService&) = delete;
  TCustomRestService& operator=(const TCustomRestService&) = delete;

  const std::shared_ptr<IRestConfig>& Config() const { return config_; }
  TCustomJsonConverter& GetConverter();

  // The configured base URL without one trailing "/"; EArgumentException "Invalid BaseUrl"
  // when it is empty.
  std::string ServiceBaseUrl();
  // A new request for ServiceBaseUrl() + urlPath, carrying "Authorization: Bearer <token>"
  // when the configuration holds a token.
  std::shared_ptr<IRestRequest> CreateRequest(std::string_view urlPath,
                                              std::string_view httpMethod);
  // Throws EOpenApiClientException unless the status is 200..299.
  virtual void CheckResponse(const std::shared_ptr<IRestResponse>& response);

protected:
  virtual std::unique_ptr<TCustomJsonConverter> CreateConverter();

private:
  std::shared_ptr<IRestConfig> config_;
  std::unique_ptr<TCustomJsonConverter> converter_;
};

} // namespace vx

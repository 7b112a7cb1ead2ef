/*
 * Builds service requests from a shared configuration and turns failed answers into exceptions.
 * ServiceBaseUrl checks and trims the configured base URL. CreateRequest takes a new request from
 * the configured factory and fills in its URL, method, bearer token and logger. CheckResponse
 * throws EOpenApiClientException, whose message ExceptionMessage builds from the status and a
 * bounded prefix of the body. GetConverter makes the JSON converter on its first call, through the
 * overridable CreateConverter.
 */
#include "runtime/rest/rest.h"

#include "runtime/errors.h"
#include "runtime/rest/uri.h"

namespace vx {
namespace {

std::string ExceptionMessage(std::string_view msg, IRestResponse& response) {
  std::string message(msg);
  message += "\r\nstatus: " + std::to_string(response.StatusCode());
  // ContentAsString is read rather than TakeContentAsString, so the response the exception keeps
  // can still give its body to a caller.
  if (const std::string content = response.ContentAsString(); !content.empty()) {
    message += "\r\nResponse: ";
    message += text::Utf8PrefixByUtf16Units(content, 512);
  }
  return message;
}

} // namespace

TCustomRestConfig::TCustomRestConfig() : requestFactory_(DefaultRequestFactory()) {}

EOpenApiClientException::EOpenApiClientException(std::string_view msg,
                                                 std::shared_ptr<IRestResponse> response)
    : std::runtime_error(ExceptionMessage(msg, *response)), response_(std::move(response)) {}

TCustomJsonConverter& TCustomRestService::GetConverter() {
  // Made here, not in the constructor, so a derived CreateConverter override is the one
  // dispatched.
  if (!converter_)
    converter_ = CreateConverter();
  return *converter_;
}

std::unique_ptr<TCustomJsonConverter> TCustomRestService::CreateConverter() {
  return std::make_unique<TCustomJsonConverter>();
}

std::string TCustomRestService::ServiceBaseUrl() {
  std::string url = config_->GetBaseUrl();
  // Without a host ("https:///host/") the redirect policy would see no origin while the
  // transport connects somewhere.
  if (url.empty() || uri::OriginOf(url).host.empty())
    throw EArgumentException("Invalid BaseUrl");
  if (url.back() == '/')
    url.pop_back();
  return url;
}

std::shared_ptr<IRestRequest> TCustomRestService::CreateRequest(std::string_view urlPath,
                                                                std::string_view httpMethod) {
  auto request = config_->GetRequestFactory()->CreateRequest();
  std::string url = ServiceBaseUrl();
  if (!urlPath.empty() && urlPath.front() != '/')
    url += '/';
  url += urlPath;
  request->SetUrl(url);
  request->SetMethod(httpMethod);
  if (const std::string token = config_->GetAccessToken(); !token.empty()) {
    request->AddHeader("Authorization", "Bearer " + token);
  }
  if (auto logger = config_->GetLogger())
    request->SetLogger(std::move(logger));
  return request;
}

void TCustomRestService::CheckResponse(const std::shared_ptr<IRestResponse>& response) {
  const int status = response->StatusCode();
  if (status < 200 || status > 299)
    throw EOpenApiClientException("Request failed", response);
}

} // namespace vx

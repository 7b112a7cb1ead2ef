#include "runtime/rest/rest.h"

#include "runtime/errors.h"
#include "runtime/rest/uri.h"

namespace vx {
namespace {

std::string ExceptionMessage(std::string_view msg, IRestResponse& response) {
  std::string message(msg);
  message += "\r\nstatus: " + std::to_string(response.StatusCode());
  if (const std::string content = response.ContentAsString(); !content.empty()) {
    message += "\r\nResponse: ";
    message += text::Utf8PrefixByUtf16Units(content, 512);
  }
  return message;
}

} // namespace

TCustomRestConfig::TCustomRestConfig() : FRequestFactory(DefaultRequestFactory()) {}

EOpenApiClientException::EOpenApiClientException(std::string_view Msg,
                                                 std::shared_ptr<IRestResponse> AResponse)
    : std::runtime_error(ExceptionMessage(Msg, *AResponse)), FResponse(std::move(AResponse)) {}

TCustomJsonConverter& TCustomRestService::GetConverter() {
  if (!FConverter)
    FConverter = CreateConverter();
  return *FConverter;
}

std::unique_ptr<TCustomJsonConverter> TCustomRestService::CreateConverter() {
  return std::make_unique<TCustomJsonConverter>();
}

std::string TCustomRestService::ServiceBaseUrl() {
  std::string url = FConfig->GetBaseUrl();
  // Without a host ("https:///host/") the redirect policy would see no origin while the
  // transport connects somewhere.
  if (url.empty() || uri::OriginOf(url).host.empty())
    throw EArgumentException("Invalid BaseUrl");
  if (url.back() == '/')
    url.pop_back();
  return url;
}

std::shared_ptr<IRestRequest> TCustomRestService::CreateRequest(std::string_view UrlPath,
                                                                std::string_view HttpMethod) {
  auto request = FConfig->GetRequestFactory()->CreateRequest();
  std::string url = ServiceBaseUrl();
  if (!UrlPath.empty() && UrlPath.front() != '/')
    url += '/';
  url += UrlPath;
  request->SetUrl(url);
  request->SetMethod(HttpMethod);
  if (const std::string token = FConfig->GetAccessToken(); !token.empty()) {
    request->AddHeader("Authorization", "Bearer " + token);
  }
  if (auto logger = FConfig->GetLogger())
    request->SetLogger(std::move(logger));
  return request;
}

void TCustomRestService::CheckResponse(const std::shared_ptr<IRestResponse>& Response) {
  const int status = Response->StatusCode();
  if (status < 200 || status > 299)
    throw EOpenApiClientException("Request failed", Response);
}

} // namespace vx

#include "client/login.h"

#include "client/api_client.h"

namespace vx {
namespace {

// The access token of an answer, when it has a non-empty one.
template <class Response>
std::optional<std::string> AccessTokenOf(const std::unique_ptr<Response>& answer) {
  // Turns login and token refresh into an optional access token. The request record is filled and
  // sent through the client's service. AccessTokenOf keeps only a non-empty access token from the
  // answer's JwtToken. Any exception becomes nullopt. The base-URL overloads build a
  // TVornexaApiClient on each call and hand it to the client overloads.
  if (!answer || answer->JwtToken() == nullptr)
    return std::nullopt;
  std::string token = answer->JwtToken()->AccessToken();
  if (token.empty())
    return std::nullopt;
  return token;
}

} // namespace

std::optional<std::string> LoginAccessToken(IVornexaApiClient& client, std::string_view userName,
                                            std::string_view password) {
  try {
    TIntegrationLoginCommandRequest request;
    request.SetUserName(std::string(userName));
    request.SetPassword(std::string(password));
    return AccessTokenOf(client.Login()->Login(&request));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> RefreshAccessToken(IVornexaApiClient& client,
                                              std::string_view refreshToken) {
  try {
    TIntegrationRefreshTokenCommandRequest request;
    request.SetRefreshToken(std::string(refreshToken));
    return AccessTokenOf(client.RefreshToken()->RefreshToken(&request));
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> LoginAccessToken(std::string_view baseUrl, std::string_view userName,
                                            std::string_view password) {
  try {
    // A new client is built for each call, so nothing is kept between logins. An exception while
    // building it also becomes nullopt.
    const auto client = std::make_shared<TVornexaApiClient>(baseUrl);
    return LoginAccessToken(*client, userName, password);
  } catch (...) {
    return std::nullopt;
  }
}

std::optional<std::string> RefreshAccessToken(std::string_view baseUrl,
                                              std::string_view refreshToken) {
  try {
    const auto client = std::make_shared<TVornexaApiClient>(baseUrl);
    return RefreshAccessToken(*client, refreshToken);
  } catch (...) {
    return std::nullopt;
  }
}

} // namespace vx

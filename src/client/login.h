#pragma once
// Login and token refresh as the exports use them: the access token of the answer, or nothing
// for every failure (transport error, refused status, unreadable answer, no token).
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;

std::optional<std::string> LoginAccessToken(std::string_view baseUrl, std::string_view userName,
                                            std::string_view password);
std::optional<std::string> RefreshAccessToken(std::string_view baseUrl,
                                              std::string_view refreshToken);

// The same through a ready client (tests and benchmarks install their own request factory).
std::optional<std::string> LoginAccessToken(IVornexaApiClient& client, std::string_view userName,
                                            std::string_view password);
std::optional<std::string> RefreshAccessToken(IVornexaApiClient& client,
                                              std::string_view refreshToken);

} // namespace vx

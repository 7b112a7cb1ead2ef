/*
 * Implements the login and token-refresh calls by hand, outside the operation tables; each builds
 * a constant untraced operation and runs the shared Post pattern.
 */
#include "client/services.h"

namespace vx {

std::unique_ptr<TIntegrationLoginCommandResponse>
TLoginService::Login(const TIntegrationLoginCommandRequest* body) {
  static constexpr RemoteOperation kLogin{"Login", "/api/IntegrationKullanici/Login", Trace::None};
  // An empty header string is passed, since this method takes no header argument from its caller.
  return Post<TIntegrationLoginCommandResponse>(kLogin, {}, body);
}

std::unique_ptr<TIntegrationRefreshTokenCommandResponse>
TRefreshTokenService::RefreshToken(const TIntegrationRefreshTokenCommandRequest* body) {
  static constexpr RemoteOperation kRefresh{"RefreshToken",
                                            "/api/IntegrationKullanici/RefreshToken", Trace::None};
  return Post<TIntegrationRefreshTokenCommandResponse>(kRefresh, {}, body);
}

} // namespace vx

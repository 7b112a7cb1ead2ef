#include "client/services.h"

namespace vx {

std::unique_ptr<TIntegrationLoginCommandResponse>
TLoginService::Login(const TIntegrationLoginCommandRequest* Body) {
  static constexpr TOperation kLogin{"Login", "/api/IntegrationKullanici/Login", Trace::None};
  return Post<TIntegrationLoginCommandResponse>(kLogin, {}, Body);
}

std::unique_ptr<TIntegrationRefreshTokenCommandResponse>
TRefreshTokenService::RefreshToken(const TIntegrationRefreshTokenCommandRequest* Body) {
  static constexpr TOperation kRefresh{"RefreshToken", "/api/IntegrationKullanici/RefreshToken",
                                       Trace::None};
  return Post<TIntegrationRefreshTokenCommandResponse>(kRefresh, {}, Body);
}

} // namespace vx

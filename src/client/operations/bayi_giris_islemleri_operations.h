#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
// Login and refresh answer with the records of the account login and refresh.
#define VX_BAYI_GIRIS_ISLEMLERI_OPERATIONS(OP)                                                     \
  OP(BayiLogin, "/api/IntegrationBayiKullanici/BayiLogin", TIntegrationBayiLoginCommandRequest,    \
     TIntegrationLoginCommandResponse, Trace::None)                                                \
  OP(BayiRefreshToken, "/api/IntegrationBayiKullanici/BayiRefreshToken",                           \
     TIntegrationBayiRefreshTokenCommandRequest, TIntegrationRefreshTokenCommandResponse,          \
     Trace::None)

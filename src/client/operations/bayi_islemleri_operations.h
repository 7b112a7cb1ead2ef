#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
#define VX_BAYI_ISLEMLERI_OPERATIONS(OP)                                                           \
  OP(PartnerContract, "/api/IntegrationBayi/PartnerContract",                                      \
     TIntegrationGetBayiSozlemeQueryRequest, TIntegrationGetBayiSozlemeQueryResponse, Trace::None)

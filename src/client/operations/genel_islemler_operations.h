#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
#define VX_GENEL_ISLEMLER_OPERATIONS(OP)                                                           \
  OP(GetBankList, "/api/IntegrationGenelIslem/GetBankList", TIntegrationGetBankaListeQueryRequest, \
     TIntegrationGetBankaListeQueryResponse, Trace::None)                                          \
  OP(GetXsltTemplateList, "/api/IntegrationGenelIslem/GetXsltTemplateList",                        \
     TIntegrationGetXsltListeQueryRequest, TIntegrationGetXsltListeQueryResponse, Trace::None)     \
  OP(GetKontorInfo, "/api/IntegrationGenelIslem/GetKontorInfo",                                    \
     TIntegrationGetKontorInfoQueryRequest, TIntegrationGetKontorInfoQueryResponse, Trace::None)   \
  OP(GetPrefixLastDocNo, "/api/IntegrationGenelIslem/GetPrefixLastDocNo",                          \
     TIntegrationGetPrefixLastDocNoQueryRequest, TIntegrationGetPrefixLastDocNoQueryResponse,      \
     Trace::None)

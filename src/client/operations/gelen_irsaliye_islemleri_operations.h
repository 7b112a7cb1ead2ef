#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
#define VX_GELEN_IRSALIYE_ISLEMLERI_OPERATIONS(OP)                                                 \
  OP(GetAllNewDespatchAdviceInbox, "/api/IntegrationGelenIrsaliye/GetAllNewDespatchAdviceInbox",   \
     TIntegrationGetAllGelenIrsaliyeQueryRequest, TIntegrationGetAllGelenIrsaliyeQueryResponse,    \
     Trace::None)                                                                                  \
  OP(GetInboxDespatchAdviceFilter, "/api/IntegrationGelenIrsaliye/GetInboxDespatchAdviceFilter",   \
     TIntegrationGetAllFilterGelenIrsaliyeQueryRequest,                                            \
     TIntegrationGetAllFilterGelenIrsaliyeQueryResponse, Trace::None)                              \
  OP(GetInboxDespatchDetail, "/api/IntegrationGelenIrsaliye/GetInboxDespatchDetail",               \
     TIntegrationGetGelenIrsaliyeDetayQueryRequest,                                                \
     TIntegrationGetGelenIrsaliyeDetayQueryResponse, Trace::None)                                  \
  OP(GetDespatchAdviceStatus, "/api/IntegrationGelenIrsaliye/GetDespatchAdviceStatus",             \
     TIntegrationGelenIrsaliyeDurumSorgulaQueryRequest,                                            \
     TIntegrationGelenIrsaliyeDurumSorgulaQueryResponse, Trace::None)                              \
  OP(PreviewDespatchAdviceInbox, "/api/IntegrationGelenIrsaliye/PreviewDespatchAdviceInbox",       \
     TIntegrationGelenIrsaliyeGoruntuleQueryRequest,                                               \
     TIntegrationGelenIrsaliyeGoruntuleQueryResponse, Trace::None)                                 \
  OP(IsMarkReadDespatchAdvice, "/api/IntegrationGelenIrsaliye/IsMarkReadDespatchAdvice",           \
     TIntegrationUpdateOkunduBilgiGelenIrsaliyeCommandRequest,                                     \
     TIntegrationUpdateOkunduBilgiGelenIrsaliyeCommandResponse, Trace::None)                       \
  OP(GetDespatchAdviceLines, "/api/IntegrationGelenIrsaliye/GetDespatchAdviceLines",               \
     TIntegrationGetByIdGelenIrsaliyeForYanitQueryRequest,                                         \
     TGetByIdGelenIrsaliyeForYanitQueryResponse, Trace::None)                                      \
  OP(SendDespatchAdviceResponse, "/api/IntegrationGelenIrsaliye/SendDespatchAdviceResponse",       \
     TIntegrationCreateGelenIrsaliyeYanitCommandRequest,                                           \
     TIntegrationCreateGelenIrsaliyeYanitCommandResponse, Trace::None)                             \
  OP(DownloadInboxDespatchAdvice, "/api/IntegrationGelenIrsaliye/DownloadInboxDespatchAdvice",     \
     TIntegrationDownloadGelenIrsaliyeQueryRequest,                                                \
     TIntegrationDownloadGelenIrsaliyeQueryResponse, Trace::None)                                  \
  OP(GetUblXmlInboxDespatchAdvice, "/api/IntegrationGelenIrsaliye/GetUblXmlInboxDespatchAdvice",   \
     TIntegrationGelenIrsaliyeGetUblXmlQueryRequest,                                               \
     TIntegrationGelenIrsaliyeGetUblXmlQueryResponse, Trace::None)                                 \
  OP(DownloadInboxDespatchAdviceResponse,                                                          \
     "/api/IntegrationGelenIrsaliye/DownloadInboxDespatchAdviceResponse",                          \
     TIntegrtationGelenIrsaliyeYanitPdfIndirQueryRequest,                                          \
     TIntegrtationGelenIrsaliyeYanitPdfIndirQueryResponse, Trace::None)                            \
  OP(GetALlInboxDespatchAdviceArchive,                                                             \
     "/api/IntegrationGelenIrsaliye/GetALlInboxDespatchAdviceArchive",                             \
     TIntegrationGetAllArsivGelenIrsaliyeQueryRequest,                                             \
     TIntegrationGetAllArsivGelenIrsalıyeQueryResponse, Trace::None)                               \
  OP(GetUblOutboxReceiptAdvice, "/api/IntegrationGelenIrsaliye/GetUblOutboxReceiptAdvice",         \
     TIntegrationGetUblGelenIrsaliyeYanitQueryRequest,                                             \
     TIntegrationGetUblGelenIrsaliyeYanitQueryResponse, Trace::None)                               \
  OP(GetLogs, "/api/IntegrationGelenIrsaliye/GetLogs",                                             \
     TIntegrationGetLogGelenIrsaliyeQueryRequest, TIntegrationGetLogGelenIrsaliyeQueryResponse,    \
     Trace::None)                                                                                  \
  OP(AcceptAll, "/api/IntegrationGelenIrsaliye/AcceptAll",                                         \
     TIntegrationGelenIrsaliyeKabulEtCommandRequest,                                               \
     TIntegrationGelenIrsaliyeKabulEtCommandResponse, Trace::None)                                 \
  OP(RejectAll, "/api/IntegrationGelenIrsaliye/RejectAll",                                         \
     TIntegrationGelenIrsaliyeReddetCommandRequest,                                                \
     TIntegrationGelenIrsaliyeReddetCommandResponse, Trace::None)                                  \
  OP(CreateReceiptAdviceUbl, "/api/IntegrationGelenIrsaliye/CreateReceiptAdviceUbl",               \
     TIntegrationCreateReceiptAdviceUblCommandRequest,                                             \
     TIntegrationCreateReceiptAdviceUblCommandResponse, Trace::None)

#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
#define VX_GIDEN_IRSALIYE_ISLEMLERI_OPERATIONS(OP)                                                 \
  OP(CreateDespatchAdvice, "/api/IntegrationGidenIrsaliye/Create",                                 \
     TIntegrationCreateGidenIrsaliyeCommandRequest, TIntegrationGidenIrsaliyeCommandResponse,      \
     Trace::None)                                                                                  \
  OP(CreateDespatchAdviceUbl, "/api/IntegrationGidenIrsaliye/CreateUbl",                           \
     TIntegrationUblGidenIrsaliyeCommandRequest, TIntegrationUblGidenIrsaliyeCommandResponse,      \
     Trace::None)                                                                                  \
  OP(GetDespatchAdviceStatus, "/api/IntegrationGidenIrsaliye/GetDespatchAdviceStatus",             \
     TIntegrationGidenIrsaliyeDurumSorgulaQueryRequest,                                            \
     TIntegrationGidenIrsaliyeDurumSorgulaQueryResponse, Trace::None)                              \
  OP(DespatchAdviceOutboxPreview, "/api/IntegrationGidenIrsaliye/DespatchAdviceOutboxPreview",     \
     TIntegrationGidenIrsaliyeOnizleWithDtoQueryRequest,                                           \
     TIntegrationGidenIrsaliyeOnizleWithDtoQueryResponse, Trace::None)                             \
  OP(PreviewDespatchAdvice, "/api/IntegrationGidenIrsaliye/PreviewDespatchAdvice",                 \
     TIntegrationGidenIrsaliyeGoruntuleQueryRequest,                                               \
     TIntegrationGidenIrsaliyeGoruntuleQueryResponse, Trace::None)                                 \
  OP(GetUblXmlOutboxDespatch, "/api/IntegrationGidenIrsaliye/GetUblXmlOutboxDespatch",             \
     TIntegrationGidenIrsaliyeGetUblXmlQueryRequest,                                               \
     TIntegrationGidenIrsaliyeGetUblXmlQueryResponse, Trace::None)                                 \
  OP(GetDespatchAdviceOutbox, "/api/IntegrationGidenIrsaliye/GetDespatchAdviceOutbox",             \
     TIntegrationGetGidenIrsaliyeByEttnRefNoQueryRequest,                                          \
     TIntegrationGetAllGidenIrsaliyeQueryResponse, Trace::None)                                    \
  OP(GetOutboxDespatchAdviceFilter, "/api/IntegrationGidenIrsaliye/GetOutboxDespatchAdviceFilter", \
     TIntegrationGetFilterGidenIrsaliyeQueryRequest,                                               \
     TIntegrationGetFilterGidenIrsaliyeQueryResponse, Trace::None)                                 \
  OP(SendMailDespatchAdvice, "/api/IntegrationGidenIrsaliye/SendMailDespatchAdvice",               \
     TIntegrationSendMailGidenIrsaliyeCommandRequest,                                              \
     TIntegrationSendMailGidenIrsaliyeCommandResponse, Trace::None)                                \
  OP(DeleteDespatchAdvice, "/api/IntegrationGidenIrsaliye/DeleteDespatchAdvice",                   \
     TIntegrationDeleteGidenIrsaliyeCommandRequest,                                                \
     TIntegrationDeleteGidenIrsaliyeCommandResponse, Trace::None)                                  \
  OP(GetAllNewOutboxDespatchAdviceResponse,                                                        \
     "/api/IntegrationGidenIrsaliye/GetAllNewOutboxDespatchAdviceResponse",                        \
     TIntegrationGetAllGidenIrsaliyeYanitQueryRequest,                                             \
     TIntegrationGetAllGidenIrsaliyeYanitQueryResponse, Trace::None)                               \
  OP(IsMarkReadDespatchAdviceResponse,                                                             \
     "/api/IntegrationGidenIrsaliye/IsMarkReadDespatchAdviceResponse",                             \
     TIntegrationUpdateOkunduBilgiGidenIrsaliyeYanitCommandRequest,                                \
     TIntegrationUpdateOkunduBilgiGidenIrsaliyeYanitCommandResponse, Trace::None)                  \
  OP(SendDespatch, "/api/IntegrationGidenIrsaliye/SendDespatch",                                   \
     TIntegrationSendGibDraftGidenIrsaliyeCommandRequest,                                          \
     TIntegrationSendGibDraftGidenIrsaliyeCommandResponse, Trace::None)                            \
  OP(DownloadOutboxDespatchAdviceResponse,                                                         \
     "/api/IntegrationGidenIrsaliye/DownloadOutboxDespatchAdviceResponse",                         \
     TIntegrationDownloadOutboxDespatchAdviceRequest,                                              \
     TIntegrationDownloadOutboxDespatchAdviceResponse, Trace::None)                                \
  OP(GetUblInboxReceiptAdvice, "/api/IntegrationGidenIrsaliye/GetUblInboxReceiptAdvice",           \
     TIntegrationGetUblGidenIrsaliyeYanitQueryRequest,                                             \
     TIntegrationGetUblGidenIrsaliyeYanitQueryResponse, Trace::None)                               \
  OP(GetLogs, "/api/IntegrationGidenIrsaliye/GetLogs",                                             \
     TIntegrationGetLogGidenIrsaliyeQueryRequest, TIntegrationGetLogGidenIrsaliyeQueryResponse,    \
     Trace::None)

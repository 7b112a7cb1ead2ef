#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
#define VX_GELEN_FATURA_ISLEMLERI_OPERATIONS(OP)                                                   \
  OP(GetAllNewInboxInvoice, "/api/IntegrationGelenFatura/GetAllNewInboxInvoice",                   \
     TIntegrationGetAllGelenFaturaQueryRequest, TIntegrationGetAllGelenFaturaQueryResponse,        \
     Trace::None)                                                                                  \
  OP(GetAllArchiveInboxInvoice, "/api/IntegrationGelenFatura/GetAllArchiveInboxInvoice",           \
     TIntegrationGetAllArsivGelenFaturaQueryRequest,                                               \
     TIntegrationGetAllArsivGelenFaturaQueryResponse, Trace::None)                                 \
  OP(GetInboxInvoiceFilter, "/api/IntegrationGelenFatura/GetInboxInvoiceFilter",                   \
     TIntegrationGetFilterGelenFaturaQueryRequest, TIntegrationGetFilterGelenFaturaQueryResponse,  \
     Trace::None)                                                                                  \
  OP(GetInboxInvoiceDetail, "/api/IntegrationGelenFatura/GetInboxInvoiceDetail",                   \
     TIntegrationGetGelenFaturaDetayQueryRequest, TIntegrationGetGelenFaturaDetayQueryResponse,    \
     Trace::None)                                                                                  \
  OP(PreviewInboxInvoice, "/api/IntegrationGelenFatura/PreviewInvoice",                            \
     TIntegrationGelenFaturaGoruntuleQueryRequest, TIntegrationGelenFaturaGoruntuleQueryResponse,  \
     Trace::None)                                                                                  \
  OP(IsMarkReadInvoice, "/api/IntegrationGelenFatura/IsMarkReadInvoice",                           \
     TIntegrationUpdateOkunduBilgiGelenFaturaCommandRequest,                                       \
     TIntegrationUpdateOkunduBilgiGelenFaturaCommandResponse, Trace::None)                         \
  OP(SendInvoiceResponse, "/api/IntegrationGelenFatura/SendInvoiceResponse",                       \
     TIntegrationCreateGelenFaturaYanitCommandRequest,                                             \
     TIntegrationCreateGelenFaturaYanitCommandResponse, Trace::None)                               \
  OP(DownloadInboxInvoice, "/api/IntegrationGelenFatura/DownloadInboxInvoice",                     \
     TIntegrationDownloadGelenFaturaQueryRequest, TIntegrationDownloadGelenFaturaQueryResponse,    \
     Trace::None)                                                                                  \
  OP(GetUblXmlInboxInvoice, "/api/IntegrationGelenFatura/GetUblXmlInboxInvoice",                   \
     TIntegrationGelenFaturaGetUblXmlQueryRequest, TIntegrationGelenFaturaGetUblXmlQueryResponse,  \
     Trace::None)                                                                                  \
  OP(GetInboxInvoiceStatus, "/api/IntegrationGelenFatura/GetInboxInvoiceStatus",                   \
     TIntegrationGelenFaturaDurumSorgulaQueryRequest,                                              \
     TIntegrationGelenFaturaDurumSorgulaQueryResponse, Trace::None)                                \
  OP(TransferInvoice, "/api/IntegrationGelenFatura/TransferInvoice",                               \
     TIntegrationGelenFaturaAktarCommandRequest, TIntegrationGelenFaturaAktarCommandResponse,      \
     Trace::None)                                                                                  \
  OP(GetLogs, "/api/IntegrationGelenFatura/GetLogs", TIntegrationGetLogGelenFaturaQueryRequest,    \
     TIntegrationGetLogGelenFaturaQueryResponse, Trace::None)

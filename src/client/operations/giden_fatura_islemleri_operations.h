#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
#define VX_GIDEN_FATURA_ISLEMLERI_OPERATIONS(OP)                                                   \
  OP(CreateInvoice, "/api/IntegrationGidenFatura/Create",                                          \
     TIntegrationCreateGidenFaturaCommandRequest, TIntegrationGidenFaturaCommandResponse,          \
     Trace::None)                                                                                  \
  OP(CreateInvoiceUbl, "/api/IntegrationGidenFatura/CreateUbl",                                    \
     TIntegrationUblGidenFaturaCommandRequest, TIntegrationUblGidenFaturaCommandResponse,          \
     Trace::Logged)                                                                                \
  OP(CreateEFisDocument, "/api/IntegrationGidenFatura/CreateEFisDocument",                         \
     TIntegrationCreateEFisCommandRequest, TIntegrationCreateEFisCommandResponse, Trace::None)     \
  OP(GetOutboxInvoiceStatus, "/api/IntegrationGidenFatura/GetOutboxInvoiceStatus",                 \
     TIntegrationGidenFaturaDurumSorgulaQueryRequest,                                              \
     TIntegrationGidenFaturaDurumSorgulaQueryResponse, Trace::None)                                \
  OP(OutboxInvoicePreview, "/api/IntegrationGidenFatura/OutboxInvoicePreview",                     \
     TIntegrationGidenFaturaOnizleWithDtoQueryRequest,                                             \
     TIntegrationGidenFaturaOnizleWithDtoQueryResponse, Trace::None)                               \
  OP(PreviewInvoice, "/api/IntegrationGidenFatura/PreviewInvoice",                                 \
     TIntegrationGidenFaturaGoruntuleQueryRequest, TIntegrationGidenFaturaGoruntuleQueryResponse,  \
     Trace::None)                                                                                  \
  OP(PreviewInvoiceWithFileType, "/api/IntegrationGidenFatura/PreviewInvoiceWithFileType",         \
     TIntegrationGidenFaturaGoruntule2QueryRequest,                                                \
     TIntegrationGidenFaturaGoruntule2QueryResponse, Trace::None)                                  \
  OP(DownloadOutboxInvoice, "/api/IntegrationGidenFatura/DownloadOutboxInvoice",                   \
     TIntegrationDownloadGidenFaturaQueryRequest, TIntegrationDownloadGidenFaturaQueryResponse,    \
     Trace::None)                                                                                  \
  OP(GetUblXmlOutboxInvoice, "/api/IntegrationGidenFatura/GetUblXmlOutboxInvoice",                 \
     TIntegrationGidenFaturaGetUblXmlQueryRequest, TIntegrationGidenFaturaGetUblXmlQueryResponse,  \
     Trace::None)                                                                                  \
  OP(GetInvoiceOutbox, "/api/IntegrationGidenFatura/GetInvoiceOutbox",                             \
     TIntegrationGetGidenFaturaQueryRequest, TIntegrationGetGidenFaturaQueryResponse, Trace::None) \
  OP(GetOutboxInvoiceFilter, "/api/IntegrationGidenFatura/GetOutboxInvoiceFilter",                 \
     TIntegrationGetFilterGidenFaturaQueryRequest, TIntegrationGetFilterGidenFaturaQueryResponse,  \
     Trace::None)                                                                                  \
  OP(CancelInvoice, "/api/IntegrationGidenFatura/CancelInvoice",                                   \
     TIntegrationUpdateDurumGidenFaturaCommandRequest,                                             \
     TIntegrationUpdateDurumGidenFaturaCommandResponse, Trace::None)                               \
  OP(SendMailInvoice, "/api/IntegrationGidenFatura/SendMailInvoice",                               \
     TIntegrationSendMailGidenFaturaCommandRequest,                                                \
     TIntegrationSendMailGidenFaturaCommandResponse, Trace::None)                                  \
  OP(DeleteInvoice, "/api/IntegrationGidenFatura/DeleteInvoice",                                   \
     TIntegrationDeleteGidenFaturaCommandRequest, TIntegrationDeleteGidenFaturaCommandResponse,    \
     Trace::None)                                                                                  \
  OP(SendInvoice, "/api/IntegrationGidenFatura/SendInvoice",                                       \
     TIntegrationGidenFaturaGibeGonderCommandRequest,                                              \
     TIntegrationGidenFaturaGibeGonderCommandResponse, Trace::None)                                \
  OP(CalculateInvoiceTotal, "/api/IntegrationGidenFatura/CalculateInvoiceTotal",                   \
     TIntegrationGetGidenFaturaDipToplamQueryRequest,                                              \
     TIntegrationGetGidenFaturaDipToplamQueryResponse, Trace::None)                                \
  OP(TransferInvoice, "/api/IntegrationGidenFatura/TransferInvoice",                               \
     TIntegrationGidenFaturaAktarCommandRequest, TIntegrationGidenFaturaAktarCommandResponse,      \
     Trace::None)                                                                                  \
  OP(OutboxInboxToDraftInvoice, "/api/IntegrationGidenFatura/OutboxInboxToDraftInvoice",           \
     TIntegrationCreateTaslakFaturaToGidenFaturaCommandRequest,                                    \
     TIntegrationCreateTaslakFaturaToGidenFaturaCommandResponse, Trace::None)                      \
  OP(GetLogs, "/api/IntegrationGidenFatura/GetLogs", TIntegrationGetLogGidenFaturaQueryRequest,    \
     TIntegrationGetLogGidenFaturaQueryResponse, Trace::None)

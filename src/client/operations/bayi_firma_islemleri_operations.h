#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
// The company creation posts to ".../Create"; the activation update answers with the creation's
// answer record.
#define VX_BAYI_FIRMA_ISLEMLERI_OPERATIONS(OP)                                                     \
  OP(CreateFirma, "/api/IntegrationFirma/Create", TIntegrationCreateFirmaCommandRequest,           \
     TIntegrationCreateFirmaCommandResponse, Trace::None)                                          \
  OP(AddCredits, "/api/IntegrationFirma/AddCredits", TIntegrationCreateFirmaKontorCommandRequest,  \
     TIntegrationCreateFirmaKontorCommandResponse, Trace::None)                                    \
  OP(GetAllCredits, "/api/IntegrationFirma/GetAllCredits",                                         \
     TIntegrationGetFirmaKontorListQueryRequest, TIntegrationGetFirmaKontorListQueryResponse,      \
     Trace::None)                                                                                  \
  OP(GetCreditsByIdentifier, "/api/IntegrationFirma/GetCreditsByIdentifier",                       \
     TIntegrationGetFirmaKontorByVknTcknQueryRequest,                                              \
     TIntegrationGetFirmaKontorByVknTcknQueryResponse, Trace::None)                                \
  OP(GetActivationStatus, "/api/IntegrationFirma/GetActivationStatus",                             \
     TIntegrationGetFirmaAktivasyonStatusQueryRequest,                                             \
     TIntegrationGetFirmaAktivasyonStatusQueryResponse, Trace::None)                               \
  OP(CreateActivation, "/api/IntegrationFirma/CreateActivation",                                   \
     TIntegrationCreateFirmaAktivasyonCommandRequest,                                              \
     TIntegrationCreateFirmaAktivasyonCommandResponse, Trace::None)                                \
  OP(UpdateActivation, "/api/IntegrationFirma/UpdateActivation",                                   \
     TIntegrationUpdateFirmaAktivasyonCommandRequest,                                              \
     TIntegrationCreateFirmaAktivasyonCommandResponse, Trace::None)

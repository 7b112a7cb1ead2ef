#pragma once
// Operations of this service area, one row each:
//   OP(Name, "<path>", <request record>, <response record>, Trace::None | Trace::Logged)
// Every row becomes a virtual method of the service interface and its implementation, a POST
// of the request record to the path (see client/services.h).
#define VX_MUKELLEF_LISTESI_OPERATIONS(OP)                                                         \
  OP(CheckUser, "/api/IntegrationGibKullaniciListe/CheckUser",                                     \
     TIntegrationCheckGibKullaniciListeQueryRequest,                                               \
     TIntegrationCheckGibKullaniciListeQueryResponse, Trace::None)                                 \
  OP(CheckUserDetail, "/api/IntegrationGibKullaniciListe/CheckUserDetail",                         \
     TIntegrationGetByIdentifierGibKullaniciListeQueryRequest,                                     \
     TIntegrationGetByIdentifierGibKullaniciListeQueryResponse, Trace::None)                       \
  OP(GetGibUserListFile, "/api/IntegrationGibKullaniciListe/GetGibUserListFile",                   \
     TIntegrationGetAllGibKullaniciListFileQueryRequest,                                           \
     TIntegrationGetAllGibKullaniciListFileQueryResponse, Trace::None)

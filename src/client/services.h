/*
 * The declarations come from X-macros: VX_SERVICE_AREAS pairs each area with its operation table,
 * and VX_DECLARE_SERVICE expands that table twice. The first pass, through VX_DECLARE_OPERATION,
 * makes the pure virtual methods of I<Area>Service, and the second, through
 * VX_IMPLEMENT_OPERATION, makes the overrides in T<Area>Service. Login and refresh are declared by
 * hand with no header parameter, and their bodies are in services.cpp. Each implementation class
 * inherits TRestService for the HTTP exchange and its interface, so callers can hold the interface
 * alone.
 */
#pragma once
// The service interfaces of the remote API areas and their classes. Each area's operations are
// the rows of its table in client/operations/; every row declares one interface method and one
// implementation that runs the service-operation pattern (TRestService::Post).
#include "client/operations/bayi_firma_islemleri_operations.h"
#include "client/operations/bayi_giris_islemleri_operations.h"
#include "client/operations/bayi_islemleri_operations.h"
#include "client/operations/gelen_fatura_islemleri_operations.h"
#include "client/operations/gelen_irsaliye_islemleri_operations.h"
#include "client/operations/genel_islemler_operations.h"
#include "client/operations/giden_fatura_islemleri_operations.h"
#include "client/operations/giden_irsaliye_islemleri_operations.h"
#include "client/operations/mukellef_listesi_operations.h"
#include "client/rest_service.h"

#include <memory>
#include <string>

namespace vx {

class ILoginService {
public:
  virtual ~ILoginService() = default;
  virtual std::unique_ptr<TIntegrationLoginCommandResponse>
  Login(const TIntegrationLoginCommandRequest* body) = 0;
};

class IRefreshTokenService {
public:
  virtual ~IRefreshTokenService() = default;
  virtual std::unique_ptr<TIntegrationRefreshTokenCommandResponse>
  RefreshToken(const TIntegrationRefreshTokenCommandRequest* body) = 0;
};

// Inherits TRestService's constructors, so it is built like every table-generated service; Login's
// body is in services.cpp.
class TLoginService : public TRestService, public ILoginService {
public:
  using TRestService::TRestService;
  std::unique_ptr<TIntegrationLoginCommandResponse>
  Login(const TIntegrationLoginCommandRequest* body) override;
};

class TRefreshTokenService : public TRestService, public IRefreshTokenService {
public:
  using TRestService::TRestService;
  std::unique_ptr<TIntegrationRefreshTokenCommandResponse>
  RefreshToken(const TIntegrationRefreshTokenCommandRequest* body) override;
};

// The area services: (accessor name, operation table). Order is the client's accessor order.
#define VX_SERVICE_AREAS(AREA)                                                                     \
  AREA(MukellefListesi, VX_MUKELLEF_LISTESI_OPERATIONS)                                            \
  AREA(GidenFaturaIslemleri, VX_GIDEN_FATURA_ISLEMLERI_OPERATIONS)                                 \
  AREA(GelenFaturaIslemleri, VX_GELEN_FATURA_ISLEMLERI_OPERATIONS)                                 \
  AREA(GidenIrsaliyeIslemleri, VX_GIDEN_IRSALIYE_ISLEMLERI_OPERATIONS)                             \
  AREA(GelenIrsaliyeIslemleri, VX_GELEN_IRSALIYE_ISLEMLERI_OPERATIONS)                             \
  AREA(GenelIslemler, VX_GENEL_ISLEMLER_OPERATIONS)                                                \
  AREA(BayiGirisIslemleri, VX_BAYI_GIRIS_ISLEMLERI_OPERATIONS)                                     \
  AREA(BayiIslemleri, VX_BAYI_ISLEMLERI_OPERATIONS)                                                \
  AREA(BayiFirmaIslemleri, VX_BAYI_FIRMA_ISLEMLERI_OPERATIONS)

// Each row becomes a pure virtual method taking the header string and a pointer to the request
// record; Path and Tracing are not used here.
#define VX_DECLARE_OPERATION(Name, Path, Req, Resp, Tracing)                                       \
  virtual std::unique_ptr<Resp> Name(const std::string& Header, const Req* Body) = 0;

// The stringized row name becomes the operation name in log lines, for example the Trace::Logged
// CreateInvoiceUbl row writes "CreateInvoiceUbl - Starting request"; the function-local constant
// is built once per method.
#define VX_IMPLEMENT_OPERATION(Name, Path, Req, Resp, Tracing)                                     \
  std::unique_ptr<Resp> Name(const std::string& Header, const Req* Body) override {                \
    static constexpr RemoteOperation kOperation{#Name, Path, Tracing};                             \
    return Post<Resp>(kOperation, Header, Body);                                                   \
  }

// I<Area>Service with one method per row, and T<Area>Service implementing it.
#define VX_DECLARE_SERVICE(Area, TABLE)                                                            \
  class I##Area##Service {                                                                         \
  public:                                                                                          \
    virtual ~I##Area##Service() = default;                                                         \
    TABLE(VX_DECLARE_OPERATION)                                                                    \
  };                                                                                               \
  class T##Area##Service : public TRestService, public I##Area##Service {                          \
  public:                                                                                          \
    using TRestService::TRestService;                                                              \
    TABLE(VX_IMPLEMENT_OPERATION)                                                                  \
  };

// Expands to nine interface and class pairs in VX_SERVICE_AREAS order; a row name used in several
// areas, such as GetLogs, does not clash because each area has its own class.
VX_SERVICE_AREAS(VX_DECLARE_SERVICE)

} // namespace vx

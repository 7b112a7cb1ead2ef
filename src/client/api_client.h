#pragma once
// The API client: the one object through which the exports and the command handlers reach the
// remote service. It owns the REST configuration that all its services share and hands out a
// new service object per accessor call.
#include "client/services.h"
#include "runtime/rest/rest.h"

#include <memory>
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient {
public:
  virtual ~IVornexaApiClient() = default;
  virtual std::shared_ptr<IRestConfig> GetConfig() = 0;
  virtual std::shared_ptr<ILoginService> Login() = 0;
  virtual std::shared_ptr<IRefreshTokenService> RefreshToken() = 0;
  virtual std::shared_ptr<IMukellefListesiService> MukellefListesi() = 0;
  virtual std::shared_ptr<IGidenFaturaIslemleriService> GidenFaturaIslemleri() = 0;
  virtual std::shared_ptr<IGelenFaturaIslemleriService> GelenFaturaIslemleri() = 0;
  virtual std::shared_ptr<IGidenIrsaliyeIslemleriService> GidenIrsaliyeIslemleri() = 0;
  virtual std::shared_ptr<IGelenIrsaliyeIslemleriService> GelenIrsaliyeIslemleri() = 0;
  virtual std::shared_ptr<IGenelIslemlerService> GenelIslemler() = 0;
  virtual std::shared_ptr<IBayiGirisIslemleriService> BayiGirisIslemleri() = 0;
  virtual std::shared_ptr<IBayiIslemleriService> BayiIslemleri() = 0;
  virtual std::shared_ptr<IBayiFirmaIslemleriService> BayiFirmaIslemleri() = 0;
};

// Carries the base URL into the client's constructor.
class TVornexaApiConfig {
public:
  explicit TVornexaApiConfig(std::string_view serverUrl) : serverUrl_(serverUrl) {}
  const std::string& ServerUrl() const { return serverUrl_; }

private:
  std::string serverUrl_;
};

class TVornexaApiClient : public IVornexaApiClient {
public:
  explicit TVornexaApiClient(std::string_view serverUrl);
  // A new TCustomRestConfig (with DefaultRequestFactory()) for config.ServerUrl().
  explicit TVornexaApiClient(const TVornexaApiConfig& config);
  explicit TVornexaApiClient(std::shared_ptr<IRestClient> restClient);

  const std::shared_ptr<IRestClient>& RestClient() const { return restClient_; }

  std::shared_ptr<IRestConfig> GetConfig() override;
  std::shared_ptr<ILoginService> Login() override;
  std::shared_ptr<IRefreshTokenService> RefreshToken() override;
  std::shared_ptr<IMukellefListesiService> MukellefListesi() override;
  std::shared_ptr<IGidenFaturaIslemleriService> GidenFaturaIslemleri() override;
  std::shared_ptr<IGelenFaturaIslemleriService> GelenFaturaIslemleri() override;
  std::shared_ptr<IGidenIrsaliyeIslemleriService> GidenIrsaliyeIslemleri() override;
  std::shared_ptr<IGelenIrsaliyeIslemleriService> GelenIrsaliyeIslemleri() override;
  std::shared_ptr<IGenelIslemlerService> GenelIslemler() override;
  std::shared_ptr<IBayiGirisIslemleriService> BayiGirisIslemleri() override;
  std::shared_ptr<IBayiIslemleriService> BayiIslemleri() override;
  std::shared_ptr<IBayiFirmaIslemleriService> BayiFirmaIslemleri() override;

private:
  std::shared_ptr<IRestClient> restClient_;
};

} // namespace vx

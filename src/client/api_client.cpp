#include "client/api_client.h"

namespace vx {

TVornexaApiClient::TVornexaApiClient(std::string_view AServerUrl)
    : TVornexaApiClient(TVornexaApiConfig(AServerUrl)) {}

TVornexaApiClient::TVornexaApiClient(const TVornexaApiConfig& Config)
    : TVornexaApiClient(std::make_shared<TCustomRestClient>([&Config] {
        auto config = std::make_shared<TCustomRestConfig>();
        config->SetBaseUrl(Config.ServerUrl());
        return config;
      }())) {}

TVornexaApiClient::TVornexaApiClient(std::shared_ptr<IRestClient> RestClient)
    : FRestClient(std::move(RestClient)) {}

std::shared_ptr<IRestConfig> TVornexaApiClient::GetConfig() {
  return FRestClient->GetConfig();
}

// Each accessor: a new service object over the client's one configuration.
#define VX_DEFINE_ACCESSOR(Area, ...)                                                              \
  std::shared_ptr<I##Area##Service> TVornexaApiClient::Area() {                                    \
    return std::make_shared<T##Area##Service>(GetConfig());                                        \
  }
VX_DEFINE_ACCESSOR(Login)
VX_DEFINE_ACCESSOR(RefreshToken)
VX_SERVICE_AREAS(VX_DEFINE_ACCESSOR)
#undef VX_DEFINE_ACCESSOR

} // namespace vx

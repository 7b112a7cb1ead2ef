/*
 * Builds the API client over one REST client. The URL and config constructors both end in the
 * constructor taking an IRestClient. Each service accessor builds a new service from GetConfig(),
 * so all services share the REST client's configuration.
 */
#include "client/api_client.h"

namespace vx {

TVornexaApiClient::TVornexaApiClient(std::string_view serverUrl)
    : TVornexaApiClient(TVornexaApiConfig(serverUrl)) {}

TVornexaApiClient::TVornexaApiClient(const TVornexaApiConfig& config)
    : TVornexaApiClient(std::make_shared<TCustomRestClient>([&config] {
        auto restConfig = std::make_shared<TCustomRestConfig>();
        restConfig->SetBaseUrl(config.ServerUrl());
        return restConfig;
      }())) {}

TVornexaApiClient::TVornexaApiClient(std::shared_ptr<IRestClient> restClient)
    : restClient_(std::move(restClient)) {}

std::shared_ptr<IRestConfig> TVornexaApiClient::GetConfig() {
  return restClient_->GetConfig();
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

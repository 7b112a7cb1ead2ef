// The API client: one configuration shared by every service it hands out.
#include "client/api_client.h"
#include "runtime/errors.h"
#include "runtime/rest/rest_request.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Requests that record what they would send and answer an empty JSON object.
class RecordingFactory : public IRestRequestFactory {
public:
  struct CannedResponse : IRestResponse {
    Bytes bytes{'{', '}'};
    int StatusCode() override { return 200; }
    std::string ContentAsString() override { return "{}"; }
    const Bytes& ContentAsBytes() override { return bytes; }
    std::string GetHeader(std::string_view) override { return {}; }
  };
  class RecordingRequest : public TRestRequest {
  public:
    explicit RecordingRequest(RecordingFactory& owner) : owner_(owner) {}

  protected:
    std::shared_ptr<IRestResponse> InternalExecute() override {
      owner_.sent.push_back(Headers());
      return std::make_shared<CannedResponse>();
    }

  private:
    RecordingFactory& owner_;
  };

  std::shared_ptr<IRestRequest> CreateRequest() override {
    return std::make_shared<RecordingRequest>(*this);
  }
  std::vector<NameValueList> sent;
};

TEST(ApiClient, ServicesShareTheConfigurationAndItsToken) {
  const auto factory = std::make_shared<RecordingFactory>();
  const auto client = std::make_shared<TVornexaApiClient>("https://h.test/");
  client->GetConfig()->SetRequestFactory(factory);
  const auto login = client->Login();
  const auto refresh = client->RefreshToken();
  EXPECT_NE(client->Login(), login); // a new service per call

  client->GetConfig()->SetAccessToken("late");
  TIntegrationLoginCommandRequest loginBody;
  TIntegrationRefreshTokenCommandRequest refreshBody;
  login->Login(&loginBody);
  refresh->RefreshToken(&refreshBody);

  ASSERT_EQ(factory->sent.size(), 2u);
  for (const auto& headers : factory->sent) {
    ASSERT_NE(headers.Find("Authorization"), nullptr);
    EXPECT_EQ(*headers.Find("Authorization"), "Bearer late");
  }
}

TEST(ApiClient, ThreeConstructorsReachTheSameBaseUrl) {
  const TVornexaApiConfig config("https://h.test/");
  auto restConfig = std::make_shared<TCustomRestConfig>();
  restConfig->SetBaseUrl("https://h.test/");
  const std::shared_ptr<IVornexaApiClient> clients[] = {
      std::make_shared<TVornexaApiClient>("https://h.test/"),
      std::make_shared<TVornexaApiClient>(config),
      std::make_shared<TVornexaApiClient>(std::make_shared<TCustomRestClient>(restConfig)),
  };
  for (const auto& client : clients) {
    EXPECT_EQ(client->GetConfig()->GetBaseUrl(), "https://h.test/");
    EXPECT_EQ(client->GetConfig()->GetAccessToken(), "");
    EXPECT_EQ(client->GetConfig()->GetRequestFactory(), DefaultRequestFactory());
  }
}

TEST(ApiClient, EmptyBaseUrlFailsAtTheFirstRequest) {
  const auto client = std::make_shared<TVornexaApiClient>("");
  TIntegrationLoginCommandRequest body;
  EXPECT_THROW(client->Login()->Login(&body), EArgumentException);
}

TEST(ApiClient, EveryAreaAccessorGivesAService) {
  TVornexaApiClient client("https://h.test/");
  EXPECT_TRUE(client.MukellefListesi());
  EXPECT_TRUE(client.GidenFaturaIslemleri());
  EXPECT_TRUE(client.GelenFaturaIslemleri());
  EXPECT_TRUE(client.GidenIrsaliyeIslemleri());
  EXPECT_TRUE(client.GelenIrsaliyeIslemleri());
  EXPECT_TRUE(client.GenelIslemler());
  EXPECT_TRUE(client.BayiGirisIslemleri());
  EXPECT_TRUE(client.BayiIslemleri());
  EXPECT_TRUE(client.BayiFirmaIslemleri());
}

} // namespace
} // namespace vx

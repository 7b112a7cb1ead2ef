#pragma once
// The REST runtime on the platform HTTP transport: the request factory, the request that runs
// one exchange, and the response that decodes the body.
#include "platform/http_transport.h"
#include "runtime/rest/rest_request.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vx {

// Largest answer body accepted, as received and after inflating: 256 MiB. A larger one fails
// with an error instead of exhausting memory.
inline constexpr std::size_t kMaxResponseBodyBytes = std::size_t{256} << 20;

// Lets an owner adjust the new transport and the request about to be sent (time-outs, a test
// CA file). Nothing in the library assigns one.
using TClientCreatedEvent =
    std::function<void(platform::HttpTransport& client, platform::HttpRequest& request)>;

// Immutable once built: the process-wide default factory is used by every thread at once, so
// its event is fixed by the constructor and only read afterwards.
class THttpRestRequestFactory : public IRestRequestFactory {
public:
  THttpRestRequestFactory() = default;
  explicit THttpRestRequestFactory(TClientCreatedEvent onClientCreated)
      : onClientCreated_(std::move(onClientCreated)) {}
  std::shared_ptr<IRestRequest> CreateRequest() override;
  const TClientCreatedEvent& OnClientCreated() const { return onClientCreated_; }

private:
  const TClientCreatedEvent onClientCreated_;
};

class THttpRestRequest : public TRestRequest {
public:
  explicit THttpRestRequest(TClientCreatedEvent onClientCreated = {})
      : onClientCreated_(std::move(onClientCreated)) {}

protected:
  std::shared_ptr<IRestResponse> InternalExecute() override;

private:
  TClientCreatedEvent onClientCreated_;
};

class THttpRestResponse : public IRestResponse {
public:
  THttpRestResponse(platform::HttpResponse response,
                    std::unique_ptr<platform::HttpTransport> client);

  int StatusCode() override { return response_.status; }
  // Decoded by the "charset" of "Content-Type" (see text::DecodeCharset), as UTF-8 when there is
  // none; always well-formed UTF-8. EConvertError naming an unknown charset. A UTF-8 BOM is kept.
  std::string ContentAsString() override;
  // Inflated once when "Content-Encoding" is exactly "gzip" or "deflate" (any case); any other
  // value, a list of encodings included, leaves the body as received. EConvertError for
  // corrupt compressed data or an inflated body above kMaxResponseBodyBytes.
  const Bytes& ContentAsBytes() override;
  // ContentAsString's text, taken out of the response without a copy where the body is
  // already valid UTF-8. The content is gone afterwards: later calls give empty text.
  std::string TakeContentAsString() override;
  // Several header lines of one name are joined with ", ".
  std::string GetHeader(std::string_view name) override;

private:
  std::unique_ptr<platform::HttpTransport> client_;
  // The body, inflated when it came compressed.
  std::string& Content();
  std::string TextCharset();
  static std::string Decode(std::string_view charset, std::string_view raw);

  platform::HttpResponse response_;
  std::string content_;
  bool contentLoaded_ = false;
  bool contentTaken_ = false;
  Bytes bytes_;
  bool bytesLoaded_ = false;
};

} // namespace vx

#pragma once
// TRestService, the base of every service class, and the service-operation pattern that every
// operation follows: one POST of a request record's JSON, the answer read as a response record.
#include "records/records.h"
#include "runtime/rest/rest.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vx {

// Whether an operation writes its four trace lines to the log file.
enum class Trace { None, Logged };

struct RemoteOperation {
  std::string_view name;
  std::string_view path;
  Trace tracing;
};

class TRestService : public TCustomRestService {
public:
  using TCustomRestService::TCustomRestService;

  // The service's converter, made on first use.
  TJsonConverter& Converter();

  // The service-operation pattern: POST body's JSON to op.path with "Header" (when not empty),
  // "Content-Type" and "Accept" of "application/json"; check the status; read the answer with
  // FromJson (nullptr when it is not a JSON object).
  template <class Resp, class Req>
  std::unique_ptr<Resp> Post(const RemoteOperation& op, const std::string& header,
                             const Req* body) {
    auto request = Prepare(op, header);
    request->AddBody(ToRequestJson(Converter(), body));
    std::string answer = Exchange(op, *request);
    std::unique_ptr<Resp> result = FromJson<Resp>(Converter(), std::move(answer));
    Completed(op);
    return result;
  }

protected:
  std::unique_ptr<TCustomJsonConverter> CreateConverter() override;

private:
  std::shared_ptr<IRestRequest> Prepare(const RemoteOperation& op, const std::string& header);
  std::string Exchange(const RemoteOperation& op, IRestRequest& request);
  void Completed(const RemoteOperation& op);
};

} // namespace vx

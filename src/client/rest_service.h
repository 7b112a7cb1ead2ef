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

struct TOperation {
  std::string_view Name;
  std::string_view Path;
  Trace Tracing;
};

class TRestService : public TCustomRestService {
public:
  using TCustomRestService::TCustomRestService;

  // The service's converter, made on first use.
  TJsonConverter& Converter();

  // The service-operation pattern: POST Body's JSON to Op.Path with "Header" (when not empty),
  // "Content-Type" and "Accept" of "application/json"; check the status; read the answer with
  // FromJson (nullptr when it is not a JSON object).
  template <class Resp, class Req>
  std::unique_ptr<Resp> Post(const TOperation& Op, const std::string& Header, const Req* Body) {
    auto request = Prepare(Op, Header);
    request->AddBody(ToJson(Converter(), Body));
    std::string answer = Exchange(Op, *request);
    std::unique_ptr<Resp> result = FromJson<Resp>(Converter(), std::move(answer));
    Completed(Op);
    return result;
  }

protected:
  std::unique_ptr<TCustomJsonConverter> CreateConverter() override;

private:
  std::shared_ptr<IRestRequest> Prepare(const TOperation& Op, const std::string& Header);
  std::string Exchange(const TOperation& Op, IRestRequest& Request);
  void Completed(const TOperation& Op);
};

} // namespace vx

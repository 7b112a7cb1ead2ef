#include "client/rest_service.h"

#include "client/file_logger.h"

namespace vx {
namespace {

void LogStep(const TOperation& op, std::string_view text) {
  if (op.Tracing == Trace::Logged)
    WriteLog(std::string(op.Name) + " - " + std::string(text));
}

} // namespace

TJsonConverter& TRestService::Converter() {
  return static_cast<TJsonConverter&>(GetConverter());
}

std::unique_ptr<TCustomJsonConverter> TRestService::CreateConverter() {
  return std::make_unique<TJsonConverter>();
}

std::shared_ptr<IRestRequest> TRestService::Prepare(const TOperation& Op,
                                                    const std::string& Header) {
  LogStep(Op, "Starting request");
  auto request = CreateRequest(Op.Path, "POST");
  request->AddHeader("Header", Header);
  return request;
}

std::string TRestService::Exchange(const TOperation& Op, IRestRequest& Request) {
  Request.AddHeader("Content-Type", "application/json");
  Request.AddHeader("Accept", "application/json");
  LogStep(Op, "Request prepared, executing...");
  const std::shared_ptr<IRestResponse> response = Request.Execute();
  // Read before the status check: a refused answer is logged with its whole body.
  std::string text = response->ContentAsString();
  if (Op.Tracing == Trace::Logged) {
    LogStep(Op, "Response received with status: " + std::to_string(response->StatusCode()) +
                    ", content: " + text);
  }
  CheckResponse(response);
  return text;
}

void TRestService::Completed(const TOperation& Op) {
  LogStep(Op, "Successfully completed");
}

} // namespace vx

#include "client/rest_service.h"

#include "client/file_logger.h"

namespace vx {
namespace {

void LogStep(const RemoteOperation& op, std::string_view text) {
  if (op.tracing == Trace::Logged)
    WriteLog(std::string(op.name) + " - " + std::string(text));
}

} // namespace

TJsonConverter& TRestService::Converter() {
  return static_cast<TJsonConverter&>(GetConverter());
}

std::unique_ptr<TCustomJsonConverter> TRestService::CreateConverter() {
  return std::make_unique<TJsonConverter>();
}

std::shared_ptr<IRestRequest> TRestService::Prepare(const RemoteOperation& op,
                                                    const std::string& header) {
  LogStep(op, "Starting request");
  auto request = CreateRequest(op.path, "POST");
  request->AddHeader("Header", header);
  return request;
}

std::string TRestService::Exchange(const RemoteOperation& op, IRestRequest& request) {
  request.AddHeader("Content-Type", "application/json");
  request.AddHeader("Accept", "application/json");
  LogStep(op, "Request prepared, executing...");
  const std::shared_ptr<IRestResponse> response = request.Execute();
  // Logged before the status check, so a refused answer is logged with its whole body.
  if (op.tracing == Trace::Logged) {
    LogStep(op, "Response received with status: " + std::to_string(response->StatusCode()) +
                    ", content: " + response->ContentAsString());
  }
  CheckResponse(response);
  // Taken, not copied: a large answer is then held once while it is parsed.
  return response->TakeContentAsString();
}

void TRestService::Completed(const RemoteOperation& op) {
  LogStep(op, "Successfully completed");
}

} // namespace vx

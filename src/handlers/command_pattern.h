#pragma once
// The per-command pattern that every command of every area runs through. An area lists its
// commands as rows of a CommandRow table; each row's runner is one instantiation of RunCommand,
// whose request and response types come from the service operation's member-function pointer.
#include "client/api_client.h"
#include "handlers/command_row.h"
#include "records/records.h"
#include "runtime/json/value.h"

#include <concepts>
#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vx {

// The non-template steps of the pattern.
namespace command {

// The access token: the bearer text with every "Bearer " removed (one left-to-right pass).
std::string StripBearer(std::string_view authHeader);
// True when nothing but characters with codes up to 32 is left after trimming both ends.
bool IsBlank(std::string_view text);
[[noreturn]] void ThrowInvalidJson(const CommandRow& row);
[[noreturn]] void ThrowCheckFailed(const char* message);
// UBL XML answers: a non-empty "data" text becomes the line-broken base64 of its UTF-8 bytes,
// moved to the end of the object.
void RewriteUblData(json::Value& answer);
json::ValuePtr SuccessReply(const CommandRow& row, json::ValuePtr answer);
json::ValuePtr NullAnswerReply(const CommandRow& row);
json::ValuePtr ErrorReply(const CommandRow& row, std::string_view message);

template <class> struct AccessorTraits;
template <class Client, class Service>
struct AccessorTraits<std::shared_ptr<Service> (Client::*)()> {
  using ServiceType = Service;
};
template <class Client, class Service>
struct AccessorTraits<std::shared_ptr<Service> (Client::*)() const> {
  using ServiceType = Service;
};

template <class> struct OperationTraits;
template <class Service, class Response, class Request>
struct OperationTraits<std::unique_ptr<Response> (Service::*)(const std::string&, const Request*)> {
  using ServiceType = Service;
  using RequestType = Request;
  using ResponseType = Response;
};

template <class R>
concept HasEttn = requires(const R& r) {
  { r.Ettn() } -> std::convertible_to<std::string_view>;
};
template <class R>
concept HasRefNo = requires(const R& r) {
  { r.RefNo() } -> std::convertible_to<std::string_view>;
};
template <class R>
concept HasEttnList = requires(const R& r) {
  { r.EttnList() == nullptr } -> std::convertible_to<bool>;
};
template <class R>
concept HasRefNoList = requires(const R& r) {
  { r.RefNoList() == nullptr } -> std::convertible_to<bool>;
};

// Absent and empty lists alike count as no identifiers.
template <class List> bool IsEmptyList(const List* list) {
  return list == nullptr || list->empty();
}

// The identifier checks look at values, not presence flags: an empty text or an empty array
// counts as missing.
template <Variant V, class Request> void CheckIdentifiers(const Request& request) {
  if constexpr (V == Variant::EttnOrRefNo) {
    static_assert(HasEttn<Request> && HasRefNo<Request>, "EttnOrRefNo needs Ettn() and RefNo()");
    if (request.Ettn().empty() && request.RefNo().empty()) {
      ThrowCheckFailed("Ettn or RefNo field is required");
    }
  } else if constexpr (V == Variant::EttnListOrRefNoList) {
    static_assert(HasEttnList<Request> && HasRefNoList<Request>,
                  "EttnListOrRefNoList needs EttnList() and RefNoList()");
    if (IsEmptyList(request.EttnList()) && IsEmptyList(request.RefNoList())) {
      ThrowCheckFailed("EttnList or RefNoList must be provided");
    }
  } else if constexpr (V == Variant::EttnList) {
    static_assert(HasEttnList<Request>, "EttnList needs EttnList()");
    if (IsEmptyList(request.EttnList()))
      ThrowCheckFailed("EttnList must contain at least one ETTN");
  } else if constexpr (V == Variant::Ettn || V == Variant::UblXml) {
    static_assert(HasEttn<Request>, "Ettn and UblXml need Ettn()");
    if (request.Ettn().empty())
      ThrowCheckFailed("Ettn field is required");
  }
}

} // namespace command

namespace command {

template <auto Operation> CommandTypes Types() {
  using Traits = OperationTraits<decltype(Operation)>;
  return {Traits::RequestType::kTypeInfo.name, Traits::ResponseType::kTypeInfo.name};
}

// One command: token, parse, check, call, envelope. Every outcome is a reply envelope; nothing
// escapes but a failure to allocate one.
template <auto Accessor, auto Operation, Variant V>
json::ValuePtr Run(const CommandRow& row, IVornexaApiClient& client, const std::string& authHeader,
                   std::string_view jsonData) {
  using Traits = command::OperationTraits<decltype(Operation)>;
  using Request = typename Traits::RequestType;
  static_assert(std::is_same_v<typename command::AccessorTraits<decltype(Accessor)>::ServiceType,
                               typename Traits::ServiceType>,
                "the accessor must give the service that declares the operation");
  try {
    const TJsonConverter converter;
    if constexpr (V != Variant::DealerLogin) {
      client.GetConfig()->SetAccessToken(command::StripBearer(authHeader));
    }
    std::unique_ptr<Request> request;
    if (V == Variant::BlankParameters && command::IsBlank(jsonData)) {
      request = std::make_unique<Request>();
    } else {
      request = FromJson<Request>(converter, jsonData);
    }
    if (!request)
      command::ThrowInvalidJson(row);
    command::CheckIdentifiers<V>(*request);

    const auto service = (client.*Accessor)();
    auto response = ((*service).*Operation)(authHeader, request.get());
    if (!response)
      return command::NullAnswerReply(row);
    // The records are freed while their tree is made; a long listing would otherwise hold
    // both, and the reply text besides, at the peak of the call.
    json::ValuePtr answer = ToJsonValue(converter, std::move(response));
    if constexpr (V == Variant::UblXml) {
      if (answer)
        command::RewriteUblData(*answer);
    }
    return command::SuccessReply(row, std::move(answer));
  } catch (const std::exception& e) {
    return command::ErrorReply(row, e.what());
  } catch (...) {
    return command::ErrorReply(row, {});
  }
}

} // namespace command

// The runner of one table row: the pattern over the accessor's service and its operation.
template <auto Accessor, auto Operation, Variant V = Variant::Plain>
inline constexpr CommandRunner RunCommand{&command::Run<Accessor, Operation, V>,
                                          &command::Types<Operation>};

} // namespace vx

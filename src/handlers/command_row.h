#pragma once
// One command of the generic call as a table row: its names, its success message and the
// runner that carries it out. The rows of every area form the table of areas (areas.h); the
// runners themselves are made by the per-command pattern (command_pattern.h).
#include "runtime/json/value.h"

#include <span>
#include <string>
#include <string_view>

namespace vx {

class IVornexaApiClient;

enum class Variant {
  Plain,
  BlankParameters,
  EttnOrRefNo,
  EttnListOrRefNoList,
  EttnList,
  Ettn,
  UblXml,
  DealerLogin
};

struct CommandRow;

// The record types a command reads its parameters into and answers with (class names).
struct CommandTypes {
  std::string_view request;
  std::string_view response;
};

// Runs one command and can name its record types, so that listings of the commands come from
// the tables themselves. A runner made from a bare function names no types.
class CommandRunner {
public:
  using Function = json::ValuePtr (*)(const CommandRow& row, IVornexaApiClient& client,
                                      const std::string& authHeader, std::string_view jsonData);

  constexpr CommandRunner(Function function, CommandTypes (*types)() = nullptr) noexcept
      : function_(function), types_(types) {}

  json::ValuePtr operator()(const CommandRow& row, IVornexaApiClient& client,
                            const std::string& authHeader, std::string_view jsonData) const {
    return function_(row, client, authHeader, jsonData);
  }
  CommandTypes Types() const { return types_ ? types_() : CommandTypes{}; }

private:
  Function function_;
  CommandTypes (*types_)();
};

struct CommandRow {
  const char* name;            // "OutboxInvoice_Create"
  const char* method;          // envelope "method", e.g. "CreateInvoice"
  const char* invalidJsonName; // name in the invalid-JSON message; nullptr means `method`
  const char* successMessage;  // "Invoice created successfully"
  CommandRunner run;           // RunCommand<Accessor, Operation, Variant>
};

// Finds `method` among the rows (exact, case-sensitive, table order) and runs it, answering its
// reply envelope; nullptr when no row matches.
json::ValuePtr RunCommandTable(std::span<const CommandRow> rows, IVornexaApiClient& client,
                               const std::string& authHeader, std::string_view jsonData,
                               std::string_view method);

} // namespace vx

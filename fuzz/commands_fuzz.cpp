// Every command with a fuzzed service answer, through a fake exchange. The first byte picks the
// command, the second the answer's status and headers; the rest is the host's JSON parameters
// and the answer body, split at the first NUL. Every call must answer with the reply envelope:
// a JSON object whose "status" is "success" or "error", naming the command's method.
#include "client/api_client.h"
#include "fuzz_check.h"
#include "handlers/areas.h"
#include "handlers/command_pattern.h"
#include "runtime/http/http_rest.h"
#include "runtime/json/value.h"
#include "runtime/text/encoding.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace vx;

namespace {

constexpr int kStatuses[] = {200, 200, 200, 201, 204, 400, 401, 404, 500, 302};
constexpr const char* kContentTypes[] = {"application/json; charset=utf-8", "",
                                         "text/plain; charset=iso-8859-9",
                                         "application/problem+json"};

// Answers every exchange with the same fuzzed answer; nothing leaves the process.
class FakeExchange : public TRestRequest {
public:
  explicit FakeExchange(const platform::HttpResponse& answer) : answer_(answer) {}

protected:
  std::shared_ptr<IRestResponse> InternalExecute() override {
    return std::make_shared<THttpRestResponse>(answer_, nullptr);
  }

private:
  platform::HttpResponse answer_;
};

class FakeFactory : public IRestRequestFactory {
public:
  explicit FakeFactory(platform::HttpResponse answer) : answer_(std::move(answer)) {}
  std::shared_ptr<IRestRequest> CreateRequest() override {
    return std::make_shared<FakeExchange>(answer_);
  }

private:
  platform::HttpResponse answer_;
};

std::vector<const CommandRow*> AllCommands() {
  std::vector<const CommandRow*> rows;
  for (const CommandArea& area : CommandAreas()) {
    for (const CommandRow& row : area.rows)
      rows.push_back(&row);
  }
  return rows;
}

const bool kZoneSet = [] { return setenv("TZ", "Europe/Istanbul", 1) == 0; }();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  static const std::vector<const CommandRow*> commands = AllCommands();
  if (size < 2 || !kZoneSet)
    return 0;
  const CommandRow& row = *commands[data[0] % commands.size()];
  const std::string_view rest = fuzz::AsText(data + 2, size - 2);
  const std::size_t split = std::min(rest.find('\0'), rest.size());
  const std::string_view params = rest.substr(0, split);
  const std::string_view body = rest.substr(std::min(split + 1, rest.size()));

  platform::HttpResponse answer;
  answer.status = kStatuses[data[1] % std::size(kStatuses)];
  if (const char* type = kContentTypes[(data[1] >> 4) % std::size(kContentTypes)]; *type)
    answer.headers.emplace_back("Content-Type", type);
  answer.body.assign(body.begin(), body.end());

  TVornexaApiClient client("https://service.test/");
  client.GetConfig()->SetRequestFactory(std::make_shared<FakeFactory>(std::move(answer)));
  const json::ValuePtr tree = RunCommandTable(std::span<const CommandRow>(&row, 1), client,
                                              "Bearer token", params, row.name);
  fuzz::Check(tree != nullptr, "the row answers", params);
  const std::string reply = json::Write(*tree);

  // The host receives the reply as UTF-16, written straight from the tree: it must be the
  // UTF-8 text converted (an invalid byte taken from the answer reaching it as U+FFFD), and
  // the envelope.
  std::u16string host(json::Utf16Size(*tree), u'\0');
  fuzz::Check(json::WriteUtf16(*tree, host.data()) == host.data() + host.size(),
              "the UTF-16 reply fills its size", reply);
  fuzz::Check(host == text::Utf8ToUtf16(reply), "the UTF-16 reply is the text converted", reply);
  const json::ValuePtr envelope = json::Parse(text::Utf16ToUtf8(host));
  fuzz::Check(envelope && envelope->Find("status"), "the reply is an envelope", reply);
  const std::string_view status = envelope->Find("status")->Text();
  fuzz::Check(status == "success" || status == "error", "the status is success or error", reply);
  const json::Value* method = envelope->Find("method");
  fuzz::Check(method && method->Text() == row.method, "the envelope names the method", reply);
  return 0;
}

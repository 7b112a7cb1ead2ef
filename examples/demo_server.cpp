// A local demo server of the integration API on 127.0.0.1: it answers login, token refresh and
// a few commands with fixed example answers, so that the example host can run without the real
// service.
//
//   vornexa_demo_server [port]     (0 or none: a free port)
//
// Prints its base URL ("http://127.0.0.1:<port>/") as the first line once it listens.
#include <cstdio>
#include <cstdlib>
#include <httplib.h>
#include <string>

namespace {

// It must equal the accessToken inside kLoginAnswer, since the command handlers accept only this
// token.
constexpr const char* kAccessToken = "demo-access-token";

// Login and refresh both return this answer.
constexpr const char* kLoginAnswer =
    R"({"jwtToken":{"accessToken":"demo-access-token","expiration":"2030-01-01T00:00:00.000Z"},)"
    R"("refreshToken":"demo-refresh-token","message":"Login successful","status":true})";

struct CommandAnswer {
  const char* path;
  const char* body;
};

// The array has static storage, so the handlers registered below may capture each entry by
// reference for the life of the server.
const CommandAnswer kCommands[] = {
    {"/api/IntegrationGenelIslem/GetBankList",
     R"({"status":true,"message":"2 bank accounts found","data":[)"
     R"({"accountName":"Örnek Ticaret A.Ş.","bankName":"Demo Bankası","iban":"TR000000000000000000000001","currenyCode":"TRY"},)"
     R"({"accountName":"Örnek Ticaret A.Ş.","bankName":"Demo Bankası","iban":"TR000000000000000000000002","currenyCode":"EUR"}]})"},
    {"/api/IntegrationGenelIslem/GetKontorInfo",
     R"({"status":true,"message":"Credit balance","data":1250.5})"},
    {"/api/IntegrationGidenFatura/GetOutboxInvoiceStatus",
     R"({"status":true,"message":"1 invoice found","data":[{"ettn":"00000000-0000-0000-0000-000000000001",)"
     R"("docNo":"DMO2024000000001","status":"Approved","description":"Kabul edildi"}]})"},
};

void Json(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "application/json");
}

bool HasDemoToken(const httplib::Request& req) {
  // Only the exact header "Bearer demo-access-token" is accepted.
  return req.get_header_value("Authorization") == std::string("Bearer ") + kAccessToken;
}

} // namespace

int main(int argc, char** argv) {
  httplib::Server server;
  server.Post("/api/IntegrationKullanici/Login",
              [](const httplib::Request& req, httplib::Response& res) {
                // Only a body containing an empty userName in exactly this spelling, without
                // spaces, is refused; any other body, even one that is not JSON, logs in.
                if (req.body.find(R"("userName":"")") != std::string::npos) {
                  Json(res, 401, R"({"status":false,"message":"User name is required"})");
                } else {
                  Json(res, 200, kLoginAnswer);
                }
              });
  // The refresh request is not inspected.
  server.Post(
      "/api/IntegrationKullanici/RefreshToken",
      [](const httplib::Request&, httplib::Response& res) { Json(res, 200, kLoginAnswer); });
  for (const CommandAnswer& command : kCommands) {
    server.Post(command.path, [&command](const httplib::Request& req, httplib::Response& res) {
      if (HasDemoToken(req)) {
        Json(res, 200, command.body);
      } else {
        Json(res, 401, R"({"status":false,"message":"Unauthorized"})");
      }
    });
  }

  // atoi gives 0 for non-numeric text, and zero or a negative port both lead to a free port.
  const int wanted = argc > 1 ? std::atoi(argv[1]) : 0;
  // An explicit port that fails to bind yields -1 instead of falling back to a free port.
  const int port = wanted > 0 && server.bind_to_port("127.0.0.1", wanted)
                       ? wanted
                       : (wanted > 0 ? -1 : server.bind_to_any_port("127.0.0.1"));
  if (port <= 0) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
    return 1;
  }
  std::printf("http://127.0.0.1:%d/\n", port);
  // The flush lets a process reading the pipe see the URL before listen blocks.
  std::fflush(stdout);
  // listen_after_bind blocks while the server runs.
  return server.listen_after_bind() ? 0 : 1;
}

// HTTPS exchanges against a local TLS server whose self-signed certificate is made at start:
// certificate and host name are always checked.
#include "platform/http_transport.h"
#include "runtime/http/http_rest.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <httplib.h>
#endif
#include <thread>

namespace vx {
namespace {

namespace fs = std::filesystem;

#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
// VX_TLS_TEST_SERVER is defined only when cpp-httplib was built with OpenSSL support, and every
// server member and server step below is compiled only under it.
#define VX_TLS_TEST_SERVER 1
#endif

class Tls : public testing::Test {
protected:
  // Runs once for the whole suite: it makes a directory named after the process id and has the
  // openssl command line write a one-day self-signed key and certificate whose subject alternative
  // name is only the IP 127.0.0.1.
  static void SetUpTestSuite() {
#ifndef VX_TLS_TEST_SERVER
    return;
#endif
    dir_ = fs::temp_directory_path() / ("vx_tls_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const std::string command =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
        "subjectAltName=IP:127.0.0.1 -keyout " +
        (dir_ / "key.pem").string() + " -out " + (dir_ / "cert.pem").string() + " 2>/dev/null";
    // A nonzero exit from openssl, including no openssl on the path, leaves haveCertificate_
    // false, so SetUp skips each test rather than failing it.
    haveCertificate_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    fs::remove_all(dir_);
  }

  void SetUp() override {
#if defined(_WIN32)
    GTEST_SKIP() << "no TLS test server: Windows builds have no OpenSSL to run one";
#elif !defined(VX_TLS_TEST_SERVER)
    GTEST_SKIP() << "no TLS test server: this build's cpp-httplib has no OpenSSL";
#else
    if (!haveCertificate_)
      GTEST_SKIP() << "openssl could not make a certificate";
    server_ = std::make_unique<httplib::SSLServer>((dir_ / "cert.pem").c_str(),
                                                   (dir_ / "key.pem").c_str());
    server_->Post("/x", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{}", "application/json");
    });
    // bind_to_any_port picks a free port on the loopback address, so concurrent runs do not
    // collide, and listen_after_bind then serves that port from thread_.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Waiting for is_running keeps the first Post from racing the server thread before its accept
    // loop starts.
    while (!server_->is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
#endif
  }
  void TearDown() override {
#ifdef VX_TLS_TEST_SERVER
    // server_ stays null when SetUp skipped, so there is no server to stop and no thread to join.
    if (!server_)
      return;
    // stop makes listen_after_bind return, which lets the join below finish.
    server_->stop();
    thread_.join();
#endif
  }

  // The callback runs with the transport's HttpRequest. When trustLocalCertificate is set, it
  // points caFile at the generated certificate; otherwise it leaves the request untouched. A
  // refused certificate surfaces as HttpTransportError.
  std::shared_ptr<IRestResponse> Post(const std::string& host, bool trustLocalCertificate) {
    auto request = std::make_shared<THttpRestRequest>(
        [trustLocalCertificate](platform::HttpTransport&, platform::HttpRequest& r) {
          if (trustLocalCertificate)
            r.caFile = (dir_ / "cert.pem").string();
        });
    request->SetUrl("https://" + host + ":" + std::to_string(port_) + "/x");
    request->SetMethod("POST");
    return request->Execute();
  }

  static inline fs::path dir_;
  static inline bool haveCertificate_ = false;
#ifdef VX_TLS_TEST_SERVER
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
#endif
  int port_ = 0;
};

// Three separate requests in a row each reach the "{}" route and get status 200.
TEST_F(Tls, TrustedCertificateForTheHostIsAccepted) {
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Post("127.0.0.1", true)->StatusCode(), 200);
}

TEST_F(Tls, CertificateUnknownToTheSystemStoreIsRefused) {
  EXPECT_THROW(Post("127.0.0.1", false), platform::HttpTransportError);
}

TEST_F(Tls, CertificateForAnotherHostIsRefused) {
  EXPECT_THROW(Post("localhost", true), platform::HttpTransportError);
}

} // namespace
} // namespace vx

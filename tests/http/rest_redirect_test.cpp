// The redirect policy of TRestRequest::Execute against real loopback servers.
#include "runtime/errors.h"
#include "runtime/http/http_rest.h"
#include "runtime/rest/uri.h"
#include "support/loopback_server.h"

#include <functional>
#include <gtest/gtest.h>

namespace vx {
namespace {

using test::LoopbackServer;
using test::RecordedRequest;
using test::Reply;

// A request prepared the way services prepare theirs, plus a cookie; a GET has no body.
std::shared_ptr<THttpRestRequest> MakeRequest(const std::string& method, const std::string& url) {
  // Exercises request redirects, first through real loopback servers and then through a scripted
  // request whose canned answers need no network, and checks the URL helpers the policy relies on.
  // The loopback tests cover which statuses are followed, how the method and body change, the hop
  // limit, relative Location values, and which headers survive. Authorization and Cookie are
  // dropped on every followed hop, while Header stays only on the same origin. The scripted tests
  // cover https origins, Locations without a host or with control characters, and origin
  // comparison. The last tests pin down uri::OriginOf and uri::Resolve.
  auto request = std::make_shared<THttpRestRequest>();
  request->SetUrl(url);
  request->SetMethod(method);
  request->AddHeader("Authorization", "Bearer secret");
  request->AddHeader("Header", "Bearer secret");
  // Cookie is added next to the two bearer headers so that the tests can see it dropped on a
  // followed hop.
  request->AddHeader("Cookie", "session=1");
  request->AddHeader("Accept", "application/json");
  // A GET carries neither a body nor Content-Type, which the status table relies on when it
  // expects an empty body on a bodiless next hop.
  if (method != "GET") {
    request->AddHeader("Content-Type", "application/json");
    request->AddBody(R"({"a":1})");
  }
  return request;
}

// One row of the status table: the status that answers the first request, the first and next
// methods, and whether the body and its Content-Type go along.
struct RedirectCase {
  int status;
  const char* method;
  const char* nextMethod;
  bool keepsBody;
};

// Names the parameter in gtest failure output, e.g. "303 after PUT".
void PrintTo(const RedirectCase& c, std::ostream* os) {
  *os << c.status << " after " << c.method;
}

class RedirectStatus : public testing::TestWithParam<RedirectCase> {};

TEST_P(RedirectStatus, NextRequestCarriesTheRightMethodBodyAndHeaders) {
  const auto& c = GetParam();
  LoopbackServer server;
  server.Route("/from", Reply::Redirect(c.status, "/to"));
  server.Route("/to", Reply::Json("{}"));

  // /from redirects to /to on the same server, so the second recorded request is the followed hop.
  const auto response = MakeRequest(c.method, server.Url("/from"))->Execute();

  EXPECT_EQ(response->StatusCode(), 200);
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  const RecordedRequest& next = seen[1];
  EXPECT_EQ(next.target, "/to");
  EXPECT_EQ(next.method, c.nextMethod);
  EXPECT_EQ(next.body, c.keepsBody ? R"({"a":1})" : "");
  EXPECT_EQ(next.Header("Content-Type").has_value(), c.keepsBody);
  // Even on the same origin, Authorization and Cookie never reach the followed hop, while Header
  // and Accept carry over.
  EXPECT_FALSE(next.Header("Authorization"));
  EXPECT_FALSE(next.Header("Cookie"));
  EXPECT_EQ(next.Header("Header"), "Bearer secret"); // same origin
  EXPECT_EQ(next.Header("Accept"), "application/json");
}

// 300 keeps POST, 301 and 302 turn only POST into GET, 303 turns any method into GET, and 307 and
// 308 keep method and body. For example, 301 after DELETE stays a DELETE with its body, while 303
// after PUT becomes a bodiless GET.
INSTANTIATE_TEST_SUITE_P(Statuses, RedirectStatus,
                         testing::Values(RedirectCase{300, "POST", "POST", true},
                                         RedirectCase{301, "POST", "GET", false},
                                         RedirectCase{302, "POST", "GET", false},
                                         RedirectCase{303, "POST", "GET", false},
                                         RedirectCase{307, "POST", "POST", true},
                                         RedirectCase{308, "POST", "POST", true},
                                         RedirectCase{301, "GET", "GET", false},
                                         RedirectCase{301, "DELETE", "DELETE", true},
                                         RedirectCase{302, "PUT", "PUT", true},
                                         RedirectCase{303, "PUT", "GET", false}));

// A loopback server answers `status` with `location`; the answer must come back as it is, after
// one exchange.
void ExpectReturnedUnfollowed(int status, const std::string& location,
                              const std::string& method = "GET") {
  SCOPED_TRACE(testing::Message() << status << " to " << testing::PrintToString(location)
                                  << " after " << method);
  LoopbackServer server;
  server.Route("/from", Reply::Redirect(status, location));
  // Both the returned status and the single recorded request show that no second exchange took
  // place.
  EXPECT_EQ(MakeRequest(method, server.Url("/from"))->Execute()->StatusCode(), status);
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST(Redirect, StatusesThatAreNoRedirectsAreReturned) {
  // 304, 305 and 306 come back to the caller even after a POST, and no follow-up request is made.
  for (const int status : {304, 305, 306})
    ExpectReturnedUnfollowed(status, "/to", "POST");
}

TEST(Redirect, FollowsFiveAndReturnsTheSixth) {
  // Five redirects make six requests, /r0 to /r5, and end in 200. Six redirects also stop at six
  // requests: /r5 answers 302 to /r6, and that 302 is returned unfollowed.
  for (const int redirects : {5, 6}) {
    SCOPED_TRACE(redirects);
    LoopbackServer server;
    for (int i = 0; i < redirects; ++i) {
      server.Route("/r" + std::to_string(i), Reply::Redirect(302, "/r" + std::to_string(i + 1)));
    }
    server.Route("/r" + std::to_string(redirects), Reply::Json("{}"));

    const auto response = MakeRequest("GET", server.Url("/r0"))->Execute();

    EXPECT_EQ(response->StatusCode(), redirects == 5 ? 200 : 302);
    EXPECT_EQ(server.RequestCount(), 6u);
  }
}

TEST(Redirect, WithoutLocationIsReturned) {
  // An empty Location counts as none, so the 302 itself comes back.
  ExpectReturnedUnfollowed(302, "");
}

TEST(Redirect, RelativeLocationIsResolvedAgainstTheAnsweringUrl) {
  LoopbackServer server;
  // From /a/d/e, "../b/c?x=1" climbs out of d and lands on /a/b/c?x=1; the original query q=0 is
  // not carried over.
  server.Route("/a/d/e", Reply::Redirect(307, "../b/c?x=1"));
  // A reference starting with // keeps the current scheme http and names the same host and port,
  // so it is followed as a same-origin hop.
  server.Route("/a/b/c",
               Reply::Redirect(307, "//127.0.0.1:" + std::to_string(server.Port()) + "/final"));
  server.Route("/final", Reply::Json("{}"));

  EXPECT_EQ(MakeRequest("POST", server.Url("/a/d/e?q=0"))->Execute()->StatusCode(), 200);
  const auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].target, "/a/b/c?x=1");
  EXPECT_EQ(seen[2].target, "/final");
}

TEST(Redirect, AnotherOriginReceivesNoCredentials) {
  LoopbackServer first;
  LoopbackServer second;
  // Two servers on different ports are different origins, although both listen on the loopback
  // host.
  first.Route("/from", Reply::Redirect(307, second.Url("/to")));
  second.Route("/to", Reply::Json("{}"));

  EXPECT_EQ(MakeRequest("POST", first.Url("/from"))->Execute()->StatusCode(), 200);
  const auto seen = second.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].Header("Authorization"));
  EXPECT_FALSE(seen[0].Header("Cookie"));
  // On another origin Header is dropped as well, while Accept and, under 307, the body still go
  // along.
  EXPECT_FALSE(seen[0].Header("Header"));
  EXPECT_EQ(seen[0].Header("Accept"), "application/json");
  EXPECT_EQ(seen[0].body, R"({"a":1})");
}

TEST(Redirect, LocationWithAnotherSchemeIsNotFollowed) {
  // Only http and https Locations are followed; each of these other schemes returns the 302 after
  // one exchange.
  for (const char* location :
       {"ftp://127.0.0.1/x", "file:///etc/passwd", "mailto:a@b.c", "javascript:alert(1)"})
    ExpectReturnedUnfollowed(302, location);
}

TEST(Redirect, LocationWithControlCharactersOrWithoutHostIsNotFollowed) {
  // A control character anywhere in the Location, or an http or https URL with an empty host,
  // stops the redirect.
  for (const char* location : {"/t\x01o", "/to\x7F", "/t\to", "https:///to", "http:///"})
    ExpectReturnedUnfollowed(302, location);
}

TEST(Redirect, HeaderWithLineBreakOrNulIsRefusedBeforeSending) {
  // Each value contains CR, LF or NUL; the string built with length 3 keeps its embedded NUL,
  // which a plain literal would cut off.
  for (const std::string& value : {std::string("a\r\nX-Injected: 1"), std::string("a\nb"),
                                   std::string("a\rb"), std::string("a\0b", 3)}) {
    SCOPED_TRACE(testing::PrintToString(value));
    LoopbackServer server;
    auto request = MakeRequest("POST", server.Url("/x"));
    request->AddHeader("Header", value);
    // Execute throws EArgumentException and the server records nothing, so a bad header value is
    // refused before anything reaches the server.
    EXPECT_THROW(request->Execute(), EArgumentException);
    EXPECT_EQ(server.RequestCount(), 0u);
  }
}

// Scheme rules need an https origin; a scripted exchange stands in for the transport. The
// request is a GET of https://a.test/x carrying the credential header "Header".
class ScriptedRequest : public TRestRequest {
public:
  // Starts as a GET of an https URL carrying Header, so scheme and origin rules can be checked
  // without a TLS server; tests may replace the URL through SetUrl.
  ScriptedRequest() {
    SetUrl("https://a.test/x");
    SetMethod("GET");
    AddHeader("Header", "h");
  }
  // An answer holding only a status and a Location; the body is an empty byte member, so the
  // reference that ContentAsBytes returns stays valid for the answer's lifetime.
  struct CannedResponse : IRestResponse {
    int status;
    std::string location;
    Bytes none;
    int StatusCode() override { return status; }
    std::string ContentAsString() override { return {}; }
    const Bytes& ContentAsBytes() override { return none; }
    std::string GetHeader(std::string_view name) override {
      // Only the exact name Location is answered, so a redirect is seen only when the policy asks
      // for that spelling.
      return name == "Location" ? location : std::string();
    }
  };
  // Maps each hop's URL to the status and Location to answer; every test sets it before calling
  // Execute.
  std::function<std::pair<int, std::string>(const std::string& url)> script;
  // Every URL actually requested, in order, spelled as BuildUrl produces it.
  std::vector<std::string> urls;

protected:
  // Runs in place of a network exchange on each hop that the base Execute makes: it records the
  // hop's URL and answers from script.
  std::shared_ptr<IRestResponse> InternalExecute() override {
    urls.push_back(BuildUrl());
    auto answer = std::make_shared<CannedResponse>();
    std::tie(answer->status, answer->location) = script(urls.back());
    return answer;
  }
};

// Every answer is a 302 to `location`, which must not be followed: the 302 comes back after one
// exchange.
void ExpectScripted302Unfollowed(const std::string& location) {
  SCOPED_TRACE(testing::PrintToString(location));
  ScriptedRequest request;
  // The lambda captures location by reference, which stays valid because the string outlives the
  // Execute call below.
  request.script = [&](const std::string&) -> std::pair<int, std::string> {
    return {302, location};
  };
  EXPECT_EQ(request.Execute()->StatusCode(), 302);
  // Only the starting URL was requested, so the redirect was refused before a second hop.
  EXPECT_EQ(request.urls, std::vector<std::string>{"https://a.test/x"});
}

TEST(Redirect, HttpsIsNeverLeftForHttp) {
  ScriptedRequest request;
  request.script = [](const std::string& url) -> std::pair<int, std::string> {
    // The first hop goes from https to https on another host and is followed; the second would
    // drop to http and is returned as the 302 after two exchanges.
    if (url == "https://a.test/x")
      return {302, "https://b.test/y"};
    if (url == "https://b.test/y")
      return {302, "http://b.test/z"};
    return {200, ""};
  };
  EXPECT_EQ(request.Execute()->StatusCode(), 302);
  EXPECT_EQ(request.urls, (std::vector<std::string>{"https://a.test/x", "https://b.test/y"}));
}

// Found by fuzzing: the transport reads "https:/x.test/" as host x.test, while the URL has no
// authority (and so no host) for the origin check.
TEST(Redirect, LocationWithoutAHostIsNotFollowed) {
  // Each of these has an https scheme but no authority with a host, so there is no origin to
  // compare and the 302 comes back unfollowed.
  for (const char* location : {"https:/@a.test:443/y", "https:a.test/y", "https:///a.test/y"})
    ExpectScripted302Unfollowed(location);
}

// Found by fuzzing: the transport reads a URL only up to a NUL, so "https://other.test\0@a.test/"
// would have kept the credential header (same origin for the policy) and gone to other.test.
TEST(Redirect, LocationWithAControlCharacterIsNotFollowed) {
  // The string built with length 28 keeps the NUL inside the authority; the others put a control
  // character into the path.
  for (const std::string& location :
       {std::string("https://other.test\0@a.test/y", 28), std::string("https://a.test/\x01y"),
        std::string("https://a.test/\x7Fy"), std::string("https://a.test/\ty")})
    ExpectScripted302Unfollowed(location);
}

TEST(Redirect, SameOriginKeepsHeaderAcrossDefaultPortSpelling) {
  ScriptedRequest request;
  std::vector<bool> headerSeen;
  request.script = [&](const std::string& url) -> std::pair<int, std::string> {
    // Records, on each hop, whether Header is among the headers the hop is sent with.
    headerSeen.push_back(request.Headers().Find("Header") != nullptr);
    if (url == "https://a.test/x")
      return {302, "HTTPS://A.TEST:443/y"};
    if (url == "HTTPS://A.TEST:443/y")
      return {302, "https://a.test:8443/z"};
    return {200, ""};
  };
  EXPECT_EQ(request.Execute()->StatusCode(), 200);
  EXPECT_EQ(headerSeen, (std::vector<bool>{true, true, false}));
}

// "Header" follows a redirect only to where every transport connects for the first URL. Found by
// fuzzing: "127.0.1" is the transport's 127.0.0.1, so a redirect there keeps "Header"; the policy
// had compared the spelling. An IPv6 zone is compared as written (interface names are
// case-sensitive, and libcurl reads "%25" alone as the zone "25"), and an authority that the
// transports read differently (a backslash, or more than one "@") is another origin. Each row is
// one redirect and whether "Header" follows it.
TEST(Redirect, HeaderFollowsOnlyToTheOriginEveryTransportConnectsTo) {
  struct Case {
    const char* first;
    std::string location;
    bool keepsHeader;
  };
  const char* const loopback = "http://127.0.0.1:8080/x";
  // For the zoned address, the address part compares by value, so FE80:0::1 matches. The zone must
  // match as written: LO differs from lo, a bare %lo differs from %25lo, and no zone differs from
  // any zone.
  const char* const zoned = "http://[fe80::1%25lo]:8080/x";
  // Only the user part before a single @ is ignored. A second @ or a backslash anywhere in the
  // authority makes another origin, even when good.test follows it.
  const Case cases[] = {
      {loopback, "//127.0.1:8080/\x8a", true},
      {loopback, "http://127.1:8080/y", true},
      {loopback, "http://2130706433:8080/y", true},
      {loopback, "http://0x7F.0.0.1:8080/y", true},
      {loopback, "http://0177.0.0.01:8080/y", true},
      {loopback, "http://%31%32%37.0.0.1:8080/y", true},
      {loopback, "http://127.0.0.1.:8080/y", false},
      {loopback, "http://127.0.0.2:8080/y", false},
      {loopback, "http://127.1:8081/y", false},
      {loopback, "//127.0.1:08080/", true},
      {loopback, "http://08.0.0.1:8080/y", false},
      {zoned, "/y", true},
      {zoned, "http://[FE80:0::1%25lo]:8080/y", true},
      {zoned, "http://[fe80::1%25LO]:8080/y", false},
      {zoned, "http://[fe80::1%lo]:8080/y", false},
      {zoned, "http://[fe80::1]:8080/y", false},
      {"http://[fe80::1%25]:8080/x", "http://[fe80::1]:8080/y", false},
      {"http://[fe80::1%25]:8080/x", "http://[fe80::1%25]:8080/y", true},
      {"http://good.test/x", "http://user@good.test/y", true},
      {"http://good.test/x", "http://a@evil.test@good.test/y", false},
      {"http://good.test/x", "http://evil.test\\@good.test/y", false},
      {"http://good.test/x", "//evil.test\\good.test/y", false},
      {"http://good.test/x", "http://good.test\\/y", false},
      {"http://a@b.test@good.test/x", "/y", true},
      {"http://a@b.test@good.test/x", "http://b.test@good.test/y", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " -> " + c.location);
    ScriptedRequest request;
    // Replaces the constructor's URL, so the first hop goes to c.first while Header is still set.
    request.SetUrl(c.first);
    const std::string& next = c.location;
    const bool keepsHeader = c.keepsHeader;
    std::vector<bool> headerSeen;
    // Answers 302 to the row's Location on the first hop and 200 on the second, so every row ends
    // in 200 with two recorded entries.
    request.script = [&](const std::string&) -> std::pair<int, std::string> {
      headerSeen.push_back(request.Headers().Find("Header") != nullptr);
      return headerSeen.size() == 1 ? std::pair<int, std::string>{302, next}
                                    : std::pair<int, std::string>{200, ""};
    };
    EXPECT_EQ(request.Execute()->StatusCode(), 200);
    EXPECT_EQ(headerSeen, (std::vector<bool>{true, keepsHeader}));
  }
}

struct HostCase {
  const char* authority;
  const char* host;
};

// The host as the transport connects to it: IPv4 in any numeric form the resolvers read becomes
// its dotted quad; what is no such form stays a name, in lower case and percent-decoded.
TEST(UriOrigin, HostIsTheOneTheTransportConnectsTo) {
  // 127.1 fills the missing middle parts with zeros, and 1.2.65535 lets its last part cover the
  // low 16 bits, giving 1.2.255.255. A leading zero means octal, so the 127 after the long zero
  // run reads as octal 127, which is 87. Hex parts such as 0x7f work too.
  const HostCase cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"127.1", "127.0.0.1"},
      {"127.0.1", "127.0.0.1"},
      {"2130706433", "127.0.0.1"},
      {"0x7f.1", "127.0.0.1"},
      {"0X7F.000.0x0.1", "127.0.0.1"},
      {"0177.0.0.01", "127.0.0.1"},
      {"127.0.0.0x1", "127.0.0.1"},
      {"00000000000000000000000000000000127.1", "87.0.0.1"},
      {"4294967295", "255.255.255.255"},
      {"0xffffffff", "255.255.255.255"},
      {"1.2.65535", "1.2.255.255"},
      {"1.16777215", "1.255.255.255"},
      {"%31%32%37.0.0.1", "127.0.0.1"},
      {"user@127.1:8080", "127.0.0.1"},
      // Read differently by the transports: the authority whole.
      {"a@Evil.test@good.test:80", "a@Evil.test@good.test:80"},
      {"Evil.test\\@good.test", "Evil.test\\@good.test"},
      // Not an address: kept as a name.
      {"4294967296", "4294967296"},
      {"0x100000000", "0x100000000"},
      {"99999999999999999999", "99999999999999999999"},
      {"256.1", "256.1"},
      {"1.256.1", "1.256.1"},
      {"1.2.65536", "1.2.65536"},
      {"127.0.0.256", "127.0.0.256"},
      {"1.2.3.4.5", "1.2.3.4.5"},
      {"127.0.0.1.", "127.0.0.1."},
      {"127.0.0.1%2e", "127.0.0.1."},
      {"08.1", "08.1"},
      {"0x", "0x"},
      {"0x.1", "0x.1"},
      {"1..1", "1..1"},
      {".1", ".1"},
      {"+1.2.3.4", "+1.2.3.4"},
      {"1.2.3.-4", "1.2.3.-4"},
      {"1.2.3.4a", "1.2.3.4a"},
      {"A.Test%2", "a.test%2"},
      {"A.Test%zz", "a.test%zz"},
      {"%41.test", "a.test"},
      // IPv6: one spelling per address, with its zone.
      {"[::1]", "[0:0:0:0:0:0:0:1]"},
      {"[0:0::0001]:8443", "[0:0:0:0:0:0:0:1]"},
      {"[::FFFF:127.0.0.1]", "[0:0:0:0:0:ffff:7f00:1]"},
      {"[::ffff:7F00:1]", "[0:0:0:0:0:ffff:7f00:1]"},
      {"[1:2:3:4:5:6:7::]", "[1:2:3:4:5:6:7:0]"},
      {"[::]", "[0:0:0:0:0:0:0:0]"},
      {"[1:2:3:4:5:6:1.2.3.4]", "[1:2:3:4:5:6:102:304]"},
      // The zone as written.
      {"[FE80::1%25Eth0]", "[fe80:0:0:0:0:0:0:1%25Eth0]"},
      {"[fe80::1%eth0]", "[fe80:0:0:0:0:0:0:1%eth0]"},
      {"[fe80::1%25]", "[fe80:0:0:0:0:0:0:1%25]"},
      {"[fe80::1%]", "[fe80:0:0:0:0:0:0:1%]"},
      // Not an IPv6 address: kept as written, in lower case.
      {"[1:2:3:4:5:6:7:8::]", "[1:2:3:4:5:6:7:8::]"},
      {"[1::2::3]", "[1::2::3]"},
      {"[:1::]", "[:1::]"},
      {"[1:]", "[1:]"},
      {"[00000::1]", "[00000::1]"},
      {"[::01.2.3.4]", "[::01.2.3.4]"},
      {"[::1.2.3]", "[::1.2.3]"},
      {"[::1.2.3.4.]", "[::1.2.3.4.]"},
      {"[::256.1.1.1]", "[::256.1.1.1]"},
      {"[1:2:3:4:5:6:7:1.2.3.4]", "[1:2:3:4:5:6:7:1.2.3.4]"},
      {"[G::1]", "[g::1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.authority);
    EXPECT_EQ(uri::OriginOf(std::string("http://") + c.authority + "/x").host, c.host);
  }
}

// The port as the transport reads it: a decimal number, the scheme's own when none is given.
TEST(UriOrigin, PortIsTheNumberTheTransportConnectsTo) {
  // Leading zeros are dropped from the port, so 08080 gives 8080 and 00 gives 0. An empty port
  // takes the scheme's default, and the scheme is matched case-insensitively, so HTTPS gives 443.
  // A port that is not all digits, like 8o, is kept as written.
  const std::pair<const char*, const char*> cases[] = {
      {"http://a:08080/", "8080"}, {"http://a:000000000000000000080/", "80"},
      {"https://a:0443/", "443"},  {"http://[::1]:0080/", "80"},
      {"http://a:00/", "0"},       {"http://a:0/", "0"},
      {"http://a:/", "80"},        {"HTTPS://a/", "443"},
      {"http://a:8o/", "8o"},
  };
  for (const auto& [url, port] : cases) {
    SCOPED_TRACE(url);
    EXPECT_EQ(uri::OriginOf(url).port, port);
  }
}

struct ResolveCase {
  const char* reference;
  const char* target;
};

// RFC 3986 section 5.4 examples.
TEST(UriResolve, ReferenceResolutionExamples) {
  const ResolveCase cases[] = {
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {";x", "http://a/b/c/;x"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../g", "http://a/g"},
      {"../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"http:g", "http:g"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    EXPECT_EQ(uri::Resolve("http://a/b/c/d;p?q", c.reference), c.target);
  }
}

} // namespace
} // namespace vx

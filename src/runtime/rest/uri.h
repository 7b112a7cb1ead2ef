#pragma once
// Just enough of RFC 3986 for following redirects: reference resolution and origins.
#include <optional>
#include <string>
#include <string_view>

namespace vx::uri {

// The five components of a URI reference (RFC 3986 appendix B); a component that is absent is
// told apart from one that is empty.
struct UriParts {
  std::optional<std::string> scheme;
  std::optional<std::string> authority;
  std::string path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

UriParts Split(std::string_view reference);
std::string Join(const UriParts& parts);

// The target URI of reference against an absolute base URI (RFC 3986 section 5.2, strict).
std::string Resolve(std::string_view base, std::string_view reference);

// Scheme and host in lower case, and the port (the scheme's default when none is given), as the
// transports connect to them. An authority that the transports read differently (one holding a
// backslash or more than one "@") is kept whole as the host, with no port: only the very same
// authority is the same origin.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
  bool operator==(const Origin&) const = default;
};

Origin OriginOf(std::string_view url);
// The scheme in lower case ("" when there is none).
std::string SchemeOf(std::string_view url);

} // namespace vx::uri

#include "runtime/rest/uri.h"

#include "runtime/rest/ascii.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>

namespace vx::uri {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
  return out;
}

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view input) {
  std::string output;
  while (!input.empty()) {
    if (input.starts_with("../")) {
      input.remove_prefix(3);
    } else if (input.starts_with("./")) {
      input.remove_prefix(2);
    } else if (input.starts_with("/./")) {
      input.remove_prefix(2);
    } else if (input == "/.") {
      input = "/";
    } else if (input.starts_with("/../") || input == "/..") {
      input = input.size() == 3 ? std::string_view("/") : input.substr(3);
      const auto slash = output.rfind('/');
      output.erase(slash == std::string::npos ? 0 : slash);
    } else if (input == "." || input == "..") {
      input = {};
    } else {
      const auto next = input.find('/', 1);
      const auto segment = input.substr(0, next);
      output += segment;
      input.remove_prefix(segment.size());
    }
  }
  return output;
}

// RFC 3986 section 5.2.3.
std::string Merge(const UriParts& base, std::string_view referencePath) {
  std::string merged;
  if (base.authority && base.path.empty()) {
    merged = "/";
  } else if (const auto slash = base.path.rfind('/'); slash != std::string::npos) {
    merged = base.path.substr(0, slash + 1);
  }
  merged += referencePath;
  return merged;
}

bool IsDecimal(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  c = AsciiLower(c);
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%41" -> "A"; a "%" not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// One part of a numeric IPv4 host, read as C's strtoul reads it with base 0: "0x" and a hex
// digit start hexadecimal, another leading "0" octal, else decimal. Advances text past the
// digits; nullopt when the value needs more than 32 bits.
std::optional<std::uint64_t> ReadIpv4Part(std::string_view& text) {
  unsigned base = 10;
  if (text.size() > 2 && text[0] == '0' && AsciiLower(text[1]) == 'x' && HexValue(text[2]) >= 0) {
    base = 16;
    text.remove_prefix(2);
  } else if (text[0] == '0') {
    base = 8;
  }
  std::uint64_t value = 0;
  while (!text.empty()) {
    const int digit = HexValue(text[0]);
    if (digit < 0 || static_cast<unsigned>(digit) >= base)
      break;
    value = value * base + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFu)
      return std::nullopt;
    text.remove_prefix(1);
  }
  return value;
}

// The dotted quad of a host written as an IPv4 address in any of the forms that the resolvers
// accept ("127.1", "0x7f.0.0.1", "2130706433", "0177.0.0.01"), or nullopt for a host name.
// Those forms name one address, so the redirect policy must see them as one origin.
std::optional<std::string> CanonicalIpv4(std::string_view host) {
  std::uint64_t parts[4] = {};
  std::size_t count = 0;
  for (;;) {
    if (host.empty() || !std::isdigit(static_cast<unsigned char>(host[0])))
      return std::nullopt;
    const auto part = ReadIpv4Part(host);
    if (!part)
      return std::nullopt;
    parts[count++] = *part;
    if (host.empty())
      break;
    if (host[0] != '.' || count == 4)
      return std::nullopt;
    host.remove_prefix(1);
  }
  // The last part fills the bytes that the earlier ones leave.
  std::uint64_t address = 0;
  for (std::size_t i = 0; i + 1 < count; ++i) {
    if (parts[i] > 0xFF)
      return std::nullopt;
    address |= parts[i] << (24 - 8 * i);
  }
  if (parts[count - 1] >= (std::uint64_t{1} << (8 * (5 - count))))
    return std::nullopt;
  address |= parts[count - 1];
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// The 16 bytes of an IPv6 address in its text form (RFC 4291 section 2.2), as inet_pton reads
// it: groups of one to four hex digits, one "::" for at least one zero group, and a dotted quad
// in place of the last two groups.
std::optional<std::array<std::uint8_t, 16>> ParseIpv6(std::string_view text) {
  std::array<std::uint8_t, 16> bytes{};
  std::size_t count = 0;          // bytes written
  std::optional<std::size_t> gap; // where "::" stands
  if (text.starts_with("::")) {
    gap = 0;
    text.remove_prefix(2);
  }
  while (!text.empty()) {
    const auto end = std::min(text.find(':'), text.size());
    const std::string_view group = text.substr(0, end);
    if (group.find('.') != std::string_view::npos) {
      // The dotted quad: four decimal parts without leading zeros, and nothing after it.
      if (end != text.size() || count + 4 > 16)
        return std::nullopt;
      std::string_view rest = group;
      for (int part = 0; part < 4; ++part) {
        const auto dot = std::min(rest.find('.'), rest.size());
        const std::string_view digits = rest.substr(0, dot);
        if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0') ||
            !IsDecimal(digits))
          return std::nullopt;
        const int value = std::stoi(std::string(digits));
        if (value > 255 || (part < 3) != (dot < rest.size()))
          return std::nullopt;
        bytes[count++] = static_cast<std::uint8_t>(value);
        rest.remove_prefix(std::min(dot + 1, rest.size()));
      }
      text = {};
      break;
    }
    if (group.empty() || group.size() > 4 || count + 2 > 16 ||
        !std::all_of(group.begin(), group.end(), [](char c) { return HexValue(c) >= 0; }))
      return std::nullopt;
    unsigned value = 0;
    for (char c : group)
      value = value * 16 + static_cast<unsigned>(HexValue(c));
    bytes[count++] = static_cast<std::uint8_t>(value >> 8);
    bytes[count++] = static_cast<std::uint8_t>(value & 0xFF);
    text.remove_prefix(end);
    if (text.starts_with("::")) {
      if (gap)
        return std::nullopt;
      gap = count;
      text.remove_prefix(2);
    } else if (text.starts_with(":")) {
      text.remove_prefix(1);
      if (text.empty())
        return std::nullopt;
    }
  }
  if (gap) {
    if (count == 16)
      return std::nullopt;
    std::move_backward(bytes.begin() + *gap, bytes.begin() + count, bytes.end());
    std::fill(bytes.begin() + *gap, bytes.begin() + *gap + (16 - count), 0);
  } else if (count != 16) {
    return std::nullopt;
  }
  return bytes;
}

// One spelling per IPv6 literal: "[0:0::1]", "[::0001]" and "[::1]" name one address. The zone
// is kept as written, "%" included: an interface name is case-sensitive, and the transports do
// not agree on what a "%25" before it, or alone, stands for.
std::optional<std::string> CanonicalIpv6(std::string_view literal) {
  if (!literal.starts_with("[") || !literal.ends_with("]"))
    return std::nullopt;
  std::string_view inside = literal.substr(1, literal.size() - 2);
  std::string_view zone;
  if (const auto percent = inside.find('%'); percent != std::string_view::npos) {
    zone = inside.substr(percent);
    inside = inside.substr(0, percent);
  }
  const auto bytes = ParseIpv6(inside);
  if (!bytes)
    return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "[";
  for (std::size_t i = 0; i < 16; i += 2) {
    const unsigned group = (unsigned{(*bytes)[i]} << 8) | (*bytes)[i + 1];
    std::string digits;
    for (int shift = 12; shift >= 0; shift -= 4)
      if (const unsigned digit = (group >> shift) & 0xF;
          digit != 0 || !digits.empty() || shift == 0)
        digits += kHex[digit];
    out += (i ? ":" : "") + digits;
  }
  return out + std::string(zone) + "]";
}

// An authority whose host the transports read differently: one holding a backslash (a "/" to
// parsers of the WHATWG rules, part of the user name to others) or more than one "@" (the host
// follows the first "@" to some, the last to others).
bool IsAmbiguousAuthority(std::string_view authority) {
  return authority.find('\\') != std::string_view::npos ||
         std::count(authority.begin(), authority.end(), '@') > 1;
}

} // namespace

UriParts Split(std::string_view reference) {
  UriParts parts;
  // scheme: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) followed by ":"
  const auto colon = reference.find_first_of(":/?#");
  if (colon != std::string_view::npos && colon > 0 && reference[colon] == ':' &&
      std::isalpha(static_cast<unsigned char>(reference[0])) &&
      std::all_of(reference.begin(), reference.begin() + colon, [](unsigned char c) {
        return std::isalnum(c) || c == '+' || c == '-' || c == '.';
      })) {
    parts.scheme = std::string(reference.substr(0, colon));
    reference.remove_prefix(colon + 1);
  }
  if (const auto hash = reference.find('#'); hash != std::string_view::npos) {
    parts.fragment = std::string(reference.substr(hash + 1));
    reference = reference.substr(0, hash);
  }
  if (const auto question = reference.find('?'); question != std::string_view::npos) {
    parts.query = std::string(reference.substr(question + 1));
    reference = reference.substr(0, question);
  }
  if (reference.starts_with("//")) {
    reference.remove_prefix(2);
    const auto slash = reference.find('/');
    parts.authority = std::string(reference.substr(0, slash));
    reference = slash == std::string_view::npos ? std::string_view() : reference.substr(slash);
  }
  parts.path = std::string(reference);
  return parts;
}

std::string Join(const UriParts& parts) {
  std::string out;
  if (parts.scheme)
    out += *parts.scheme + ":";
  if (parts.authority)
    out += "//" + *parts.authority;
  out += parts.path;
  if (parts.query)
    out += "?" + *parts.query;
  if (parts.fragment)
    out += "#" + *parts.fragment;
  return out;
}

std::string Resolve(std::string_view base, std::string_view reference) {
  const UriParts b = Split(base);
  const UriParts r = Split(reference);
  UriParts t;
  if (r.scheme) {
    t = r;
    t.path = RemoveDotSegments(r.path);
  } else {
    if (r.authority) {
      t.authority = r.authority;
      t.path = RemoveDotSegments(r.path);
      t.query = r.query;
    } else {
      if (r.path.empty()) {
        t.path = b.path;
        t.query = r.query ? r.query : b.query;
      } else {
        t.path = RemoveDotSegments(r.path.front() == '/' ? r.path : Merge(b, r.path));
        t.query = r.query;
      }
      t.authority = b.authority;
    }
    t.scheme = b.scheme;
  }
  t.fragment = r.fragment;
  return Join(t);
}

Origin OriginOf(std::string_view url) {
  const UriParts parts = Split(url);
  Origin origin;
  origin.scheme = Lower(parts.scheme.value_or(""));
  std::string_view authority = parts.authority ? std::string_view(*parts.authority) : "";
  if (IsAmbiguousAuthority(authority)) {
    origin.host = std::string(authority);
    return origin;
  }
  if (const auto at = authority.find('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // An IPv6 literal keeps its brackets; the port follows the last ":" after them.
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    origin.port = std::string(authority.substr(colon + 1));
    authority = authority.substr(0, colon);
  }
  // A host is compared as the transport resolves it: a name percent-decoded and in lower case,
  // an IPv4 address in its dotted-quad form, an IPv6 literal in one spelling per address.
  if (authority.starts_with("[")) {
    auto address = CanonicalIpv6(authority);
    origin.host = address ? std::move(*address) : Lower(authority);
  } else {
    origin.host = Lower(PercentDecode(authority));
    if (auto address = CanonicalIpv4(origin.host))
      origin.host = std::move(*address);
  }
  // A port is a decimal number: "08080" is port 8080.
  if (IsDecimal(origin.port))
    origin.port.erase(0, std::min(origin.port.find_first_not_of('0'), origin.port.size() - 1));
  if (origin.port.empty()) {
    origin.port = origin.scheme == "https" ? "443" : origin.scheme == "http" ? "80" : "";
  }
  return origin;
}

std::string SchemeOf(std::string_view url) {
  return Lower(Split(url).scheme.value_or(""));
}

} // namespace vx::uri

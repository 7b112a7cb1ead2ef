/*
 * Holds one request's URL template, parameters, headers and body, and runs the redirect loop
 * around the transport-specific InternalExecute. Parameters and headers live in NameValueLists,
 * which keep insertion order and, through Set, at most one entry per name. BuildUrl fills "{name}"
 * placeholders and appends the query each time it is called, so every exchange sees the current
 * state. Between hops, Execute rewrites url_, clears the parameter lists and strips headers, so
 * the next BuildUrl yields exactly the resolved Location.
 */
#include "runtime/rest/rest_request.h"

#include "runtime/errors.h"
#include "runtime/rest/ascii.h"
#include "runtime/rest/uri.h"

#include <algorithm>
#include <array>

namespace vx {
namespace {

// Replaces every occurrence of needle, letter case ignored.
std::string ReplaceAllIgnoreCase(std::string_view haystack, std::string_view needle,
                                 std::string_view replacement) {
  // Scans left to right and never rescans inserted text: "/a/{ID}/{id}" with needle "{id}" and
  // replacement "7" gives "/a/7/7".
  std::string out;
  std::size_t pos = 0;
  while (pos < haystack.size()) {
    if (haystack.size() - pos >= needle.size() &&
        EqualsIgnoreCase(haystack.substr(pos, needle.size()), needle)) {
      out += replacement;
      pos += needle.size();
    } else {
      out += haystack[pos++];
    }
  }
  return out;
}

bool IsRedirect(int status) {
  // 304 and the other 3xx codes not listed are returned to the caller, not followed.
  constexpr std::array kRedirects{300, 301, 302, 303, 307, 308};
  return std::find(kRedirects.begin(), kRedirects.end(), status) != kRedirects.end();
}

// Headers that describe a body, dropped when a redirect turns the request into a GET.
constexpr std::array<std::string_view, 7> kContentHeaders{
    "Content-Encoding", "Content-Language", "Content-Location", "Content-Type",
    "Content-Length",   "Digest",           "Last-Modified"};

// A NUL or other control character, which no URL holds and which a transport might cut or read
// differently from the checks made here.
bool HasControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

} // namespace

void NameValueList::Set(std::string_view name, std::string_view value) {
  const auto it = Locate(name);
  if (value.empty()) {
    if (it != entries_.end())
      entries_.erase(it);
  } else if (it != entries_.end()) {
    it->second = value;
  } else {
    entries_.emplace_back(std::string(name), std::string(value));
  }
}

void NameValueList::Remove(std::string_view name) {
  if (const auto it = Locate(name); it != entries_.end())
    entries_.erase(it);
}

const std::string* NameValueList::Find(std::string_view name) const {
  const auto it = const_cast<NameValueList*>(this)->Locate(name);
  return it == entries_.end() ? nullptr : &it->second;
}

// A linear scan that returns the first match; Set never appends a name it already finds, so that
// match is the only one.
std::vector<NameValueList::Entry>::iterator NameValueList::Locate(std::string_view name) {
  return std::find_if(entries_.begin(), entries_.end(),
                      [name](const Entry& entry) { return EqualsIgnoreCase(entry.first, name); });
}

void TRestRequest::AddQueryParam(std::string_view name, std::string_view value) {
  queryParams_.Set(name, value);
}

void TRestRequest::AddUrlParam(std::string_view name, std::string_view value) {
  urlParams_.Set(name, value);
}

void TRestRequest::AddHeader(std::string_view name, std::string_view value) {
  headers_.Set(name, value);
}

std::string TRestRequest::EncodeUrlParam(std::string_view value) const {
  return text::UrlEncode(value);
}

std::string TRestRequest::BuildUrl() const {
  std::string url = url_;
  for (const auto& [name, value] : urlParams_.Entries()) {
    url = ReplaceAllIgnoreCase(url, "{" + name + "}", EncodeUrlParam(value));
  }
  std::string query;
  for (const auto& [name, value] : queryParams_.Entries()) {
    text::AppendQueryParam(query, name, value);
  }
  if (!query.empty())
    url += "?" + query;
  return url;
}

std::shared_ptr<IRestResponse> TRestRequest::Execute() {
  for (const auto& [name, value] : headers_.Entries()) {
    // The length 3 is needed, because the literal alone would end at its NUL and that character
    // would never be searched for.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      throw EArgumentException("Header \"" + name + "\" holds a line break or NUL character");
    }
  }
  // Taken once, before any hop, so each later origin is compared with the URL first prepared, not
  // with the previous hop.
  const uri::Origin firstOrigin = uri::OriginOf(BuildUrl());
  int redirects = 0;
  for (;;) {
    // Kept for each turn of the loop because Location is resolved against the URL that produced
    // this answer.
    const std::string currentUrl = BuildUrl();
    std::shared_ptr<IRestResponse> response = InternalExecute();
    const int status = response->StatusCode();
    if (!IsRedirect(status))
      return response;

    // Counted before the limit check: with kMaxRedirects at 5, five redirects are followed and the
    // sixth redirect answer is returned.
    ++redirects;
    const std::string location = response->GetHeader("Location");
    if (location.empty() || redirects > kMaxRedirects || HasControlCharacter(location))
      return response;
    const std::string nextUrl = uri::Resolve(currentUrl, location);
    const std::string nextScheme = uri::SchemeOf(nextUrl);
    if (nextScheme != "http" && nextScheme != "https")
      return response;
    // An http(s) URL without a host ("https:/x.test/", "https:x.test") is not followed: the
    // transport would take a host from its path, one that the origin check never saw.
    const uri::Origin nextOrigin = uri::OriginOf(nextUrl);
    if (nextOrigin.host.empty())
      return response;
    if (nextScheme == "http" && uri::SchemeOf(currentUrl) == "https")
      return response;

    url_ = nextUrl;
    // nextUrl already carries the resolved query and filled placeholders; without clearing, the
    // next BuildUrl would append the old query again.
    urlParams_.Clear();
    queryParams_.Clear();
    headers_.Remove("Authorization");
    headers_.Remove("Cookie");
    if (!(nextOrigin == firstOrigin))
      headers_.Remove("Header");
    // 307 and 308, and 301 or 302 after any method other than POST, resend the method and body
    // unchanged; POST is matched ignoring case.
    if (status == 303 || ((status == 301 || status == 302) && EqualsIgnoreCase(method_, "POST"))) {
      method_ = "GET";
      body_.clear();
      for (const auto name : kContentHeaders)
        headers_.Remove(name);
    }
  }
}

} // namespace vx

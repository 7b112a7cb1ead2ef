#pragma once
// TRestRequest: one REST request being prepared and executed, and the redirect policy.
#include "runtime/rest/rest.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

// An ordered list of name-value entries whose names compare without regard to ASCII case.
class NameValueList {
public:
  using Entry = std::pair<std::string, std::string>;

  // Replaces the value of a present name in place, appends a new name, and removes the entry
  // when value is empty.
  void Set(std::string_view name, std::string_view value);
  void Remove(std::string_view name);
  // The value of name, or nullptr.
  const std::string* Find(std::string_view name) const;
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }
  const std::vector<Entry>& Entries() const { return entries_; }

private:
  std::vector<Entry>::iterator Locate(std::string_view name);
  std::vector<Entry> entries_;
};

// At most this many redirects are followed; the next redirect answer is returned.
inline constexpr int kMaxRedirects = 5;

class TRestRequest : public IRestRequest {
public:
  void SetUrl(std::string_view url) override { url_ = url; }
  void SetMethod(std::string_view httpMethod) override { method_ = httpMethod; }
  void SetLogger(std::shared_ptr<IRestLogger> logger) override { logger_ = std::move(logger); }
  void AddQueryParam(std::string_view name, std::string_view value) override;
  void AddUrlParam(std::string_view name, std::string_view value) override;
  void AddHeader(std::string_view name, std::string_view value) override;
  void AddBody(std::string_view value) override { body_ = value; }

  // Runs InternalExecute and follows redirects (300, 301, 302, 303, 307, 308) at most
  // kMaxRedirects times:
  //  - "Location" is resolved against the URL of the exchange that answered;
  //  - a Location that is not http(s), that leads from https to http, that gives no host, or
  //    that holds a control character (NUL included), is not followed;
  //  - "Authorization" and "Cookie" are dropped on every redirect, and "Header" too when the
  //    next URL's origin (scheme, host, port) differs from the URL first prepared;
  //  - 303, and 301/302 after POST, turn into a GET without body and content headers.
  // A header value holding CR, LF or NUL throws EArgumentException before anything is sent.
  std::shared_ptr<IRestResponse> Execute() override;

  void RemoveHeader(std::string_view name) { headers_.Remove(name); }
  // The URL of the next exchange: placeholders "{name}" replaced (case ignored) by encoded URL
  // parameters, then "?" and the encoded query parameters when there are any.
  std::string BuildUrl() const;

  const std::string& Url() const { return url_; }
  const std::string& Method() const { return method_; }
  const std::string& Body() const { return body_; }
  const NameValueList& Headers() const { return headers_; }
  const NameValueList& QueryParams() const { return queryParams_; }
  const NameValueList& UrlParams() const { return urlParams_; }
  const std::shared_ptr<IRestLogger>& Logger() const { return logger_; }

protected:
  virtual std::string EncodeUrlParam(std::string_view value) const;
  // One exchange for the current state of the request.
  virtual std::shared_ptr<IRestResponse> InternalExecute() = 0;

private:
  std::string url_;
  std::string method_;
  NameValueList queryParams_;
  NameValueList urlParams_;
  NameValueList headers_;
  std::string body_;
  std::shared_ptr<IRestLogger> logger_;
};

} // namespace vx

/*
 * Runs one HTTP exchange over a new platform transport and serves the answer's body in decoded
 * forms. InternalExecute fills a platform request from the request's method, URL, headers and
 * body, lets the optional event adjust it, logs it, sends it, and wraps the answer with its
 * transport in a THttpRestResponse. The response works lazily: Content inflates a gzip or deflate
 * body once and moves the received bytes out, ContentAsBytes copies that content once, and the
 * string accessors decode it by the Content-Type charset. TakeContentAsString marks the content
 * taken, so later string calls give empty text.
 */
#include "runtime/http/http_rest.h"

#include "runtime/errors.h"
#include "runtime/rest/ascii.h"
#include "runtime/text/charset.h"
#include "runtime/text/encoding.h"

#include <algorithm>
#include <zlib.h>

namespace vx {
namespace {

// The "charset" parameter of a Content-Type value, without quotes; "" when there is none.
std::string CharsetOf(std::string_view contentType) {
  auto pos = contentType.find(';');
  while (pos != std::string_view::npos) {
    // Each pass drops everything up to and including a ';', so the media type is never read and
    // the parameter runs to the next ';' or the end; for `text/plain; charset="x"` the value is
    // `"x"`, and its quotes go below.
    contentType.remove_prefix(pos + 1);
    pos = contentType.find(';');
    const std::string_view param = TrimSpaces(contentType.substr(0, pos));
    const auto eq = param.find('=');
    if (eq == std::string_view::npos ||
        !EqualsIgnoreCase(TrimSpaces(param.substr(0, eq)), "charset")) {
      // A parameter with no '=' or another name is skipped; the first charset parameter found
      // wins.
      continue;
    }
    std::string_view value = TrimSpaces(param.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
      value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
  }
  return {};
}

// Inflates a zlib (windowBits 15) or gzip (31) stream, refusing more than kMaxResponseBodyBytes.
std::string Inflate(std::string_view input, int windowBits) {
  z_stream zs{};
  if (inflateInit2(&zs, windowBits) != Z_OK) {
    throw EConvertError("Cannot start inflating the response body");
  }
  // Ends the zlib stream on every way out, the throws below included.
  struct InflateGuard {
    z_stream* zs;
    ~InflateGuard() { inflateEnd(zs); }
  } end{&zs};
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  zs.avail_in = static_cast<uInt>(input.size());
  std::string out;
  for (int rc = Z_OK; rc != Z_STREAM_END;) {
    const std::size_t used = out.size();
    // Each pass grows the output by up to 64 KiB but never past one byte over the limit, so a body
    // that inflates beyond kMaxResponseBodyBytes is caught below with at most one extra byte held.
    out.resize(std::min(used + 65536, kMaxResponseBodyBytes + 1));
    zs.next_out = reinterpret_cast<Bytef*>(out.data() + used);
    zs.avail_out = static_cast<uInt>(out.size() - used);
    rc = inflate(&zs, Z_NO_FLUSH);
    // Trims the room inflate left unused, so out holds only inflated bytes.
    out.resize(out.size() - zs.avail_out);
    // A truncated stream makes no progress and inflate reports an error, which ends the loop here
    // instead of letting it spin.
    if (rc != Z_OK && rc != Z_STREAM_END) {
      throw EConvertError(std::string("Invalid compressed response body: ") +
                          (zs.msg ? zs.msg : "unexpected end of data"));
    }
    if (out.size() > kMaxResponseBodyBytes)
      throw EConvertError("Inflated response body exceeds the limit of " +
                          std::to_string(kMaxResponseBodyBytes) + " bytes");
  }
  return out;
}

} // namespace

// Built on the first call, once even when several threads make that call together, and shared by
// every caller afterwards.
const std::shared_ptr<IRestRequestFactory>& DefaultRequestFactory() {
  static const std::shared_ptr<IRestRequestFactory> factory =
      std::make_shared<THttpRestRequestFactory>();
  return factory;
}

std::shared_ptr<IRestRequest> THttpRestRequestFactory::CreateRequest() {
  return std::make_shared<THttpRestRequest>(onClientCreated_);
}

std::shared_ptr<IRestResponse> THttpRestRequest::InternalExecute() {
  auto client = platform::CreateHttpTransport();
  platform::HttpRequest request;
  request.method = Method();
  request.url = BuildUrl();
  request.headers = Headers().Entries();
  request.body = Body();
  request.maxBodyBytes = kMaxResponseBodyBytes;
  // The event runs before logging, so the log shows the request as adjusted.
  if (onClientCreated_)
    onClientCreated_(*client, request);
  // The same tag is passed to both the request log and the response log.
  std::string tag;
  if (Logger())
    Logger()->LogRequest(request.method, request.url,
                         request.body.empty() ? nullptr : &request.body, tag);
  platform::HttpResponse answer = client->Send(request);
  // The response owns the transport for as long as it lives.
  auto response = std::make_shared<THttpRestResponse>(std::move(answer), std::move(client));
  if (Logger())
    Logger()->LogResponse(request.method, request.url, tag, response);
  return response;
}

THttpRestResponse::THttpRestResponse(platform::HttpResponse response,
                                     std::unique_ptr<platform::HttpTransport> client)
    : client_(std::move(client)), response_(std::move(response)) {}

// Names match without regard to case; a missing header gives "", and two lines "a" and "b" give
// "a, b".
std::string THttpRestResponse::GetHeader(std::string_view name) {
  std::string value;
  for (const auto& [headerName, headerValue] : response_.headers) {
    if (!EqualsIgnoreCase(headerName, name))
      continue;
    if (!value.empty())
      value += ", ";
    value += headerValue;
  }
  return value;
}

std::string& THttpRestResponse::Content() {
  if (contentLoaded_)
    return content_;
  // The whole trimmed value is compared, so "gzip, br" falls through and the body stays as
  // received.
  const std::string encoding(TrimSpaces(GetHeader("Content-Encoding")));
  if (response_.body.empty()) {
    content_ = {}; // whatever its label says, an empty body holds no compressed stream
  } else if (EqualsIgnoreCase(encoding, "gzip")) {
    content_ = Inflate(response_.body, 31);
  } else if (EqualsIgnoreCase(encoding, "deflate")) {
    content_ = Inflate(response_.body, 15);
  } else {
    content_ = std::move(response_.body);
  }
  // Empties the received body in every branch, including a moved-from one, so only content_ holds
  // the body from here on.
  response_.body = {};
  // Later calls return content_ as it is, so inflating happens at most once.
  contentLoaded_ = true;
  return content_;
}

const Bytes& THttpRestResponse::ContentAsBytes() {
  if (!bytesLoaded_) {
    const std::string& content = Content();
    // The copy is made once and the content stays in place for the string accessors.
    bytes_.assign(content.begin(), content.end());
    bytesLoaded_ = true;
  }
  return bytes_;
}

// The label of the charset the text is decoded by; "" for UTF-8.
std::string THttpRestResponse::TextCharset() {
  std::string charset = CharsetOf(GetHeader("Content-Type"));
  // An explicit UTF-8 label is mapped to "", so it takes the same RepairUtf8 path as a missing
  // charset.
  return text::IsUtf8Label(charset) ? std::string() : charset;
}

std::string THttpRestResponse::Decode(std::string_view charset, std::string_view raw) {
  if (charset.empty())
    return text::RepairUtf8(raw);
  // An empty result from DecodeCharset means the label is unknown, which becomes the error below.
  if (auto decoded = text::DecodeCharset(charset, raw))
    return std::move(*decoded);
  throw EConvertError("Unknown charset \"" + std::string(charset) +
                      "\" in the response's Content-Type");
}

std::string THttpRestResponse::ContentAsString() {
  const std::string charset = TextCharset();
  if (contentTaken_)
    return {};
  return Decode(charset, Content());
}

std::string THttpRestResponse::TakeContentAsString() {
  const std::string charset = TextCharset();
  if (contentTaken_)
    return {};
  std::string& content = Content();
  // Set before decoding, so content that failed to decode still counts as taken and later calls
  // give empty text.
  contentTaken_ = true;
  // The string is moved out whole only when no charset applies and its bytes are already valid
  // UTF-8; otherwise a decoded copy is returned.
  if (charset.empty() && text::IsValidUtf8(content))
    return std::move(content); // the text as received, with the room the transport left
  return Decode(charset, content);
}

} // namespace vx

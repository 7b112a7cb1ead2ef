#pragma once
// Exception types raised inside the library. None of them crosses the C boundary:
// the exports turn every failure into a reply envelope or a null result.
#include <stdexcept>
#include <string>

namespace vx {

// A value could not be converted (date-time text, integer text, base64 text, charset).
class EConvertError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// An argument the caller supplied is unusable ("Invalid BaseUrl").
class EArgumentException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A local time that does not exist in the local time zone (inside the hour skipped when
// daylight saving time begins) was asked to be converted to UTC.
class InvalidLocalTime : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

} // namespace vx

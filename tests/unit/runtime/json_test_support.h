#pragma once
// Helpers shared by the JSON layer's tests.
#include "runtime/errors.h"

#include <optional>
#include <string>

namespace vx {

// Runs f and returns the message of the EConvertError it raised, or nullopt when it raised none.
template <class F> std::optional<std::string> ConvertErrorMessage(F f) {
  try {
    f();
  } catch (const EConvertError& error) {
    return error.what();
  }
  return std::nullopt;
}

} // namespace vx

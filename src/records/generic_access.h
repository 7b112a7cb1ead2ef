#pragma once
// Type-generic access to the four JSON-form methods, for templates that handle many record types
// alike. Included by the generated records/records.h after TJsonConverter; T is any generated
// record or list class.
#include "records/record_engine.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace vx {

class TJsonConverter;

template <class T> json::ValuePtr ToJsonValue(const TJsonConverter& converter, const T* source) {
  return records::Write(converter, T::kTypeInfo, source);
}

// The same for records handed over, freed while the tree is made (see records::WriteConsumed).
template <class T>
json::ValuePtr ToJsonValue(const TJsonConverter& converter, std::unique_ptr<T> source) {
  return records::WriteConsumed(converter, T::kTypeInfo, source.release());
}

template <class T> std::string ToJson(const TJsonConverter& converter, const T* source) {
  return records::WriteText(converter, T::kTypeInfo, source);
}

// The body of a request to the service: as ToJson, but a record without members is always an
// empty object, whatever object it was read from.
template <class T> std::string ToRequestJson(const TJsonConverter& converter, const T* source) {
  return records::WriteText(converter, T::kTypeInfo, source, records::KeptObjects::Dropped);
}

template <class T>
std::unique_ptr<T> FromJsonValue(const TJsonConverter& converter, const json::Value* source) {
  return std::unique_ptr<T>(static_cast<T*>(records::Read(converter, T::kTypeInfo, source)));
}

template <class T>
std::unique_ptr<T> FromJson(const TJsonConverter& converter, std::string_view source) {
  return std::unique_ptr<T>(static_cast<T*>(records::ReadText(converter, T::kTypeInfo, source)));
}

// Text handed over (an rvalue std::string) is parsed without a copy and released early.
template <class T, std::same_as<std::string> Text>
std::unique_ptr<T> FromJson(const TJsonConverter& converter, Text&& source) {
  return std::unique_ptr<T>(
      static_cast<T*>(records::ReadOwnedText(converter, T::kTypeInfo, std::move(source))));
}

} // namespace vx

#pragma once
// The generic reader and writer of record JSON forms.
//
// Generated record classes are plain data plus one constant table each: a TypeInfo naming the
// type and, for a record, a MemberInfo per member (key, kind, presence, field offsets and the
// type of a nested object). Every rule of the JSON forms lives here, once, for all types.
//
// Records keep their fields as private data members of a standard-layout class (checked where
// the tables are generated), so the offsets are plain offsetof values.
#include "records/lists.h"
#include "runtime/json/custom_json_converter.h"
#include "runtime/json/value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::records {

// The member kinds that hold a primitive value, one row each: the kind, the converter's primitive
// operations for it (VX_JSON_PRIMITIVES), and how the library's own operations write it: as the
// writer's piece (String, Number or Bool) made by the last column from the field.
#define VX_PRIMITIVE_MEMBERS(MEMBER)                                                               \
  MEMBER(String, String, String, std::string_view)                                                 \
  MEMBER(Boolean, Boolean, Bool, bool)                                                             \
  MEMBER(Integer, Integer, Number, json::IntegerText)                                              \
  MEMBER(Int64, Int64, Number, json::IntegerText)                                                  \
  MEMBER(Double, Double, Number, json::FormatDouble)                                               \
  MEMBER(DateTime, TDateTime, String, text::DateTimeToISOUtc)                                      \
  MEMBER(Bytes, TBytes, String, text::BytesToBase64)

#define VX_MEMBER_KIND(Kind, ...) Kind,
enum class MemberKind : std::uint8_t {
  VX_PRIMITIVE_MEMBERS(VX_MEMBER_KIND) // String to Bytes, in the order of the list
  Object,   // a nested record, record list or string list held by records::Owned
  KeptJson, // the JSON object a record without members was read from (records::Owned<json::Value>)
};
#undef VX_MEMBER_KIND

enum class Presence : std::uint8_t { Optional, Required, Nested, Always };

enum class TypeKind : std::uint8_t { Record, RecordList, StringList };

struct TypeInfo;

struct MemberInfo {
  std::string_view key;
  MemberKind kind;
  Presence presence;
  std::uint32_t offset;
  std::uint32_t flagOffset; // Optional members only
  const TypeInfo* type;     // Object members only
};

// Type-erased operations on one generated class T. A "slot" is the Owned<T> field that holds a
// nested object of that type.
struct TypeOps {
  void* (*create)() = nullptr;
  void (*destroy)(void* object) noexcept = nullptr;
  void* (*slotGet)(const void* slot) noexcept = nullptr;
  void (*slotReset)(void* slot, void* object) noexcept = nullptr;
  std::size_t (*size)(const void* list) noexcept = nullptr;                  // record lists
  const void* (*at)(const void* list, std::size_t index) noexcept = nullptr; // record lists
  void (*reserve)(void* list, std::size_t count) = nullptr;                  // record lists
  void (*append)(void* list, void* item) = nullptr;                    // record lists; owns item
  void (*freeItem)(void* list, std::size_t index) noexcept = nullptr;  // record lists
  std::vector<std::string>* (*strings)(void* list) noexcept = nullptr; // string lists
  const std::vector<std::string>* (*constStrings)(const void* list) noexcept =
      nullptr; // string lists
};

struct TypeInfo {
  std::string_view name;
  TypeKind kind;
  const MemberInfo* members; // records
  std::size_t memberCount;   // records
  const TypeInfo* item;      // record lists
  const TypeOps* ops;
};

template <class T> struct Ops {
  static void* Create() { return new T(); }
  static void Destroy(void* object) noexcept { delete static_cast<T*>(object); }
  static void* SlotGet(const void* slot) noexcept {
    return static_cast<const Owned<T>*>(slot)->get();
  }
  static void SlotReset(void* slot, void* object) noexcept {
    static_cast<Owned<T>*>(slot)->reset(static_cast<T*>(object));
  }
  static std::size_t Size(const void* list) noexcept { return static_cast<const T*>(list)->size(); }
  static const void* At(const void* list, std::size_t index) noexcept {
    return (*static_cast<const T*>(list))[index];
  }
  static void Reserve(void* list, std::size_t count) { static_cast<T*>(list)->reserve(count); }
  static void Append(void* list, void* item) {
    using Item = typename T::ItemType;
    static_cast<T*>(list)->Add(std::unique_ptr<Item>(static_cast<Item*>(item)));
  }
  static void FreeItem(void* list, std::size_t index) noexcept {
    static_cast<T*>(list)->Free(index);
  }
  static std::vector<std::string>* Strings(void* list) noexcept { return static_cast<T*>(list); }
  static const std::vector<std::string>* ConstStrings(const void* list) noexcept {
    return static_cast<const T*>(list);
  }
};

template <class T>
inline constexpr TypeOps kRecordOps{.create = &Ops<T>::Create,
                                    .destroy = &Ops<T>::Destroy,
                                    .slotGet = &Ops<T>::SlotGet,
                                    .slotReset = &Ops<T>::SlotReset};
template <class T>
inline constexpr TypeOps kRecordListOps{.create = &Ops<T>::Create,
                                        .destroy = &Ops<T>::Destroy,
                                        .slotGet = &Ops<T>::SlotGet,
                                        .slotReset = &Ops<T>::SlotReset,
                                        .size = &Ops<T>::Size,
                                        .at = &Ops<T>::At,
                                        .reserve = &Ops<T>::Reserve,
                                        .append = &Ops<T>::Append,
                                        .freeItem = &Ops<T>::FreeItem};
template <class T>
inline constexpr TypeOps kStringListOps{.create = &Ops<T>::Create,
                                        .destroy = &Ops<T>::Destroy,
                                        .slotGet = &Ops<T>::SlotGet,
                                        .slotReset = &Ops<T>::SlotReset,
                                        .strings = &Ops<T>::Strings,
                                        .constStrings = &Ops<T>::ConstStrings};

template <class T, std::size_t N>
constexpr TypeInfo RecordType(std::string_view name, const MemberInfo (&members)[N]) {
  return {name, TypeKind::Record, members, N, nullptr, &kRecordOps<T>};
}
template <class T> constexpr TypeInfo RecordListType(std::string_view name, const TypeInfo& item) {
  return {name, TypeKind::RecordList, nullptr, 0, &item, &kRecordListOps<T>};
}
template <class T> constexpr TypeInfo StringListType(std::string_view name) {
  return {name, TypeKind::StringList, nullptr, 0, nullptr, &kStringListOps<T>};
}

// Whether a record without members writes the object it was read from (as answers keep what the
// service sent) or an empty object (as request bodies do: the service takes no members there).
enum class KeptObjects : std::uint8_t { Written, Dropped };

// A new JSON value for the object (JSON null for nullptr).
json::ValuePtr Write(const TCustomJsonConverter& converter, const TypeInfo& type,
                     const void* object);
// The same for an object handed over: each item of its record lists is freed once written, so
// that a long list and the tree made from it never exist side by side in full. The object itself
// is freed before returning, and on an error too.
json::ValuePtr WriteConsumed(const TCustomJsonConverter& converter, const TypeInfo& type,
                             void* object);
std::string WriteText(const TCustomJsonConverter& converter, const TypeInfo& type,
                      const void* object, KeptObjects kept = KeptObjects::Written);

// A new object owned by the caller, or nullptr when the value has the wrong kind (or, for
// ReadText, the text is not JSON). Conversion errors propagate; nothing partial survives them.
void* Read(const TCustomJsonConverter& converter, const TypeInfo& type, const json::Value* value);
void* ReadText(const TCustomJsonConverter& converter, const TypeInfo& type, std::string_view text);
// The same over text it takes over: parsed where it lies and released once the tree is built, so
// that a large answer is not held twice, nor beside the records made from it.
void* ReadOwnedText(const TCustomJsonConverter& converter, const TypeInfo& type,
                    std::string&& text);

} // namespace vx::records

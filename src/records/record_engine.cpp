#include "records/record_engine.h"

#include <utility>

namespace vx::records {

namespace {

// Owns a half-built object so that an error leaves nothing behind.
class Owned {
public:
  Owned(const TypeInfo& type, void* object) noexcept : type_(type), object_(object) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() {
    if (object_)
      type_.ops->destroy(object_);
  }
  void* get() const noexcept { return object_; }
  void* release() noexcept { return std::exchange(object_, nullptr); }

private:
  const TypeInfo& type_;
  void* object_;
};

template <class F> F& Field(void* record, std::uint32_t offset) noexcept {
  return *reinterpret_cast<F*>(static_cast<char*>(record) + offset);
}
template <class F> const F& Field(const void* record, std::uint32_t offset) noexcept {
  return *reinterpret_cast<const F*>(static_cast<const char*>(record) + offset);
}

bool IsWritten(const MemberInfo& member, const void* record) {
  switch (member.presence) {
  case Presence::Optional:
    return Field<bool>(record, member.flagOffset);
  case Presence::Nested:
    return member.type->ops->slotGet(static_cast<const char*>(record) + member.offset);
  case Presence::Required:
  case Presence::Always:
    break;
  }
  return true;
}

void WriteMembers(const TCustomJsonConverter& converter, const TypeInfo& type, const void* record,
                  json::Value* out) {
  const TJsonWrapper& json = converter.Json();
  for (std::size_t i = 0; i < type.memberCount; ++i) {
    const MemberInfo& member = type.members[i];
    if (!IsWritten(member, record))
      continue;
    const std::uint32_t at = member.offset;
    json::ValuePtr value;
    switch (member.kind) {
    case MemberKind::String:
      value = converter.StringToJsonValue(Field<std::string>(record, at));
      break;
    case MemberKind::Boolean:
      value = converter.BooleanToJsonValue(Field<bool>(record, at));
      break;
    case MemberKind::Integer:
      value = converter.IntegerToJsonValue(Field<std::int32_t>(record, at));
      break;
    case MemberKind::Int64:
      value = converter.Int64ToJsonValue(Field<std::int64_t>(record, at));
      break;
    case MemberKind::Double:
      value = converter.DoubleToJsonValue(Field<double>(record, at));
      break;
    case MemberKind::DateTime:
      value = converter.TDateTimeToJsonValue(Field<TDateTime>(record, at));
      break;
    case MemberKind::Bytes:
      value = converter.TBytesToJsonValue(Field<TBytes>(record, at));
      break;
    case MemberKind::Object:
      value = Write(converter, *member.type,
                    member.type->ops->slotGet(static_cast<const char*>(record) + at));
      break;
    case MemberKind::KeptJson:
      // A record without members gives back the object it was read from, unchanged.
      if (const json::Value* kept = Field<json::ValuePtr>(record, at).get()) {
        for (std::size_t k = 0; k < kept->MemberCount(); ++k)
          json.ObjAddProp(out, kept->MemberName(k), kept->MemberValue(k)->Clone());
      }
      continue;
    }
    json.ObjAddProp(out, member.key, std::move(value));
  }
}

void ReadMember(const TCustomJsonConverter& converter, const MemberInfo& member,
                const json::Value* value, void* record) {
  const std::uint32_t at = member.offset;
  switch (member.kind) {
  case MemberKind::String:
    Field<std::string>(record, at) = converter.StringFromJsonValue(value);
    break;
  case MemberKind::Boolean:
    Field<bool>(record, at) = converter.BooleanFromJsonValue(value);
    break;
  case MemberKind::Integer:
    Field<std::int32_t>(record, at) = converter.IntegerFromJsonValue(value);
    break;
  case MemberKind::Int64:
    Field<std::int64_t>(record, at) = converter.Int64FromJsonValue(value);
    break;
  case MemberKind::Double:
    Field<double>(record, at) = converter.DoubleFromJsonValue(value);
    break;
  case MemberKind::DateTime:
    Field<TDateTime>(record, at) = converter.TDateTimeFromJsonValue(value);
    break;
  case MemberKind::Bytes:
    Field<TBytes>(record, at) = converter.TBytesFromJsonValue(value);
    break;
  case MemberKind::Object:
    // A present key of the wrong kind stores null and frees what the constructor made.
    member.type->ops->slotReset(static_cast<char*>(record) + at,
                                Read(converter, *member.type, value));
    break;
  case MemberKind::KeptJson:
    break;
  }
  if (member.presence == Presence::Optional)
    Field<bool>(record, member.flagOffset) = true;
}

void* ReadRecord(const TCustomJsonConverter& converter, const TypeInfo& type,
                 const json::Value* value) {
  const TJsonWrapper& json = converter.Json();
  if (!json.IsObject(value))
    return nullptr;
  Owned record(type, type.ops->create());
  for (std::size_t i = 0; i < type.memberCount; ++i) {
    const MemberInfo& member = type.members[i];
    if (member.kind == MemberKind::KeptJson) {
      Field<json::ValuePtr>(record.get(), member.offset) = value->Clone();
      continue;
    }
    const json::Value* found = nullptr;
    if (json.ObjContains(value, member.key, found))
      ReadMember(converter, member, found, record.get());
  }
  return record.release();
}

void* ReadList(const TCustomJsonConverter& converter, const TypeInfo& type,
               const json::Value* value) {
  const TJsonWrapper& json = converter.Json();
  if (!json.IsArray(value))
    return nullptr;
  Owned list(type, type.ops->create());
  const std::size_t length = json.ArrayLength(value);
  if (type.kind == TypeKind::StringList) {
    std::vector<std::string>& strings = *type.ops->strings(list.get());
    strings.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
      strings.push_back(converter.StringFromJsonValue(json.ArrayGet(value, i)));
  } else {
    for (std::size_t i = 0; i < length; ++i)
      type.ops->append(list.get(), Read(converter, *type.item, json.ArrayGet(value, i)));
  }
  return list.release();
}

json::ValuePtr WriteList(const TCustomJsonConverter& converter, const TypeInfo& type,
                         const void* list) {
  const TJsonWrapper& json = converter.Json();
  json::ValuePtr out = json.CreateArray();
  if (type.kind == TypeKind::StringList) {
    for (const std::string& text : *type.ops->constStrings(list))
      json.ArrayAdd(out.get(), converter.StringToJsonValue(text));
  } else {
    const std::size_t size = type.ops->size(list);
    for (std::size_t i = 0; i < size; ++i)
      json.ArrayAdd(out.get(), Write(converter, *type.item, type.ops->at(list, i)));
  }
  return out;
}

} // namespace

json::ValuePtr Write(const TCustomJsonConverter& converter, const TypeInfo& type,
                     const void* object) {
  const TJsonWrapper& json = converter.Json();
  if (!object)
    return json.CreateNull();
  if (type.kind != TypeKind::Record)
    return WriteList(converter, type, object);
  json::ValuePtr out = json.CreateObject();
  WriteMembers(converter, type, object, out.get());
  return out;
}

std::string WriteText(const TCustomJsonConverter& converter, const TypeInfo& type,
                      const void* object) {
  return converter.Json().JsonValueToJson(*Write(converter, type, object));
}

void* Read(const TCustomJsonConverter& converter, const TypeInfo& type, const json::Value* value) {
  return type.kind == TypeKind::Record ? ReadRecord(converter, type, value)
                                       : ReadList(converter, type, value);
}

void* ReadText(const TCustomJsonConverter& converter, const TypeInfo& type, std::string_view text) {
  const json::ValuePtr value = converter.Json().JsonToJsonValue(text);
  return Read(converter, type, value.get());
}

} // namespace vx::records

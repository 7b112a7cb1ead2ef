#include "records/record_engine.h"

#include "records/json_converter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace vx::records {

// The field in which a record without members keeps the JSON object it was read from.
using KeptJsonField = Owned<json::Value>;

namespace {

// Owns a half-built object so that an error leaves nothing behind.
class ObjectGuard {
public:
  ObjectGuard(const TypeInfo& type, void* object) noexcept : type_(type), object_(object) {}
  ObjectGuard(const ObjectGuard&) = delete;
  ObjectGuard& operator=(const ObjectGuard&) = delete;
  ~ObjectGuard() {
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

// The type of a primitive member's field: what the converter's operation reads.
#define VX_FIELD_TYPE(Primitive)                                                                   \
  std::remove_cvref_t<decltype(std::declval<TCustomJsonConverter>().Primitive##FromJsonValue(      \
      nullptr))>

// The JSON value of a value member, made by the converter's primitive operation.
json::ValuePtr PrimitiveValue(const TCustomJsonConverter& converter, const MemberInfo& member,
                              const void* record) {
  switch (member.kind) {
#define VX_TO_JSON_VALUE(Kind, Primitive, ...)                                                     \
  case MemberKind::Kind:                                                                           \
    return converter.Primitive##ToJsonValue(Field<VX_FIELD_TYPE(Primitive)>(record, member.offset));
    VX_PRIMITIVE_MEMBERS(VX_TO_JSON_VALUE)
#undef VX_TO_JSON_VALUE
  case MemberKind::Object:
  case MemberKind::KeptJson:
    break;
  }
  return nullptr;
}

// Whether the converter makes its primitive values as the library's own operations do: no
// subclass overrides them, and they go through the plain wrapper. The engine then makes those
// values itself, held directly, instead of asking for one heap cell per value.
bool HasOwnPrimitives(const TCustomJsonConverter& converter) {
  const std::type_info& type = typeid(converter);
  return (type == typeid(TJsonConverter) || type == typeid(TCustomJsonConverter)) &&
         typeid(converter.Json()) == typeid(TJsonWrapper);
}

// A member's value as the library's own primitive operations make it (see HasOwnPrimitives),
// handed to the sink as the piece it is, with no json::Value made for it: a string, a number
// text or a Boolean.
template <class Sink>
void PutOwnPrimitive(Sink& sink, const MemberInfo& member, const void* record) {
  switch (member.kind) {
#define VX_PUT_OWN(Kind, Primitive, Piece, MakePiece)                                              \
  case MemberKind::Kind:                                                                           \
    sink.Piece(MakePiece(Field<VX_FIELD_TYPE(Primitive)>(record, member.offset)));                 \
    break;
    VX_PRIMITIVE_MEMBERS(VX_PUT_OWN)
#undef VX_PUT_OWN
  case MemberKind::Object:
  case MemberKind::KeptJson:
    break;
  }
}

// Which members are written, in which order and as what is decided here, once; the writer only
// places the pieces, into a tree (TreeWriter) or straight into text (TextWriter).
template <class Writer> void WriteObject(Writer& writer, const TypeInfo& type, const void* object) {
  const TCustomJsonConverter& converter = writer.Converter();
  if (!object) {
    writer.Primitive(converter.Json().CreateNull());
    return;
  }
  if (type.kind == TypeKind::StringList) {
    const auto& texts = *type.ops->constStrings(object);
    writer.BeginArray(texts.size());
    for (const std::string& text : texts)
      writer.ListString(text);
    writer.EndArray();
    return;
  }
  if (type.kind == TypeKind::RecordList) {
    const std::size_t size = type.ops->size(object);
    writer.BeginArray(size);
    for (std::size_t i = 0; i < size; ++i) {
      WriteObject(writer, *type.item, type.ops->at(object, i));
      if (writer.Consumes()) // the writer owns the object (see WriteConsumed)
        type.ops->freeItem(const_cast<void*>(object), i);
    }
    writer.EndArray();
    return;
  }
  writer.BeginObject(type.memberCount);
  for (std::size_t i = 0; i < type.memberCount; ++i) {
    const MemberInfo& member = type.members[i];
    if (!IsWritten(member, object))
      continue;
    if (member.kind == MemberKind::KeptJson) {
      // A record without members gives back the object it was read from, unchanged, unless the
      // text goes to the service, which takes such a record as an empty object.
      const json::Value* kept = Field<KeptJsonField>(object, member.offset).get();
      if (kept && writer.Kept() == KeptObjects::Written) {
        for (std::size_t k = 0; k < kept->MemberCount(); ++k)
          writer.KeptMember(kept->MemberName(k), *kept->MemberValue(k));
      }
      continue;
    }
    writer.Key(member.key);
    if (member.kind == MemberKind::Object)
      WriteObject(writer, *member.type,
                  member.type->ops->slotGet(static_cast<const char*>(object) + member.offset));
    else
      writer.MemberValue(member, object);
  }
  writer.EndObject();
}

// Builds a tree through the wrapper, for converters or wrappers of the host's own (see
// HasOwnPrimitives): each container is filled while open and added to its parent (under the key
// given before it) when it closes.
class TreeWriter {
public:
  TreeWriter(const TCustomJsonConverter& converter, bool consumes)
      : converter_(converter), json_(converter.Json()), consumes_(consumes) {}

  bool Consumes() const noexcept { return consumes_; }
  const TCustomJsonConverter& Converter() const noexcept { return converter_; }
  KeptObjects Kept() const noexcept { return KeptObjects::Written; }

  void Key(std::string_view key) { key_ = key; }
  // Added straight to the object, so that a member named "" goes out too: the object is kept
  // whole, as it was read.
  void KeptMember(std::string_view name, const json::Value& value) {
    open_.back().container->Add(name, value.Clone());
  }
  void Primitive(json::ValuePtr value) { Place(std::move(value)); }
  void MemberValue(const MemberInfo& member, const void* record) {
    Place(PrimitiveValue(converter_, member, record));
  }
  void ListString(std::string_view text) { Place(converter_.StringToJsonValue(text)); }
  // The sizes are known (or, for objects, bounded) up front, so each container gets its block
  // once instead of growing by doubling.
  void BeginObject(std::size_t memberCount) { Push(json_.CreateObject(), memberCount); }
  void BeginArray(std::size_t size) { Push(json_.CreateArray(), size); }
  void EndObject() { Close(); }
  void EndArray() { Close(); }
  json::ValuePtr Result() { return std::move(result_); }

private:
  struct Open {
    json::ValuePtr container;
    std::string_view key; // its key in the parent object
  };

  void Push(json::ValuePtr container, std::size_t count) {
    container->Reserve(count);
    open_.push_back({std::move(container), key_});
  }
  void Place(json::ValuePtr value, std::string_view key) {
    if (open_.empty())
      result_ = std::move(value);
    else if (json_.IsArray(open_.back().container.get()))
      json_.ArrayAdd(open_.back().container.get(), std::move(value));
    else
      json_.ObjAddProp(open_.back().container.get(), key, std::move(value));
  }
  void Place(json::ValuePtr value) { Place(std::move(value), key_); }
  void Close() {
    Open closed = std::move(open_.back());
    open_.pop_back();
    Place(std::move(closed.container), closed.key);
  }

  const TCustomJsonConverter& converter_;
  const TJsonWrapper& json_;
  const bool consumes_;
  std::vector<Open> open_;
  std::string_view key_;
  json::ValuePtr result_;
};

// Builds the tree bottom-up with the library's own primitives, as the parser builds one: each
// container is cut at its end into a block of exactly its size, and containers and long texts
// come from shared chunks, so a long list costs a few large allocations instead of several
// per record.
class BuilderWriter {
public:
  BuilderWriter(const TCustomJsonConverter& converter, bool consumes)
      : converter_(converter), consumes_(consumes) {}

  bool Consumes() const noexcept { return consumes_; }
  const TCustomJsonConverter& Converter() const noexcept { return converter_; }
  KeptObjects Kept() const noexcept { return KeptObjects::Written; }

  void Key(std::string_view key) {
    ++open_.back().count;
    tree_.Key(key);
  }
  void KeptMember(std::string_view name, const json::Value& value) {
    Key(name);
    tree_.Add(std::move(*value.Clone()));
  }
  void Primitive(json::ValuePtr value) {
    Element();
    tree_.Add(std::move(*value));
  }
  void MemberValue(const MemberInfo& member, const void* record) {
    Element();
    Pieces pieces{tree_};
    PutOwnPrimitive(pieces, member, record);
  }
  void ListString(std::string_view text) {
    Element();
    tree_.String(text);
  }
  void BeginObject(std::size_t) { Open(false); }
  void BeginArray(std::size_t) { Open(true); }
  void EndObject() { tree_.EndObject(Close()); }
  void EndArray() { tree_.EndArray(Close()); }
  json::ValuePtr Result() { return tree_.Result(); }

private:
  // Where PutOwnPrimitive's pieces go.
  struct Pieces {
    json::TreeBuilder& tree;
    void String(std::string_view text) { tree.String(text); }
    void Number(std::string_view text) { tree.Number(text); }
    void Bool(bool value) { tree.Add(json::Value::BoolValue(value)); }
  };

  // An object counts its keys, an array its elements.
  struct Container {
    bool isArray;
    std::size_t count;
  };

  void Element() {
    if (!open_.empty() && open_.back().isArray)
      ++open_.back().count;
  }
  void Open(bool isArray) {
    Element();
    open_.push_back({isArray, 0});
  }
  std::size_t Close() {
    const std::size_t count = open_.back().count;
    open_.pop_back();
    return count;
  }

  const TCustomJsonConverter& converter_;
  const bool consumes_;
  json::TreeBuilder tree_;
  std::vector<Container> open_;
};

// Appends compact text, each primitive written as the value the converter made for it. Schema keys
// are identifiers and need no escaping.
class TextWriter {
public:
  TextWriter(const TCustomJsonConverter& converter, KeptObjects kept)
      : converter_(converter), ownPrimitives_(HasOwnPrimitives(converter)), kept_(kept) {}

  const TCustomJsonConverter& Converter() const noexcept { return converter_; }
  KeptObjects Kept() const noexcept { return kept_; }
  bool Consumes() const noexcept { return false; }

  void Key(std::string_view key) {
    Separate('{');
    text_ += '"';
    text_ += key;
    text_ += "\":";
    afterKey_ = true;
  }
  void KeptMember(std::string_view name, const json::Value& value) {
    Separate('{');
    json::WriteTo(*json::Value::MakeString(name), text_);
    text_ += ':';
    json::WriteTo(value, text_);
  }
  void Primitive(json::ValuePtr value) { Primitive(*value); }
  void Primitive(const json::Value& value) {
    StartValue();
    json::WriteTo(value, text_);
  }
  // With the library's own primitives, the text of each value is appended directly.
  void MemberValue(const MemberInfo& member, const void* record) {
    if (!ownPrimitives_)
      return Primitive(PrimitiveValue(converter_, member, record));
    StartValue();
    Pieces pieces{text_};
    PutOwnPrimitive(pieces, member, record);
  }
  void ListString(std::string_view text) {
    if (!ownPrimitives_)
      return Primitive(converter_.StringToJsonValue(text));
    StartValue();
    json::WriteStringTo(text, text_);
  }
  void BeginObject(std::size_t) {
    StartValue();
    text_ += '{';
  }
  void BeginArray(std::size_t) {
    StartValue();
    text_ += '[';
  }
  void EndObject() { text_ += '}'; }
  void EndArray() { text_ += ']'; }
  std::string Result() { return std::move(text_); }

private:
  // Where PutOwnPrimitive's pieces go.
  struct Pieces {
    std::string& text;
    void String(std::string_view value) { json::WriteStringTo(value, text); }
    void Number(std::string_view value) { text += value; }
    void Bool(bool value) { text += value ? "true" : "false"; }
  };

  void Separate(char opening) {
    if (!text_.empty() && text_.back() != opening)
      text_ += ',';
  }
  // A value right after its key needs no separator; an array element does, unless it is first.
  void StartValue() {
    if (!std::exchange(afterKey_, false))
      Separate('[');
  }

  const TCustomJsonConverter& converter_;
  const bool ownPrimitives_;
  KeptObjects kept_;
  std::string text_;
  bool afterKey_ = false;
};

// The value of each member's key in the object (the first of duplicates), or nullptr when absent.
// One pass over the object's keys: they mostly arrive in declaration order, so the search for a
// key starts right after the member that matched the previous one.
void FindMembers(const TypeInfo& type, json::Value& object, json::Value** found) {
  const std::size_t count = type.memberCount;
  std::fill_n(found, count, nullptr);
  std::size_t next = 0;
  for (std::size_t k = 0; k < object.MemberCount(); ++k) {
    const std::string_view name = object.MemberName(k);
    for (std::size_t probe = 0; probe < count; ++probe) {
      const std::size_t i = next + probe < count ? next + probe : next + probe - count;
      if (type.members[i].key != name)
        continue;
      if (!found[i])
        found[i] = object.MemberValue(k);
      next = i + 1;
      break;
    }
  }
}

// Reads records and lists from a tree. A consuming reader works on a tree of its own (the one
// ReadText parsed): it frees each list item's subtree once the item is read, so that a long list
// and the records made from it never exist side by side in full, and it moves kept objects
// instead of copying them. Any other reader leaves the tree untouched.
class Reader {
public:
  Reader(const TCustomJsonConverter& converter, bool consume) noexcept
      : converter_(converter), consume_(consume) {}

  void* Read(const TypeInfo& type, json::Value* value) {
    return type.kind == TypeKind::Record ? ReadRecord(type, value) : ReadList(type, value);
  }

private:
  void Free(json::Value& value) {
    if (consume_)
      value = json::Value();
  }

  void ReadMember(const MemberInfo& member, json::Value* value, void* record) {
    const std::uint32_t at = member.offset;
    switch (member.kind) {
#define VX_FROM_JSON_VALUE(Kind, Primitive, ...)                                                   \
  case MemberKind::Kind:                                                                           \
    Field<VX_FIELD_TYPE(Primitive)>(record, at) = converter_.Primitive##FromJsonValue(value);      \
    break;
      VX_PRIMITIVE_MEMBERS(VX_FROM_JSON_VALUE)
#undef VX_FROM_JSON_VALUE
    case MemberKind::Object:
      // A present key of the wrong kind stores null and frees what the constructor made.
      member.type->ops->slotReset(static_cast<char*>(record) + at, Read(*member.type, value));
      break;
    case MemberKind::KeptJson:
      break;
    }
    if (member.presence == Presence::Optional)
      Field<bool>(record, member.flagOffset) = true;
  }

  void* ReadRecord(const TypeInfo& type, json::Value* value) {
    if (!converter_.Json().IsObject(value))
      return nullptr;
    ObjectGuard record(type, type.ops->create());
    // Small records look their members up in place; the frame stays small for deep nesting.
    constexpr std::size_t kLocal = 32;
    json::Value* local[kLocal];
    std::unique_ptr<json::Value*[]> heap;
    json::Value** found = local;
    if (type.memberCount > kLocal) {
      heap = std::make_unique<json::Value*[]>(type.memberCount);
      found = heap.get();
    }
    FindMembers(type, *value, found);
    for (std::size_t i = 0; i < type.memberCount; ++i) {
      const MemberInfo& member = type.members[i];
      if (member.kind == MemberKind::KeptJson)
        Field<KeptJsonField>(record.get(), member.offset)
            .reset(consume_ ? new json::Value(std::move(*value)) : value->Clone().release());
      else if (found[i])
        ReadMember(member, found[i], record.get());
    }
    return record.release();
  }

  void* ReadList(const TypeInfo& type, json::Value* value) {
    if (!converter_.Json().IsArray(value))
      return nullptr;
    ObjectGuard list(type, type.ops->create());
    const std::size_t length = value->Size();
    if (type.kind == TypeKind::StringList) {
      std::vector<std::string>& strings = *type.ops->strings(list.get());
      strings.reserve(length);
      for (std::size_t i = 0; i < length; ++i)
        strings.push_back(converter_.StringFromJsonValue(value->At(i)));
    } else {
      type.ops->reserve(list.get(), length);
      for (std::size_t i = 0; i < length; ++i) {
        type.ops->append(list.get(), Read(*type.item, value->At(i)));
        Free(*value->At(i));
      }
    }
    return list.release();
  }

  const TCustomJsonConverter& converter_;
  const bool consume_;
};

} // namespace

namespace {

json::ValuePtr WriteTree(const TCustomJsonConverter& converter, const TypeInfo& type,
                         const void* object, bool consumes) {
  if (HasOwnPrimitives(converter)) {
    BuilderWriter writer(converter, consumes);
    WriteObject(writer, type, object);
    return writer.Result();
  }
  TreeWriter writer(converter, consumes);
  WriteObject(writer, type, object);
  return writer.Result();
}

} // namespace

json::ValuePtr Write(const TCustomJsonConverter& converter, const TypeInfo& type,
                     const void* object) {
  return WriteTree(converter, type, object, false);
}

json::ValuePtr WriteConsumed(const TCustomJsonConverter& converter, const TypeInfo& type,
                             void* object) {
  const ObjectGuard owned(type, object);
  return WriteTree(converter, type, object, true);
}

std::string WriteText(const TCustomJsonConverter& converter, const TypeInfo& type,
                      const void* object, KeptObjects kept) {
  TextWriter writer(converter, kept);
  WriteObject(writer, type, object);
  return writer.Result();
}

void* Read(const TCustomJsonConverter& converter, const TypeInfo& type, const json::Value* value) {
  // A reader that does not consume never writes to the tree.
  return Reader(converter, false).Read(type, const_cast<json::Value*>(value));
}

void* ReadText(const TCustomJsonConverter& converter, const TypeInfo& type, std::string_view text) {
  const json::ValuePtr value = converter.Json().JsonToJsonValue(text);
  return Reader(converter, true).Read(type, value.get());
}

void* ReadOwnedText(const TCustomJsonConverter& converter, const TypeInfo& type,
                    std::string&& text) {
  const json::ValuePtr value = converter.Json().OwnedJsonToJsonValue(std::move(text));
  return Reader(converter, true).Read(type, value.get());
}

} // namespace vx::records

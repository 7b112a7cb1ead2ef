// Round trip of every generated type: a JSON sample holding every member of the type (built from
// its member table) is read through the type's named FromJson methods and written back through
// its named ToJson methods, and the text must come back unchanged. It names no type of its own:
// the generated type list drives it, so a type added to the schema is covered without an edit.
#include "records/records.h"
#include "support/time_zone.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vx {
namespace {

// Nested records stop here, so that self-typed and mutually nested records stay finite.
constexpr int kSampleDepth = 3;

json::ValuePtr Sample(const records::TypeInfo& type, int depth);

json::ValuePtr MemberSample(const records::MemberInfo& member, int depth) {
  using records::MemberKind;
  switch (member.kind) {
  case MemberKind::String:
    return json::Value::MakeString("t\xC4\x9F \"q\"\n" + std::string(member.key));
  case MemberKind::Boolean:
    return json::Value::MakeBool(true);
  case MemberKind::Integer:
    return json::Value::MakeNumber("-2147483648");
  case MemberKind::Int64:
    return json::Value::MakeNumber("9007199254740993");
  case MemberKind::Double:
    return json::Value::MakeNumber("1.5");
  case MemberKind::DateTime:
    return json::Value::MakeString("2024-02-29T13:14:15.678Z");
  case MemberKind::Bytes:
    return json::Value::MakeString("AAEC/w==");
  case MemberKind::Object:
    if (member.type->kind == records::TypeKind::Record && depth >= kSampleDepth)
      return nullptr;
    return Sample(*member.type, depth + 1);
  case MemberKind::KeptJson:
    break;
  }
  return nullptr;
}

// A value of the type's JSON form with every member present.
json::ValuePtr Sample(const records::TypeInfo& type, int depth) {
  switch (type.kind) {
  case records::TypeKind::StringList: {
    json::ValuePtr list = json::Value::MakeArray();
    for (const char* text : {"a", "", "\xC4\xB1"})
      list->Append(json::Value::MakeString(text));
    return list;
  }
  case records::TypeKind::RecordList: {
    json::ValuePtr list = json::Value::MakeArray();
    if (depth < kSampleDepth)
      list->Append(Sample(*type.item, depth + 1));
    list->Append(json::Value::MakeNull());
    return list;
  }
  case records::TypeKind::Record:
    break;
  }
  json::ValuePtr record = json::Value::MakeObject();
  for (std::size_t i = 0; i < type.memberCount; ++i) {
    const records::MemberInfo& member = type.members[i];
    if (member.kind == records::MemberKind::KeptJson) {
      json::ValuePtr kept = json::Parse(R"({"kept":[1,{"x":null}],"n":"v","":0,"kept":2.50})");
      for (std::size_t k = 0; k < kept->MemberCount(); ++k)
        record->Add(kept->MemberName(k), kept->MemberValue(k)->Clone());
    } else if (json::ValuePtr value = MemberSample(member, depth)) {
      record->Add(member.key, std::move(value));
    }
  }
  return record;
}

struct TypeCase {
  const records::TypeInfo* type;
  std::string_view methods;
  // Reads the text with the type's named FromJson method and writes it back with its ToJson
  // method, then the same through FromJsonValue and ToJsonValue; the two texts joined by "|".
  std::optional<std::string> (*named)(const TJsonConverter&, std::string_view);
};

// A failing case names its type instead of printing the bytes of the case.
void PrintTo(const TypeCase& type, std::ostream* out) {
  *out << type.type->name;
  if (type.methods != type.type->name)
    *out << " (converter methods " << type.methods << ")";
}

std::string PrintName(const testing::TestParamInfo<TypeCase>& info) {
  std::string name(info.param.type->name);
  for (char& c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      c = '_';
  return name;
}

// One call site per type, and only for what is generated per type: the named methods. The
// generic templates forward T::kTypeInfo to the engine, which the tests below call directly.
#define VX_RECORD_TYPE(Class, Methods)                                                             \
  TypeCase{&Class::kTypeInfo, #Methods,                                                            \
           [](const TJsonConverter& c, std::string_view text) -> std::optional<std::string> {      \
             const std::unique_ptr<Class> fromText = c.Methods##FromJson(text);                    \
             if (!fromText)                                                                        \
               return std::nullopt;                                                                \
             const json::ValuePtr value = json::Parse(text);                                       \
             const std::unique_ptr<Class> fromValue = c.Methods##FromJsonValue(value.get());       \
             if (!fromValue)                                                                       \
               return std::nullopt;                                                                \
             return c.Methods##ToJson(fromText.get()) + "|" +                                      \
                    json::Write(*c.Methods##ToJsonValue(fromValue.get()));                         \
           }},

const TypeCase kTypes[] = {
#include "records/types.inc"
};
#undef VX_RECORD_TYPE

// The engine's own entry points, which every generic template forwards to, with one type's
// table: read from a value, from text and from text handed over, then written as a value, as
// text and as a value from an object handed over; the four texts joined by "|".
std::optional<std::string> EngineRoundTrip(const TJsonConverter& c, const records::TypeInfo& type,
                                           const json::Value* value) {
  using Object = std::unique_ptr<void, void (*)(void*) noexcept>;
  const auto own = [&](void* object) { return Object(object, type.ops->destroy); };
  Object fromValue = own(records::Read(c, type, value));
  const std::string text = json::Write(*value);
  const Object fromText = own(records::ReadText(c, type, text));
  const Object fromOwnedText = own(records::ReadOwnedText(c, type, std::string(text)));
  if (!fromValue || !fromText || !fromOwnedText)
    return std::nullopt;
  std::string written = json::Write(*records::Write(c, type, fromValue.get())) + "|" +
                        records::WriteText(c, type, fromText.get()) + "|" +
                        records::WriteText(c, type, fromOwnedText.get()) + "|";
  return written + json::Write(*records::WriteConsumed(c, type, fromValue.release()));
}

class RoundTrip : public testing::TestWithParam<TypeCase> {
protected:
  // Date-times are read into local time and written back as UTC; a zone without daylight saving
  // time keeps that exact.
  static void SetUpTestSuite() { zone_.emplace("Europe/Istanbul"); }
  static void TearDownTestSuite() { zone_.reset(); }

  TJsonConverter converter_;

private:
  static inline std::optional<test::ScopedTimeZone> zone_;
};

TEST_P(RoundTrip, EveryMemberComesBackUnchanged) {
  const TypeCase& type = GetParam();
  SCOPED_TRACE(std::string(type.type->name));
  const json::ValuePtr sample = Sample(*type.type, 0);
  const std::string text = json::Write(*sample);

  EXPECT_EQ(type.named(converter_, text), text + "|" + text);
  EXPECT_EQ(EngineRoundTrip(converter_, *type.type, sample.get()),
            text + "|" + text + "|" + text + "|" + text);
}

TEST_P(RoundTrip, NilAndWrongKindsGiveNil) {
  const TypeCase& type = GetParam();
  const bool isRecord = type.type->kind == records::TypeKind::Record;
  EXPECT_EQ(type.named(converter_, "not json"), std::nullopt);
  EXPECT_EQ(type.named(converter_, isRecord ? "[]" : "{}"), std::nullopt);
  EXPECT_EQ(type.named(converter_, "null"), std::nullopt);
  EXPECT_EQ(type.named(converter_, "\"text\""), std::nullopt);
  EXPECT_EQ(json::Write(*records::Write(converter_, *type.type, nullptr)), "null");
}

INSTANTIATE_TEST_SUITE_P(AllTypes, RoundTrip, testing::ValuesIn(kTypes), PrintName);

// The generic templates, on one record list type: each one forwards to the engine with its type.
TEST(GenericAccess, EveryTemplateRoundTrips) {
  const test::ScopedTimeZone zone("Europe/Istanbul");
  const TJsonConverter c;
  const json::ValuePtr sample = Sample(TLogItemDtoList::kTypeInfo, 0);
  const std::string text = json::Write(*sample);
  ASSERT_NE(text, "[null]");

  std::unique_ptr<TLogItemDtoList> fromValue = FromJsonValue<TLogItemDtoList>(c, sample.get());
  const std::unique_ptr<TLogItemDtoList> fromText = FromJson<TLogItemDtoList>(c, text);
  const std::unique_ptr<TLogItemDtoList> fromOwnedText =
      FromJson<TLogItemDtoList>(c, std::string(text));
  ASSERT_TRUE(fromValue && fromText && fromOwnedText);
  EXPECT_EQ(json::Write(*ToJsonValue(c, fromValue.get())), text);
  EXPECT_EQ(ToJson(c, fromText.get()), text);
  EXPECT_EQ(ToRequestJson(c, fromOwnedText.get()), text);
  EXPECT_EQ(json::Write(*ToJsonValue(c, std::move(fromValue))), text);
}

} // namespace
} // namespace vx

// Round trip of every generated type: a JSON sample holding every member of the type (built from
// its member table) is read through the type's named FromJson method and written back through
// its named ToJson method, and the text must come back unchanged. It names no type of its own:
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
  // Reads the text with the named FromJson method and writes it back with the named ToJson one.
  std::optional<std::string> (*named)(const TJsonConverter&, std::string_view);
  // The same through the generic templates and the value-level methods.
  std::optional<std::string> (*generic)(const TJsonConverter&, const json::Value*);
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

#define VX_RECORD_TYPE(Class, Methods)                                                             \
  TypeCase{&Class::kTypeInfo, #Methods,                                                            \
           [](const TJsonConverter& c, std::string_view text) -> std::optional<std::string> {      \
             std::unique_ptr<Class> object = c.Methods##FromJson(text);                            \
             if (!object)                                                                          \
               return std::nullopt;                                                                \
             return c.Methods##ToJson(object.get());                                               \
           },                                                                                      \
           [](const TJsonConverter& c, const json::Value* value) -> std::optional<std::string> {   \
             std::unique_ptr<Class> object = FromJsonValue<Class>(c, value);                       \
             if (!object)                                                                          \
               return std::nullopt;                                                                \
             if (c.Methods##FromJsonValue(value) == nullptr)                                       \
               return std::nullopt;                                                                \
             std::string written = json::Write(*c.Methods##ToJsonValue(object.get())) + "|" +      \
                                   ToJson(c, object.get()) + "|" +                                 \
                                   json::Write(*ToJsonValue(c, object.get())) + "|";               \
             return written + json::Write(*ToJsonValue(c, std::move(object))); /* consumed */      \
           }},

const TypeCase kTypes[] = {
#include "records/types.inc"
};
#undef VX_RECORD_TYPE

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

  EXPECT_EQ(type.named(converter_, text), text);
  EXPECT_EQ(type.generic(converter_, sample.get()), text + "|" + text + "|" + text + "|" + text);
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

} // namespace
} // namespace vx

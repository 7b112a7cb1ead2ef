#include "runtime/json/value.h"
#include "runtime/text/encoding.h"
#include "support/utf8_pieces.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace vx::json {
namespace {

using namespace std::string_literals;

// Both entry points, from a view of the text (parsed from a copy) and from text handed over
// (parsed where it lies), must read every text alike.
template <class Check> void ForBothParses(const std::string& text, Check check) {
  {
    SCOPED_TRACE("Parse");
    check(Parse(text));
  }
  {
    SCOPED_TRACE("ParseOwned");
    check(ParseOwned(std::string(text)));
  }
}

std::string Nested(int depth, std::string_view open, std::string_view inner,
                   std::string_view close) {
  std::string text;
  for (int i = 0; i < depth; ++i)
    text += open;
  text += inner;
  for (int i = 0; i < depth; ++i)
    text += close;
  return text;
}

TEST(JsonWrite, EscapesStringsPerRfc8259) {
  struct Case {
    std::string text;
    std::string written;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"q\"b\\s", R"("q\"b\\s")"},
      {"line\nbreak\ttab", R"("line\nbreak\ttab")"},
      {"\b\f\r", R"("\b\f\r")"},
      {"\x01\x1f", R"("\u0001\u001F")"},
      {"a\0b"s, R"("a\u0000b")"},
      {"/ \x7f", "\"/ \x7f\""},
      {"Çağrı Şirketi ğ €😀", R"("Çağrı Şirketi ğ €😀")"},
      {"a string longer than the inline size \"x\"",
       R"("a string longer than the inline size \"x\"")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(Write(*Value::MakeString(c.text)), c.written);
    // Names are escaped the same way.
    auto object = Value::MakeObject();
    object->Add(c.text, Value::MakeNull());
    EXPECT_EQ(Write(*object), "{" + c.written + ":null}");
  }
}

// The host's UTF-16 reply is written straight from the tree; it must be exactly the UTF-8 text
// converted, invalid bytes included, whatever a string's length and wherever its escapes and
// multi-byte characters fall against the writer's 16-byte blocks.
TEST(JsonWrite, Utf16IsTheTextConverted) {
  const auto& pieces = test::TrickyUtf8Pieces();
  for (std::size_t width = 0; width <= 40; width += 7) {
    for (const std::string& piece : pieces) {
      for (const std::string& other : pieces) {
        const std::string text =
            std::string(width, 'x') + piece + other + std::string(width % 5, 'y');
        auto object = Value::MakeObject();
        object->Add(text, Value::MakeString(text));
        object->Add("n", Value::MakeNumber("-1.5e3"));
        auto list = Value::MakeArray();
        list->Append(Value::MakeString(piece));
        list->Append(Value::MakeBool(false));
        list->Append(Value::MakeNull());
        object->Add("list", std::move(list));

        const std::string utf8 = Write(*object);
        std::u16string utf16(Utf16Size(*object), u'\0');
        const char16_t* end = WriteUtf16(*object, utf16.data());
        SCOPED_TRACE(utf8);
        ASSERT_EQ(end, utf16.data() + utf16.size());
        EXPECT_EQ(utf16, text::Utf8ToUtf16(utf8));
      }
    }
  }
  std::u16string empty(Utf16Size(*Value::MakeObject()), u'\0');
  WriteUtf16(*Value::MakeObject(), empty.data());
  EXPECT_EQ(empty, u"{}");
}

TEST(JsonWrite, IsCompactAndKeepsInsertionOrder) {
  auto inner = Value::MakeArray();
  inner->Append(Value::MakeNumber("1.50"));
  inner->Append(Value::MakeBool(true));
  inner->Append(Value::MakeBool(false));
  inner->Append(Value::MakeNull());
  inner->Append(Value::MakeObject());
  inner->Append(Value::MakeArray());
  auto root = Value::MakeObject();
  root->Add("z", Value::MakeString("last letter"));
  root->Add("a", std::move(inner));
  root->Add("z", Value::MakeNumber("-2e10"));
  EXPECT_EQ(Write(*root), R"({"z":"last letter","a":[1.50,true,false,null,{},[]],"z":-2e10})");

  auto spaced = Parse(" {\n \"a\" : [ 1 , { } , \"x\" ] ,\t\"b\" : null } \r\n");
  ASSERT_NE(spaced, nullptr);
  EXPECT_EQ(Write(*spaced), R"({"a":[1,{},"x"],"b":null})");
}

TEST(JsonParse, AcceptsOneValueAndRejectsEverythingElse) {
  struct Case {
    std::string text;
    const char* written; // nullptr: must not parse
  };
  const Case cases[] = {
      {" {} ", "{}"},
      {"[]", "[]"},
      {"42", "42"},
      {"-0.5e+10", "-0.5e+10"},
      {"1.50", "1.50"},
      {R"("x")", R"("x")"},
      {"true", "true"},
      {"null", "null"},
      {R"(["\u00e9\/","\ud83d\ude00"])", R"(["é/","😀"])"},
      {R"({"":0})", R"({"":0})"},
      {"9e308", "9e308"}, // beyond double's range yet within the parser's limit
      {"1e-400", "1e-400"},
      {"", nullptr},
      {"   ", nullptr},
      {"{", nullptr},
      {"}", nullptr},
      {"{}{}", nullptr},
      {"{} {}", nullptr},
      {"{} x", nullptr},
      {"{}\0{}"s, nullptr},
      {"[1 2]", nullptr},
      {"[1,]", nullptr},
      {R"({"a":1,})", nullptr},
      {"{'a':1}", nullptr},
      {"01", nullptr},
      {"NaN", nullptr},
      {"/*c*/{}", nullptr},
      {"\"a\x01\"", nullptr},
      {"1e400", nullptr}, // magnitude far beyond double's range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ForBothParses(c.text, [&](const ValuePtr& value) {
      if (c.written == nullptr) {
        EXPECT_EQ(value, nullptr);
      } else {
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(Write(*value), c.written);
      }
    });
  }
}

// Each invalid UTF-8 sequence and each lone surrogate escape reads as one U+FFFD; the text that
// ends inside a character is the case where the reader once looked past its buffer.
TEST(JsonParse, RepairsInvalidUtf8AndLoneSurrogateEscapes) {
  struct Case {
    std::string text;
    const char* written; // nullptr: must not parse
  };
  const Case cases[] = {
      {"\"\xC3\x28\"", "\"\xEF\xBF\xBD(\""}, // invalid second byte
      {"\"a\xFF\"", "\"a\xEF\xBF\xBD\""},    // byte that never occurs
      {"\"\xE2\x82\"", "\"\xEF\xBF\xBD\""},  // truncated, one replacement
      {"\"\xED\xA0\x80\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},         // encoded surrogate
      {"\"\xEF\xBF\xBD\xF0\x9F\x98\x80\"", "\"\xEF\xBF\xBD\xF0\x9F\x98\x80\""}, // valid stays
      {R"("\ud83d")", "\"\xEF\xBF\xBD\""},                                      // lone high
      {R"("\udc00x")", "\"\xEF\xBF\xBDx\""},                                    // lone low
      {R"("\ud83d\u0020")", "\"\xEF\xBF\xBD \""}, // high before a non-surrogate
      {R"("\ud83d\ud83d\ude00")", "\"\xEF\xBF\xBD\xF0\x9F\x98\x80\""}, // lone high, then a pair
      {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},                   // valid pair
      {R"("\\ud83d")", R"("\\ud83d")"},                                // an escaped backslash
      {R"("\ud83")", nullptr}, // short escape stays malformed
      {"\"\xF0", nullptr},     // lead byte as the last byte
      {"\"\xF0\x9F", nullptr},
      {"\"\xF0\x9F\x98", nullptr},
      {"{\"status\":true,\"message\":\"\xF0", nullptr},
      {"\"\xF0\"", "\"\xEF\xBF\xBD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    ForBothParses(c.text, [&](const ValuePtr& value) {
      EXPECT_EQ(value ? std::optional(Write(*value)) : std::nullopt,
                c.written ? std::optional<std::string>(c.written) : std::nullopt);
    });
  }
}

// A raw byte below 0x20 inside a string is refused wherever it falls: before, inside and after
// the first whole 16-byte block of a string, in a key and in a value. Its escape reads as the
// byte, so nothing but the raw byte is refused.
TEST(JsonParse, RefusesRawControlBytesInStringsAtEveryPlace) {
  const auto inKey = [](const std::string& text) {
    return R"({"status":true,")" + text + R"(":1})";
  };
  const auto inValue = [](const std::string& text) {
    return R"({"status":true,"message":")" + text + R"("})";
  };
  for (int byte = 0x00; byte < 0x20; ++byte) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(byte));
    for (std::size_t before = 0; before < 48; ++before) {
      const std::string letters(before, 'a');
      const std::string raw = letters + static_cast<char>(byte) + "bc";
      SCOPED_TRACE(testing::Message() << "byte " << byte << " after " << before << " letters");
      for (const auto& place : {+inKey, +inValue}) {
        ForBothParses(place(raw), [](const ValuePtr& value) { EXPECT_EQ(value, nullptr); });
        ForBothParses(place(letters + escaped + "bc"),
                      [](const ValuePtr& value) { EXPECT_NE(value, nullptr); });
      }
    }
  }
}

// Between tokens JSON allows tab, LF and CR as whitespace, and no other byte below 0x20; after
// an escape's backslash none.
TEST(JsonParse, ControlBytesOutsideStringsAndAfterEscapes) {
  for (int byte = 0x00; byte < 0x20; ++byte) {
    SCOPED_TRACE(byte);
    const std::string c(1, static_cast<char>(byte));
    const bool whitespace = byte == '\t' || byte == '\n' || byte == '\r';
    ForBothParses(c + "{" + c + R"("a")" + c + ":" + c + "[1," + c + "2]" + c + "}" + c,
                  [&](const ValuePtr& value) { EXPECT_EQ(value != nullptr, whitespace); });
    for (const std::string escape :
         {R"(\)", R"(\\)", R"(\u0041)", R"(\ud83d\ude00)", R"(\ud83d)"}) {
      SCOPED_TRACE(escape);
      ForBothParses(R"(["x)" + escape + c + R"(y"])",
                    [](const ValuePtr& value) { EXPECT_EQ(value, nullptr); });
    }
  }
}

// Tab, LF and CR stand between tokens of pretty-printed text, and nowhere inside a string,
// whatever escapes stand before them.
TEST(JsonParse, WhitespaceControlBytesOnlyBetweenTokens) {
  struct Case {
    std::string text;
    bool parses;
  };
  const std::string pretty = "{\n\t\"a\\\"b\": [1,\r\n  \"\\\\\"\t],\n\t\"c\": \"\\\"\\\"\"\n}\n";
  const Case cases[] = {
      {pretty, true},
      {std::string(40, ' ') + pretty, true},
      {"[\"a\n\"]", false},
      {"[\"\\\"\t\"]", false},        // after an escaped quote the string goes on
      {"[\"\\\\\"\t,\"\r\"]", false}, // a string after a closed one
      {"[\"" + std::string(40, 'x') + "\\\"\n\"]", false},
      {"[\"\\u0022\",\n\"\\u0022\"]", true}, // a quote's \u escape is no quote
      {"[\"\\ud83d\\ude00\"\r]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    ForBothParses(c.text, [&](const ValuePtr& value) { EXPECT_EQ(value != nullptr, c.parses); });
  }
}

TEST(JsonParse, KeepsNumberTextAndDecodesStrings) {
  auto value = Parse(R"([1E-6, 5.0, "tab\there", "a string past the inline size"])");
  ASSERT_NE(value, nullptr);
  ASSERT_EQ(value->Size(), 4u);
  EXPECT_TRUE(value->At(0)->IsNumber());
  EXPECT_EQ(value->At(0)->Text(), "1E-6");
  EXPECT_EQ(value->At(1)->Text(), "5.0");
  EXPECT_TRUE(value->At(2)->IsString());
  EXPECT_EQ(value->At(2)->Text(), "tab\there");
  EXPECT_EQ(value->At(3)->Text(), "a string past the inline size");
  EXPECT_EQ(value->At(4), nullptr);
}

TEST(JsonParse, CapsNestingDepth) {
  struct Case {
    std::string text;
    bool parses;
  };
  const Case cases[] = {
      {Nested(kMaxDepth, "[", "", "]"), true},
      {Nested(kMaxDepth + 1, "[", "", "]"), false},
      {Nested(kMaxDepth, R"({"a":)", "1", "}"), true},
      {Nested(kMaxDepth + 1, R"({"a":)", "1", "}"), false},
      {std::string(100000, '['), false},
      {Nested(100000, "[", "", "]"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 8) + "... of " + std::to_string(c.text.size()));
    ForBothParses(c.text, [&](const ValuePtr& value) {
      ASSERT_EQ(value != nullptr, c.parses);
      if (value) {
        // The deepest tree allowed is written, copied and freed without trouble.
        EXPECT_EQ(Write(*value), c.text);
        EXPECT_EQ(Write(*value->Clone()), c.text);
      }
    });
  }
}

TEST(JsonObject, FindsFirstOfDuplicateNamesExactly) {
  auto object = Parse(R"({"a":1,"A":2,"a":3,"n":null})");
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(object->MemberCount(), 4u);
  EXPECT_EQ(object->MemberName(2), "a");
  EXPECT_EQ(object->MemberValue(2)->Text(), "3");
  EXPECT_EQ(object->Find("a")->Text(), "1");
  EXPECT_EQ(object->Find("A")->Text(), "2");
  ASSERT_NE(object->Find("n"), nullptr);
  EXPECT_TRUE(object->Find("n")->IsNull());
  EXPECT_EQ(object->Find("N"), nullptr);
  EXPECT_EQ(object->Find("a "), nullptr);
  EXPECT_EQ(Write(*object), R"({"a":1,"A":2,"a":3,"n":null})");
}

TEST(JsonObject, RemoveTakesFirstMemberAndKeepsOrder) {
  auto object = Parse(R"({"a":1,"data":"first","b":2,"data":"second"})");
  ASSERT_NE(object, nullptr);
  ValuePtr data = object->Remove("data");
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Text(), "first");
  EXPECT_EQ(object->Remove("missing"), nullptr);
  object->Add("data", std::move(data));
  EXPECT_EQ(Write(*object), R"({"a":1,"b":2,"data":"second","data":"first"})");
}

// Containers read from text are sized exactly; growing them afterwards must keep every item.
TEST(JsonContainers, GrowAfterParsingAndAfterRemoval) {
  auto array = Parse("[0,1,2]");
  auto object = Parse(R"({"k0":0,"k1":1,"k2":2})");
  ASSERT_NE(array, nullptr);
  ASSERT_NE(object, nullptr);
  ASSERT_NE(object->Remove("k1"), nullptr);
  std::string expectedArray = "[0,1,2";
  std::string expectedObject = R"({"k0":0,"k2":2)";
  for (int i = 3; i < 100; ++i) {
    const std::string number = std::to_string(i);
    array->Append(Value::MakeNumber(number));
    object->Add("k" + number, Value::MakeString("text number " + number));
    expectedArray += "," + number;
    expectedObject += ",\"k" + number + "\":\"text number " + number + "\"";
  }
  array->Append(nullptr);
  object->Add("ignored", nullptr);
  EXPECT_EQ(Write(*array), expectedArray + "]");
  EXPECT_EQ(Write(*object), expectedObject + "}");
  EXPECT_EQ(array->Size(), 100u);
  EXPECT_EQ(object->MemberCount(), 99u);
}

TEST(JsonContainers, ReserveKeepsContentAndGrowsBeyondIt) {
  auto array = Parse("[0,1]");
  auto object = Value::MakeObject();
  ASSERT_NE(array, nullptr);
  array->Reserve(5);
  object->Reserve(3);
  object->Reserve(1); // never shrinks
  std::string expectedArray = "[0,1";
  std::string expectedObject = "{";
  for (int i = 2; i < 40; ++i) {
    const std::string number = std::to_string(i);
    array->Append(Value::MakeString("element number " + number));
    object->Add("k" + number, Value::MakeNumber(number));
    expectedArray += ",\"element number " + number + "\"";
    expectedObject += (i == 2 ? "\"k" : ",\"k") + number + "\":" + number;
    if (i == 20)
      array->Reserve(64);
  }
  auto text = Value::MakeString("not a container");
  text->Reserve(8);
  EXPECT_EQ(Write(*array), expectedArray + "]");
  EXPECT_EQ(Write(*object), expectedObject + "}");
  EXPECT_EQ(Write(*text), "\"not a container\"");
}

// A parsed document's texts and containers share large blocks; a part taken out of it keeps
// what it needs, so it stays whole after the document and every other part are gone, and can
// still grow.
TEST(JsonValue, PartsTakenOutOfAParsedDocumentOutliveIt) {
  std::string text = R"({"items":[)";
  for (int i = 0; i < 3000; ++i)
    text += (i ? "," : "") + R"({"name":"item number )"s + std::to_string(i) + R"( of many"})";
  const std::string longText(20000, 'x'); // too large to share a block
  text += R"(],"long":")" + longText + R"(","last":["a text past the inline size"]})";
  auto document = ParseOwned(std::string(text));
  ASSERT_NE(document, nullptr);

  ValuePtr last = document->Remove("last");
  auto first = std::make_unique<Value>(std::move(*document->Find("items")->At(0)));
  auto middle = std::make_unique<Value>(std::move(*document->Find("items")->At(1500)));
  ValuePtr longValue = document->Remove("long");
  document.reset();

  EXPECT_EQ(Write(*first), R"({"name":"item number 0 of many"})");
  EXPECT_EQ(Write(*middle), R"({"name":"item number 1500 of many"})");
  EXPECT_EQ(longValue->Text(), longText);
  last->Append(Value::MakeString("another text past the inline size"));
  middle->Add("more", Value::MakeString("a member added after parsing"));
  first.reset();
  EXPECT_EQ(Write(*last), R"(["a text past the inline size","another text past the inline size"])");
  EXPECT_EQ(Write(*middle),
            R"({"name":"item number 1500 of many","more":"a member added after parsing"})");
}

// Member names are kept three ways: short ones inline, longer ones once per document and
// shared by every member bearing them, and very long ones in a block of their own. Names that
// straddle those forms, collide in the document's table, or outnumber one block of names must
// all read, write, move and free alike.
TEST(JsonObject, NamesOfEveryLengthAndNumber) {
  const std::string names[] = {
      "",
      "a",
      "seven77",
      "eight888",
      "a\0nul in it"s,
      "fourteen bytes",
      "fifteen bytes!!",
      "Çağrı Şirketi Ödeme",
      std::string(9000, 'n'), // too long to share
  };
  std::string text = "[";
  // Each name in many objects, and thousands of distinct long names, more than one block holds.
  for (int round = 0; round < 3; ++round) {
    for (const std::string& name : names)
      text += "{" + Write(*Value::MakeString(name)) + ":" + std::to_string(round) + "},";
  }
  for (int i = 0; i < 6000; ++i)
    text += R"({"a distinct member name number )" + std::to_string(i) + R"(":[1],"same":2},)";
  text.back() = ']';

  ForBothParses(text, [&](const ValuePtr& value) {
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(Write(*value), text);
    for (std::size_t i = 0; i < std::size(names); ++i) {
      const Value* object = value->At(std::size(names) + i);
      SCOPED_TRACE(i);
      EXPECT_EQ(object->MemberName(0), names[i]);
      ASSERT_NE(object->Find(names[i]), nullptr);
      EXPECT_EQ(object->Find(names[i])->Text(), "1");
    }
    EXPECT_EQ(value->At(value->Size() - 1)->MemberName(0), "a distinct member name number 5999");
  });

  // Objects taken out of the document keep their names after it is gone; names are added,
  // removed and copied in the three forms too.
  ValuePtr document = Parse(text);
  ASSERT_NE(document, nullptr);
  auto early = std::make_unique<Value>(std::move(*document->At(std::size(names) * 3)));
  auto late = std::make_unique<Value>(std::move(*document->At(document->Size() - 1)));
  auto longName = std::make_unique<Value>(std::move(*document->At(std::size(names) - 1)));
  document.reset();
  EXPECT_EQ(Write(*early), R"({"a distinct member name number 0":[1],"same":2})");
  EXPECT_EQ(Write(*late), R"({"a distinct member name number 5999":[1],"same":2})");
  EXPECT_EQ(longName->MemberName(0), names[std::size(names) - 1]);
  for (const std::string& name : names)
    late->Add(name, Value::MakeNumber("3"));
  const ValuePtr copy = late->Clone();
  EXPECT_NE(late->Remove("a distinct member name number 5999"), nullptr);
  EXPECT_NE(late->Remove(names[std::size(names) - 1]), nullptr);
  EXPECT_EQ(late->MemberName(0), "same");
  EXPECT_EQ(late->MemberCount(), std::size(names));
  EXPECT_EQ(copy->MemberName(0), "a distinct member name number 5999");
  EXPECT_EQ(copy->MemberName(copy->MemberCount() - 1), names[std::size(names) - 1]);
  early.reset();
  EXPECT_EQ(Write(*copy->Clone()), Write(*copy));
}

TEST(JsonValue, CloneIsDeepAndMoveLeavesNull) {
  auto original = Parse(R"({"list":[{"name":"a name longer than inline"}],"n":7})");
  ASSERT_NE(original, nullptr);
  auto copy = original->Clone();
  copy->Find("list")->At(0)->Add("extra", Value::MakeBool(true));
  copy->Add("more", Value::MakeNull());
  EXPECT_EQ(Write(*original), R"({"list":[{"name":"a name longer than inline"}],"n":7})");
  EXPECT_EQ(Write(*copy),
            R"({"list":[{"name":"a name longer than inline","extra":true}],"n":7,"more":null})");

  Value moved = std::move(*copy);
  EXPECT_TRUE(copy->IsNull());
  EXPECT_TRUE(moved.IsObject());
  moved = std::move(*original); // releases the old tree
  EXPECT_EQ(moved.MemberCount(), 2u);

  // A value replaced by one of its own members.
  moved = std::move(*moved.Find("list"));
  ASSERT_TRUE(moved.IsArray());
  moved = std::move(*moved.At(0));
  EXPECT_EQ(Write(moved), R"({"name":"a name longer than inline"})");
}

TEST(JsonValue, TextOfEachKind) {
  for (const std::string& text : {""s, "fourteen chars"s, "fifteen chars!!"s, "x"s + '\0'}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Value::MakeString(text)->Text(), text);
  }
  EXPECT_EQ(Value::MakeNumber("123456789012345678")->Text(), "123456789012345678");
  EXPECT_EQ(Value::MakeBool(true)->Text(), "");
  EXPECT_EQ(Value::MakeObject()->Text(), "");
  EXPECT_EQ(Value::MakeObject()->Size(), 0u);
  EXPECT_EQ(Value::MakeArray()->MemberCount(), 0u);
}

} // namespace
} // namespace vx::json

#pragma once
// Our own JSON value tree.
//
// Objects keep their members in insertion order and may hold several members of one name
// (lookup finds the first). Numbers keep the exact text they were parsed or made from.
// Strings are UTF-8. A container owns its children. Values are movable, not copyable
// (Clone() makes a deep copy).
//
// A parsed document's texts and containers are cut from a few large shared blocks, each freed
// when the last value using it goes. Any value may therefore be moved out of its document and
// outlive it; it keeps only the blocks its own parts lie in.
//
// Nesting is capped at kMaxDepth levels: deeper text does not parse, so the parse and every
// recursive walk over a tree (write, clone, destroy) stay within a bounded, small stack.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vx::json {

inline constexpr int kMaxDepth = 512;

enum class Kind : std::uint8_t { Null, False, True, Number, String, Array, Object };

class Value;
using ValuePtr = std::unique_ptr<Value>;

class TreeBuilder;

class Value {
public:
  Value() noexcept; // null
  ~Value();
  Value(Value&& other) noexcept;
  Value& operator=(Value&& other) noexcept;
  Value(const Value&) = delete;
  Value& operator=(const Value&) = delete;

  static ValuePtr MakeNull();
  static ValuePtr MakeBool(bool value);
  static ValuePtr MakeString(std::string_view text);
  // The same values held directly rather than in a heap cell of their own, for code that places
  // many of them into containers.
  static Value BoolValue(bool value) noexcept;
  static Value StringValue(std::string_view text);
  static Value NumberValue(std::string_view numberText);
  // The text must be a valid JSON number; it is kept as given.
  static ValuePtr MakeNumber(std::string_view numberText);
  static ValuePtr MakeObject();
  static ValuePtr MakeArray();

  Kind GetKind() const noexcept;
  bool IsNull() const noexcept { return GetKind() == Kind::Null; }
  bool IsBool() const noexcept { return GetKind() == Kind::True || GetKind() == Kind::False; }
  bool IsTrue() const noexcept { return GetKind() == Kind::True; }
  bool IsNumber() const noexcept { return GetKind() == Kind::Number; }
  bool IsString() const noexcept { return GetKind() == Kind::String; }
  bool IsArray() const noexcept { return GetKind() == Kind::Array; }
  bool IsObject() const noexcept { return GetKind() == Kind::Object; }

  // String: its text; number: its JSON text; other kinds: empty.
  std::string_view Text() const noexcept;

  // Objects. Add appends (never replaces); Find returns the first member of that exact name,
  // or nullptr; Remove removes the first member of that name and returns its value.
  //
  // Add and Append take the given value over: its content moves into the container and the
  // emptied ValuePtr is freed, so keep no raw pointer to a value you have handed over. Pointers
  // to members and elements stay valid until their container is next changed. A Value given
  // directly must not lie inside the container it is added to.
  std::size_t MemberCount() const noexcept;
  std::string_view MemberName(std::size_t index) const noexcept;
  Value* MemberValue(std::size_t index) noexcept;
  const Value* MemberValue(std::size_t index) const noexcept;
  Value* Find(std::string_view name) noexcept;
  const Value* Find(std::string_view name) const noexcept;
  void Add(std::string_view name, ValuePtr value);
  void Add(std::string_view name, Value&& value);
  ValuePtr Remove(std::string_view name);

  // Arrays. At returns nullptr for an index outside the array.
  std::size_t Size() const noexcept;
  Value* At(std::size_t index) noexcept;
  const Value* At(std::size_t index) const noexcept;
  void Append(ValuePtr value);
  void Append(Value&& value);

  // Objects and arrays: makes room for `count` members or elements in all, so that adding up to
  // that many moves none of them. Other kinds ignore it.
  void Reserve(std::size_t count);

  ValuePtr Clone() const;

private:
  struct Impl;
  friend class TreeBuilder;
  friend ValuePtr ParseInPlace(char* text, std::size_t size);
  friend void WriteTo(const Value& value, std::string& out);
  friend std::size_t Utf16Size(const Value& value) noexcept;
  friend char16_t* WriteUtf16(const Value& value, char16_t* out) noexcept;
  // Appends the text as a JSON string, as WriteTo writes a String value of it.
  void WriteStringTo(std::string_view text, std::string& out);

  // 16 bytes per value, so that the many short keys and texts of a document stay compact.
  // Texts (strings, number texts) of up to 14 bytes live inline; longer texts, and the elements
  // or members of a container, live in one block that the value owns (its own heap block, or
  // one cut from a parsed document's shared blocks). The first byte is
  // always the kind; see value_impl.h for the meaning of the second. A block cut from a shared
  // block records its place there (chunkPlace), so that blocks need no header of their own.
  struct Small {
    Kind kind;
    std::uint8_t size;
    char chars[14];
  };
  struct Large {
    Kind kind;
    std::uint8_t mode;
    std::uint16_t chunkPlace;
    std::uint32_t size;
    void* data;
  };
  union Rep {
    Small small;
    Large large;
  };
  Rep rep_;
};

// Builds a tree bottom-up, as the parser does: values come in document order, each object
// member as its name (Key) and then its value, and each container is cut at its end from the
// values given last into a block of exactly their number. Texts and containers are cut from
// shared chunks, as a parsed document's are, so a large tree costs a few large allocations.
// The values may outlive the builder.
class TreeBuilder {
public:
  TreeBuilder();
  ~TreeBuilder();
  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;

  void Key(std::string_view name);
  void Add(Value&& value);
  void String(std::string_view text);
  void Number(std::string_view numberText); // a valid JSON number, kept as given
  // Ends the object of the last memberCount names and values, or the array of the last
  // elementCount values.
  void EndObject(std::size_t memberCount);
  void EndArray(std::size_t elementCount);
  // The one value left once every container has ended.
  ValuePtr Result();

private:
  friend struct Value::Impl;
  struct State;
  std::unique_ptr<State> state_;
};

// Parses one JSON value (RFC 8259; whitespace around it allowed). An invalid UTF-8 sequence
// and the escape of a lone surrogate each read as U+FFFD, so strings are always valid UTF-8.
// Returns nullptr for empty text, malformed text, trailing text, or nesting deeper than
// kMaxDepth. As RFC
// 8259 allows, numbers have a range limit: one whose exponent or integer part puts it well
// beyond double's range (such as 1e400) does not parse; its text is kept otherwise.
ValuePtr Parse(std::string_view text);
// The same, reading the text where it lies instead of from a copy: a large answer is then held
// once, not twice, while it is parsed. The text is taken over and released before returning.
ValuePtr ParseOwned(std::string&& text);

// Compact text: no whitespace, RFC 8259 string escaping, numbers as their text.
std::string Write(const Value& value);
void WriteTo(const Value& value, std::string& out);
// Appends the text as a JSON string, as WriteTo writes a String value of it.
void WriteStringTo(std::string_view text, std::string& out);
// Write's text as UTF-16 (as text::Utf8ToUtf16 would convert it), straight into a block the
// caller sizes: Utf16Size gives its length in units, without a terminator, and WriteUtf16 writes
// exactly that many and returns their end.
std::size_t Utf16Size(const Value& value) noexcept;
char16_t* WriteUtf16(const Value& value, char16_t* out) noexcept;

} // namespace vx::json

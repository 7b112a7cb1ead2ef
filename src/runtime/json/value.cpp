/*
 * Gives JSON values their storage. Objects and arrays keep their slots in one block. A block built
 * at its exact size, whether its own or cut from a chunk, is full as it stands. Growth moves the
 * slots into an owned block whose power-of-two slot count is kept as a base-2 logarithm in the
 * mode byte. Add and Append take a slot through GrowByOne, construct into it, and only then raise
 * the size. Release walks a tree children first, sending chunk blocks to the batches and deleting
 * owned ones. Clone rebuilds every container at its exact size. A moved-from value is left as
 * null.
 */
#include "runtime/json/value_impl.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vx::json {

std::size_t Value::Impl::Capacity(const Value& container) noexcept {
  const Large& rep = container.rep_.large;
  // An exact or chunk block is full at its size, so its next addition regrows it; otherwise mode 3
  // means 8 slots.
  return rep.mode == kExactBlock || rep.mode == kChunkBlock ? rep.size : std::size_t{1} << rep.mode;
}

// Moves the slots into a new block of std::bit_ceil(count) slots.
template <class T> void Value::Impl::Regrow(Value& container, std::size_t count) {
  Large& rep = container.rep_.large;
  // For example, count 5 gives 8 slots and mode 3. A chunk block regrown this way becomes an owned
  // block, so chunkPlace no longer applies and is zeroed.
  const std::size_t capacity = std::bit_ceil(count);
  T* slots = Slots<T>(container);
  T* grown = static_cast<T*>(::operator new(capacity * sizeof(T)));
  std::uninitialized_move_n(slots, rep.size, grown);
  std::destroy_n(slots, rep.size);
  // FreeBlock gives back one reference for a chunk block and deletes an owned one.
  FreeBlock(slots, rep.mode, rep.chunkPlace);
  rep.data = grown;
  rep.chunkPlace = 0;
  rep.mode = static_cast<std::uint8_t>(std::countr_zero(capacity));
}

// Makes room for one more slot at the end and returns it, not yet constructed.
template <class T> T* Value::Impl::GrowByOne(Value& container) {
  const std::size_t size = container.rep_.large.size;
  // The size field is 32 bits, so one more slot past this would not fit.
  if (size == std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("JSON container too large");
  }
  // The slot count doubles: 4 full slots regrow to 8, and an exact block of 3 regrows to 4. An
  // empty container made by MakeEmpty has capacity 0 and regrows to 1 slot (mode 0).
  if (size == Capacity(container))
    Regrow<T>(container, size + 1);
  return Slots<T>(container) + size;
}

template <class T> void Value::Impl::Reserve(Value& container, std::size_t count) {
  if (count > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("JSON container too large");
  }
  // Reserve only grows a block; a smaller count leaves it as it is.
  if (count > Capacity(container))
    Regrow<T>(container, count);
}

// Index of the first member of that name, or MemberCount().
std::size_t Value::Impl::FindMember(const Value& object, std::string_view name) noexcept {
  const auto members = Items<Member>(object);
  std::size_t index = 0;
  // This is a linear scan, so among members of the same name the earliest wins.
  while (index < members.size() && members[index].name.Text() != name)
    ++index;
  return index;
}

// Frees what the value holds, its children first; a chunk's blocks go into the batches. A
// block is added only once nothing in it is read any more, so no chunk can go early.
void Value::Impl::Release(Value& value, Releases& releases) noexcept {
  ReleaseBatch& batch = releases.values;
  // Decides how to free the container's own block, which happens only after its children are
  // released.
  const auto release = [&](std::uint8_t mode) {
    if (mode == kChunkBlock)
      batch.Add(ChunkOf(value));
    else
      ::operator delete(value.rep_.large.data);
  };
  switch (value.GetKind()) {
  case Kind::String:
  case Kind::Number:
    // Inline texts hold nothing to free; only the two out-of-line marks are tested.
    if (value.rep_.small.size == kHeapText)
      delete[] Slots<char>(value);
    else if (value.rep_.small.size == kChunkText)
      batch.Add(ChunkOf(value));
    break;
  case Kind::Array:
    for (Value& item : Items<Value>(value)) {
      if (OwnsHeap(item))
        Release(item, releases);
    }
    release(value.rep_.large.mode);
    break;
  case Kind::Object:
    for (Member& member : Items<Member>(value)) {
      member.name.Release(releases.names);
      if (OwnsHeap(member.value))
        Release(member.value, releases);
    }
    release(value.rep_.large.mode);
    break;
  default:
    break;
  }
}

Value Value::Impl::Clone(const Value& value) {
  switch (value.GetKind()) {
  case Kind::String:
  case Kind::Number:
    // Every copy is built in a fresh owned block, even when the source lies in a chunk.
    return MakeText(value.GetKind(), value.Text());
  case Kind::Array: {
    const auto items = Items<Value>(value);
    return MakeContainer<Value>(Kind::Array, items.size(),
                                [&](std::size_t i) { return Clone(items[i]); });
  }
  case Kind::Object: {
    const auto members = Items<Member>(value);
    return MakeContainer<Member>(Kind::Object, members.size(), [&](std::size_t i) {
      return Member{Clone(members[i].value), Name(members[i].name.Text())};
    });
  }
  default:
    return MakeKind(value.GetKind());
  }
}

Value::Value() noexcept : rep_{} {} // all-zero bytes: a null

Value::~Value() {
  // One Releases gathers the chunk releases of the whole walk over this tree.
  if (Impl::OwnsHeap(*this)) {
    Impl::Releases releases;
    Impl::Release(*this, releases);
  }
}

Value::Value(Value&& other) noexcept : rep_(other.rep_) {
  // The bytes are copied as they are. Marking the source null is enough, because its destructor
  // frees only by kind, so the stale pointer is never read.
  other.rep_.small.kind = Kind::Null;
}

// Takes the new content before the old one is freed, so a value may be replaced by one of its
// own members or elements.
Value& Value::operator=(Value&& other) noexcept {
  Value incoming(std::move(other));
  std::swap(rep_, incoming.rep_);
  return *this;
}

ValuePtr Value::MakeNull() {
  return std::make_unique<Value>();
}

ValuePtr Value::MakeBool(bool value) {
  return std::make_unique<Value>(BoolValue(value));
}

ValuePtr Value::MakeString(std::string_view text) {
  return std::make_unique<Value>(StringValue(text));
}

ValuePtr Value::MakeNumber(std::string_view numberText) {
  return std::make_unique<Value>(NumberValue(numberText));
}

Value Value::BoolValue(bool value) noexcept {
  return Impl::MakeKind(value ? Kind::True : Kind::False);
}

Value Value::StringValue(std::string_view text) {
  return Impl::MakeText(Kind::String, text);
}

Value Value::NumberValue(std::string_view numberText) {
  return Impl::MakeText(Kind::Number, numberText);
}

ValuePtr Value::MakeObject() {
  return std::make_unique<Value>(Impl::MakeEmpty(Kind::Object));
}

ValuePtr Value::MakeArray() {
  return std::make_unique<Value>(Impl::MakeEmpty(Kind::Array));
}

Kind Value::GetKind() const noexcept {
  return Impl::KindOf(*this);
}

std::string_view Value::Text() const noexcept {
  return Impl::TextOf(*this);
}

std::size_t Value::MemberCount() const noexcept {
  return IsObject() ? rep_.large.size : 0;
}

std::string_view Value::MemberName(std::size_t index) const noexcept {
  return index < MemberCount() ? Impl::Slots<Impl::Member>(*this)[index].name.Text()
                               : std::string_view();
}

Value* Value::MemberValue(std::size_t index) noexcept {
  return index < MemberCount() ? &Impl::Slots<Impl::Member>(*this)[index].value : nullptr;
}

const Value* Value::MemberValue(std::size_t index) const noexcept {
  // Both overloads share the non-const body, which does not modify the value.
  return const_cast<Value*>(this)->MemberValue(index);
}

Value* Value::Find(std::string_view name) noexcept {
  // When no member matches, FindMember returns MemberCount(), which MemberValue maps to nullptr.
  return IsObject() ? MemberValue(Impl::FindMember(*this, name)) : nullptr;
}

const Value* Value::Find(std::string_view name) const noexcept {
  return const_cast<Value*>(this)->Find(name);
}

void Value::Add(std::string_view name, ValuePtr value) {
  if (value)
    Add(name, std::move(*value));
}

void Value::Add(std::string_view name, Value&& value) {
  assert(IsObject());
  // The name is made before a slot is taken, so a throw here leaves the object unchanged.
  Name memberName(name);
  new (Impl::GrowByOne<Impl::Member>(*this)) Impl::Member{std::move(value), std::move(memberName)};
  // The size rises only after the slot is constructed, so a failed growth never counts an unbuilt
  // member.
  ++rep_.large.size;
}

ValuePtr Value::Remove(std::string_view name) {
  if (!IsObject())
    return nullptr;
  const auto members = Impl::Items<Impl::Member>(*this);
  const std::size_t index = Impl::FindMember(*this, name);
  if (index == members.size())
    return nullptr;
  // Removal shifts the later members down by one. For example, removing index 0 of [a,b,c] moves b
  // and c to 0 and 1, destroys the moved-from slot 2, and leaves a size of 2. The block's capacity
  // is kept.
  auto removed = std::make_unique<Value>(std::move(members[index].value));
  std::move(members.begin() + index + 1, members.end(), members.begin() + index);
  std::destroy_at(&members.back());
  --rep_.large.size;
  return removed;
}

std::size_t Value::Size() const noexcept {
  return IsArray() ? rep_.large.size : 0;
}

Value* Value::At(std::size_t index) noexcept {
  return index < Size() ? Impl::Slots<Value>(*this) + index : nullptr;
}

const Value* Value::At(std::size_t index) const noexcept {
  return const_cast<Value*>(this)->At(index);
}

void Value::Append(ValuePtr value) {
  if (value)
    Append(std::move(*value));
}

void Value::Append(Value&& value) {
  assert(IsArray());
  // Same order as Add: the slot is constructed first, then counted.
  new (Impl::GrowByOne<Value>(*this)) Value(std::move(value));
  ++rep_.large.size;
}

void Value::Reserve(std::size_t count) {
  // Members and elements differ in slot size, so the right slot type is chosen by kind.
  if (IsObject())
    Impl::Reserve<Impl::Member>(*this, count);
  else if (IsArray())
    Impl::Reserve<Value>(*this, count);
}

ValuePtr Value::Clone() const {
  return std::make_unique<Value>(Impl::Clone(*this));
}

} // namespace vx::json

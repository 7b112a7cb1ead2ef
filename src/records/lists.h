#pragma once
// The two list shapes of the record model: an owning list of records (items may be null) and a
// plain list of texts. Generated list classes derive from them and add only their type info.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vx {

namespace records {

// The field of a record that owns a nested record or list. It works like std::unique_ptr but is
// a bare pointer wrapper: the model's headers name over a thousand such fields, and
// instantiating std::unique_ptr for each would multiply their compile time.
template <class T> class Owned {
public:
  Owned() noexcept = default;
  explicit Owned(T* object) noexcept : object_(object) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() { delete object_; }

  T* get() const noexcept { return object_; }
  // Frees the held object unless it is the one given again.
  void reset(T* object) noexcept {
    if (object == object_)
      return;
    delete object_;
    object_ = object;
  }

private:
  T* object_ = nullptr;
};

} // namespace records

template <class T> class ObjectList {
public:
  using ItemType = T;
  using iterator = typename std::vector<std::unique_ptr<T>>::iterator;
  using const_iterator = typename std::vector<std::unique_ptr<T>>::const_iterator;

  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  // A const list hands out const items, as a const record hands out const children.
  const T* operator[](std::size_t index) const noexcept { return items_[index].get(); }
  T* operator[](std::size_t index) noexcept { return items_[index].get(); }
  const T* at(std::size_t index) const { return items_.at(index).get(); }
  T* at(std::size_t index) { return items_.at(index).get(); }

  void reserve(std::size_t count) { items_.reserve(count); }
  // Takes ownership; a null item is kept as a null entry.
  void Add(std::unique_ptr<T> item) { items_.push_back(std::move(item)); }
  // Frees the item and leaves a null entry in its place.
  void Free(std::size_t index) noexcept { items_[index].reset(); }
  // Removes the entry and frees its item.
  void Delete(std::size_t index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void clear() noexcept { items_.clear(); }

  iterator begin() noexcept { return items_.begin(); }
  iterator end() noexcept { return items_.end(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }

private:
  std::vector<std::unique_ptr<T>> items_;
};

class StringList : public std::vector<std::string> {
public:
  using std::vector<std::string>::vector;

  void Add(std::string value) { push_back(std::move(value)); }
};

} // namespace vx

// A 1-based array of tagged values with a fixed number of items: the chart's
// property vector (125 items) and a load request (125 or 17 items). Items
// keep their documented numbers; item 0 does not exist.
#pragma once

#include <vector>

#include "base/runtime_error.h"
#include "base/variant.h"

namespace hv {

class ItemArray {
 public:
  explicit ItemArray(int count = 0) : items_(static_cast<size_t>(count) + 1) {}

  int count() const { return static_cast<int>(items_.size()) - 1; }
  // Upper bound, as the program tests it.
  int ubound() const { return count(); }

  // Out of range raises error 9 (subscript out of range).
  Variant& operator[](int i) {
    if (i < 1 || i > count()) raise(err::SubscriptOutOfRange);
    return items_[static_cast<size_t>(i)];
  }
  const Variant& operator[](int i) const {
    if (i < 1 || i > count()) raise(err::SubscriptOutOfRange);
    return items_[static_cast<size_t>(i)];
  }
  // Grows or shrinks, keeping the items that remain (ReDim Preserve).
  void resize(int count) { items_.resize(static_cast<size_t>(count) + 1); }

  bool operator==(const ItemArray&) const = default;

 private:
  std::vector<Variant> items_;
};

}  // namespace hv

#pragma once
// An ordered list of pointers. It does not own what it points to: whoever
// fills it destroys the items, as with the platform's pointer list.

#include <cstddef>
#include <vector>

#include "vcl/Exception.h"
#include "vcl/Translation.h"

namespace vcl {

template <class T>
class TList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }

  T* Items(int index) const {
    if (index < 0 || index >= Count()) {
      //: A fault of the program, shown in an error box; %1 is the index asked
      //: for.
      throw Exception(
          Fill(Translate("Errors", "List index out of bounds (%1)"), {std::to_string(index)}));
    }
    return items_[static_cast<std::size_t>(index)];
  }

  int Add(T* item) {
    items_.push_back(item);
    return Count() - 1;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<T*> items_;
};

}  // namespace vcl

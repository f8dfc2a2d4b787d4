// The common root of every window and list element: owning lists destroy
// their elements through its virtual destructor.
#pragma once

namespace tamrix {

class Object {
 public:
  virtual ~Object() = default;
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
};

}  // namespace tamrix

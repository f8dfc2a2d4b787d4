/*
 * Keeps the words of the first damage and counts the rest.
 */
#include "input/stores/store_damage.h"

#include <utility>

namespace tamrix {

void StoreDamage::Note(std::string what) {
  if (count_++ == 0) first_ = std::move(what);
}

std::string StoreDamage::Summary() const {
  if (count_ <= 1) return first_;
  // Three notes give others = 2, thus "2 more places".
  const uint64_t others = count_ - 1;
  return first_ + " (and " + std::to_string(others) +
         (others == 1 ? " more place" : " more places") + " damaged)";
}

}  // namespace tamrix

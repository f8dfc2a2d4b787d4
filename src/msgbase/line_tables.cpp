/*
 * Finds a line table by start and count or makes one, and keeps the list ordered by latest use.
 */
#include "msgbase/line_tables.h"

#include <algorithm>
#include <utility>

namespace tamrix {

LineTable& LineTables::For(const MessageFile& file, int64_t start, int32_t count) {
  if (file_ != &file) tables_.clear();
  file_ = &file;
  const auto kept = std::find_if(tables_.begin(), tables_.end(), [&](const auto& table) {
    return table->Start() == start && table->Count() == count;
  });
  std::unique_ptr<LineTable> table;
  if (kept != tables_.end()) {
    table = std::move(*kept);
    tables_.erase(kept);
  } else {
    table = std::make_unique<LineTable>(start, count);
  }
  tables_.push_front(std::move(table));
  // Dropping a table ends references to it; reordering does not, as only pointers move.
  if (tables_.size() > kKept) tables_.pop_back();
  return *tables_.front();
}

}  // namespace tamrix

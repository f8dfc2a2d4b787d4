/*
 * Hands out area indices from one queue to the worker threads, or to the caller's own thread, and
 * gathers the results until the list takes them. An index goes from waiting_ through Count, which
 * runs without the lock so that areas are read side by side, to counted_ by way of Finish. The
 * mutex covers the queue, the results and the number unfinished; the copied areas and settings are
 * only read.
 */
#include "app/areas/area_counter.h"

#include <new>
#include <utility>

namespace tamrix {

AreaCounter::AreaCounter(const std::vector<AreaName>& areas, const Settings& settings,
                         std::optional<CodePage> charset, StateStore* states,
                         ThreadStarter starter)
    : areas_(areas),
      settings_(settings),
      charset_(charset),
      states_(states),
      group_(std::move(starter)) {
  for (size_t i = 0; i < areas_.size(); ++i) {
    if (areas_[i].refusal.empty() && areas_[i].path != "-") waiting_.push_back(i);
  }
  // Lowered in Finish, not when an index is taken, so Done stays false while an area is still
  // being read.
  unfinished_ = waiting_.size();
}

AreaCounter::~AreaCounter() { group_.Stop(); }

int AreaCounter::Start(int threads) {
  return group_.Start(threads, [this](const AbortPoll& stopped) {
    while (const std::optional<size_t> index = Next()) {
      std::optional<AreaCount> count = Count(*index, stopped);
      if (!count) return;
      Finish(*index, std::move(*count));
    }
  });
}

bool AreaCounter::CountHere(const AbortPoll& interrupted) {
  const std::optional<size_t> index = Next();
  if (!index) return false;
  std::optional<AreaCount> count = Count(*index, interrupted);
  if (count) {
    Finish(*index, std::move(*count));
  } else {
    const std::lock_guard lock(mutex_);
    // Back to the front, so that the next call begins with this same area. unfinished_ was not
    // lowered for it.
    waiting_.push_front(*index);
  }
  // Also true after an interrupted count: it tells that an area was waiting, not that it was
  // finished.
  return true;
}

bool AreaCounter::Done() {
  const std::lock_guard lock(mutex_);
  return unfinished_ == 0;
}

std::vector<std::pair<size_t, AreaCount>> AreaCounter::TakeCounted() {
  const std::lock_guard lock(mutex_);
  return std::exchange(counted_, {});
}

std::optional<AreaCount> AreaCounter::Count(size_t index, const AbortPoll& stopped) const {
  AreaCount count;
  try {
    // inFolder goes in as probe, so a file the user named himself is read on even when it begins
    // without a separator line.
    const Result<std::optional<AreaFigures>> figures =
        CountArea(areas_[index].path, settings_, charset_, areas_[index].inFolder, stopped);
    if (!figures) {
      count.state = AreaCount::State::Failed;
      count.failure = figures.error().Message();
      return count;
    }
    if (!*figures) return std::nullopt;
    count.state = AreaCount::State::Counted;
    count.figures = **figures;
    const std::optional<DumpState> kept =
        states_ != nullptr ? states_->Load(areas_[index].path) : std::nullopt;
    // Without a state store every counted area is unread.
    count.unread = !kept || HasUnread(*kept, count.figures.messages);
  } catch (const std::bad_alloc&) {
    // Running out of memory fails this one area, and the worker goes on to the next.
    count.state = AreaCount::State::Failed;
    count.failure = "out of memory";
  }
  return count;
}

std::optional<size_t> AreaCounter::Next() {
  const std::lock_guard lock(mutex_);
  if (waiting_.empty() || group_.Stopping()) return std::nullopt;
  const size_t index = waiting_.front();
  waiting_.pop_front();
  return index;
}

void AreaCounter::Finish(size_t index, AreaCount count) {
  const std::lock_guard lock(mutex_);
  counted_.emplace_back(index, std::move(count));
  --unfinished_;
}

}  // namespace tamrix

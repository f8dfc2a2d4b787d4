// Counts the messages of many areas in the background, one area at a time
// on each of several worker threads, while the area list takes the
// figures as they arrive. When the system gives no thread, the list counts
// on its own thread between keys (CountHere), an area left when a key
// comes counted again from its start later.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/areas/area_count.h"
#include "app/areas/area_names.h"
#include "app/dump_state.h"
#include "msgbase/settings.h"
#include "platform/code_page.h"
#include "platform/worker_group.h"

namespace tamrix {

// What is known of one area's figures.
struct AreaCount {
  enum class State { Waiting, Counted, Failed };
  State state = State::Waiting;
  AreaFigures figures;  // once Counted
  std::string failure;  // once Failed
  // Once Counted: messages lie beyond the highest one shown in an earlier
  // viewing (all of them, when it was never viewed).
  bool unread = false;
};

class AreaCounter {
 public:
  // The areas to count are those of areas that can be opened, standard
  // input left out. areas, settings and charset are copied; states, when
  // given, tells what was viewed before and must outlive the counter.
  AreaCounter(const std::vector<AreaName>& areas, const Settings& settings,
              std::optional<CodePage> charset, StateStore* states,
              ThreadStarter starter = StartThread);
  // Stops the counting within one piece read and joins the threads.
  ~AreaCounter();
  AreaCounter(const AreaCounter&) = delete;
  AreaCounter& operator=(const AreaCounter&) = delete;

  // Starts up to threads workers; the number started.
  int Start(int threads);
  // Counts the next waiting area on the calling thread, until interrupted
  // returns true (the area then waits again); false when none waits.
  bool CountHere(const AbortPoll& interrupted);
  // Whether every area has been counted.
  bool Done();
  // The areas counted since the last call (their indices), with what
  // became of each.
  std::vector<std::pair<size_t, AreaCount>> TakeCounted();

 private:
  // Counts the area at index; nullopt when stopped asked to stop.
  std::optional<AreaCount> Count(size_t index, const AbortPoll& stopped) const;
  // Takes the next waiting area, if any.
  std::optional<size_t> Next();
  void Finish(size_t index, AreaCount count);

  const std::vector<AreaName> areas_;
  const Settings settings_;
  const std::optional<CodePage> charset_;
  StateStore* const states_;
  std::mutex mutex_;
  std::deque<size_t> waiting_;  // under mutex_
  size_t unfinished_ = 0;       // under mutex_
  std::vector<std::pair<size_t, AreaCount>> counted_;  // under mutex_, not yet taken
  WorkerGroup group_;  // last: its threads go before what they use
};

}  // namespace tamrix

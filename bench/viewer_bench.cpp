// The cost of the browse loop's redraws on the 16380-message dump: one
// Right key (a full redraw of the next message) and one PgDn, with the
// process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "app/headless_viewer.h"
#include "bench_dump.h"
#include "platform/scripted_keyboard.h"

namespace tamrix {
namespace {

struct LoadedViewer {
  ScriptedKeyboard keyboard;
  HeadlessViewer headless{keyboard, 80, 25, [] { return uint64_t{654321}; }};
  Viewer* viewer = nullptr;  // once started

  LoadedViewer() {
    const std::string dump = BenchDump(16380);
    if (dump.empty() || !headless.Open(dump)) return;
    headless.Start();
    viewer = &headless.viewer();
  }
};

LoadedViewer& Shared() {
  static LoadedViewer loaded;
  return loaded;
}

long PeakMemoryKiB() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void BM_RightKeyRedraw(benchmark::State& state) {
  LoadedViewer& loaded = Shared();
  if (!loaded.viewer) {
    state.SkipWithError("no dump of 16380 messages (is python3 there?)");
    return;
  }
  Viewer& viewer = *loaded.viewer;
  for (auto _ : state) {
    viewer.view().MoveTo((viewer.view().Current() + 1) % viewer.view().Count());
    viewer.RedrawMessage();
  }
  state.counters["messages"] = viewer.view().Count();
  state.counters["peak_KiB"] = static_cast<double>(PeakMemoryKiB());
  state.counters["index_KiB"] =
      static_cast<double>(viewer.view().Messages().Count() * sizeof(MessageEntry)) / 1024.0;
}
BENCHMARK(BM_RightKeyRedraw);

void BM_PageDown(benchmark::State& state) {
  LoadedViewer& loaded = Shared();
  if (!loaded.viewer) {
    state.SkipWithError("no dump of 16380 messages (is python3 there?)");
    return;
  }
  Viewer& viewer = *loaded.viewer;
  // The longest message, so that PgDn always has a page to move.
  int32_t longest = 0;
  for (int i = 0; i < viewer.view().Messages().Count(); ++i) {
    if (viewer.view().Messages().At(i).bodyLines > viewer.view().Messages().At(longest).bodyLines) longest = int32_t(i);
  }
  viewer.view().MoveTo(longest);
  viewer.RedrawMessage();
  BodyView& body = viewer.bodyView();
  for (auto _ : state) {
    body.PageDown();
    if (body.bottom >= body.Count()) body.GoHome();
  }
  state.counters["body_lines"] = body.Count();
  state.counters["peak_KiB"] = static_cast<double>(PeakMemoryKiB());
}
BENCHMARK(BM_PageDown);

}  // namespace
}  // namespace tamrix

BENCHMARK_MAIN();

// One message of 10 million lines (about 580 MB, gen_long_message.py) in
// the headless viewer: its first screen, finding where its lines lie, End
// with and without that done first, a line up at its end, and the
// process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "app/headless_viewer.h"
#include "bench_dump.h"
#include "platform/scripted_keyboard.h"

namespace tamrix {
namespace {

constexpr int kLines = 10000000;

struct LoadedMessage {
  ScriptedKeyboard keyboard;
  HeadlessViewer headless{keyboard, 80, 25, [] { return uint64_t{654321}; }};
  const MessageEntry* entry = nullptr;
  LineTables tables;

  LoadedMessage() {
    const std::string dump = BenchLongMessage(kLines);
    if (dump.empty() || !headless.Open(dump)) return;
    if (headless.Start() == Session::Started::Ready) entry = &headless.viewer().view().CurrentEntry();
  }
  // A body view of its own, so that nothing of the message is known yet.
  std::unique_ptr<BodyView> NewBody() {
    tables = LineTables();
    Viewer& viewer = headless.viewer();
    const Settings& s = viewer.settings();
    auto body = std::make_unique<BodyView>(headless.console, 6, 80, 24, BodyView::Colours::Of(s),
                                           viewer.view(), tables);
    body->LoadBody(headless.file(), entry->bodyPos, entry->bodyLines);
    return body;
  }
};

LoadedMessage& Shared() {
  static LoadedMessage loaded;
  return loaded;
}

void Report(benchmark::State& state) {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_KiB"] = static_cast<double>(usage.ru_maxrss);
  state.counters["lines"] = Shared().entry->bodyLines;
}

bool Ready(benchmark::State& state) {
  if (Shared().entry != nullptr) return true;
  state.SkipWithError("no dump of one long message (is python3 there?)");
  return false;
}

void BM_LongMessageFirstScreen(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    std::unique_ptr<BodyView> body = Shared().NewBody();
    body->ShowIndicator();
    body->Draw(1);
  }
  Report(state);
}
BENCHMARK(BM_LongMessageFirstScreen);

void BM_LongMessageMapLines(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    std::unique_ptr<BodyView> body = Shared().NewBody();
    body->MapLines();
    if (!body->LinesMapped()) state.SkipWithError("a key stopped the mapping");
  }
  Report(state);
}
// The CPU column counts every thread of the process, those that find the
// lines too.
BENCHMARK(BM_LongMessageMapLines)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// End on a message whose lines are not found yet: what End typed ahead costs.
void BM_LongMessageEndFirst(benchmark::State& state) {
  if (!Ready(state)) return;
  for (auto _ : state) {
    std::unique_ptr<BodyView> body = Shared().NewBody();
    body->GoEnd();
  }
  Report(state);
}
BENCHMARK(BM_LongMessageEndFirst)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// End and Home again, the lines found.
void BM_LongMessageEndAndHome(benchmark::State& state) {
  if (!Ready(state)) return;
  std::unique_ptr<BodyView> body = Shared().NewBody();
  body->MapLines();
  for (auto _ : state) {
    body->GoEnd();
    body->ShowIndicator();
    body->GoHome();
    body->ShowIndicator();
  }
  Report(state);
}
BENCHMARK(BM_LongMessageEndAndHome);

// Up at the end: each new top line lies before every line held.
void BM_LongMessageLineUp(benchmark::State& state) {
  if (!Ready(state)) return;
  std::unique_ptr<BodyView> body = Shared().NewBody();
  body->MapLines();
  body->GoEnd();
  for (auto _ : state) {
    if (!body->LineUp()) body->GoEnd();
  }
  Report(state);
}
BENCHMARK(BM_LongMessageLineUp);

}  // namespace
}  // namespace tamrix

BENCHMARK_MAIN();

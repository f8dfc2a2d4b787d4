// The contents list on the largest dump the index takes (16380 messages):
// building the list against a bare read of every message's field lines,
// and the cost of one bar move in screen rows and cells written.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/contents_view.h"
#include "app/headless_viewer.h"
#include "bench_dump.h"
#include "platform/scripted_keyboard.h"

namespace tamrix {
namespace {

constexpr int kMessages = 16380;

// A viewer over the dump on a virtual 80 x 25 screen, started, in View All.
// The keyboard has no keys: the progress boxes see none, and a key read
// past the script is Esc.
struct Bench {
  bool Open() {
    const std::string path = BenchDump(kMessages);
    if (path.empty() || !headless.Open(path, settings)) return false;
    return headless.Start() == Session::Started::Ready && viewer().view().Count() == kMessages;
  }
  Viewer& viewer() { return headless.viewer(); }
  MessageFile& file() { return headless.file(); }

  ScriptedKeyboard keyboard;
  HeadlessViewer headless{keyboard, 80, 25, [] { return uint64_t{654321}; }};
  Screen& screen = headless.screen;
  Console& console = headless.console;
  Settings settings;
};

// The reference: seek to every message's header and read the lines that a
// contents line is made of.
void BM_ReadFieldLines(benchmark::State& state) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  MessageFile& file = bench.file();
  std::string line;
  for (auto _ : state) {
    for (int32_t i = 0; i < bench.viewer().view().Count(); ++i) {
      file.Seek(bench.viewer().view().EntryAt(i).headerPos);
      for (int skip = 0; skip < bench.settings.fieldOffset; ++skip) file.SkipLine();
      for (int field = 0; field < 3; ++field) {
        file.ReadLine(line);
        benchmark::DoNotOptimize(line.data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ReadFieldLines)->Unit(benchmark::kMillisecond);

// The L command from open to Esc: the list built under its progress box,
// drawn once with the bar and the header of the message under it.
void BM_ShowContents(benchmark::State& state) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  for (auto _ : state) ShowContents(bench.viewer().ListContext());
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ShowContents)->Unit(benchmark::kMillisecond);

// One bar move inside the window (Down and Up in turn, no scrolling):
// rows and cells written per move.
void BM_BarMove(benchmark::State& state) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  ContentsView view(bench.console, bench.settings, bench.file(), bench.viewer().view());
  view.SetPosition(8000);
  view.ShowIndicator();
  view.Draw(1);
  view.ShowBar();
  Screen& screen = bench.screen;
  uint64_t rows = 0;
  uint64_t cells = 0;
  bool down = true;
  for (auto _ : state) {
    bench.keyboard.Push(down ? pc::kDown : pc::kUp);
    down = !down;
    screen.ClearDirty();
    const uint64_t before = screen.CellWrites();
    view.ReadListKey();
    cells += screen.CellWrites() - before;
    for (int row = 1; row <= screen.Rows(); ++row) rows += screen.RowDirty(row) ? 1 : 0;
  }
  const auto moves = static_cast<double>(state.iterations());
  state.counters["rowsPerMove"] = static_cast<double>(rows) / moves;
  state.counters["cellsPerMove"] = static_cast<double>(cells) / moves;
  if (rows != 2 * static_cast<uint64_t>(state.iterations()))
    state.SkipWithError("a bar move wrote other rows");
}
BENCHMARK(BM_BarMove);

}  // namespace
}  // namespace tamrix

BENCHMARK_MAIN();

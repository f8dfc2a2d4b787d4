// The text search and the filters on the largest dump the index takes
// (16380 messages), against reading the lines they read, and grep counting
// the same word in the same file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench_dump.h"
#include "msgbase/link_threads.h"
#include "msgbase/loader.h"
#include "platform/scripted_keyboard.h"
#include "app/commands/field_filter.h"
#include "app/commands/text_search.h"

namespace tamrix {
namespace {

constexpr int kMessages = 16380;
// In the bodies of 800 messages (4.9%) of the dump of seed 1, and in none.
constexpr const char* kWordInSome = "checksum";
constexpr const char* kWordInNone = "xylophone";

// The dump loaded and linked in the full view, with a status bar on a virtual screen.
// The keyboard holds only what a benchmark pushes; a read past it is Esc.
struct Bench {
  bool Open() {
    path = BenchDump(kMessages);
    if (path.empty() || !file.Open(path)) return false;
    LoadMessages(file, settings, messages, [] { return false; });
    LinkThreads(messages, file, settings, [] { return false; });
    view.ShowAll();
    return view.Count() == kMessages;
  }
  CommandContext Context() { return {console, statusBar, file, settings, view}; }

  std::string path;
  Screen screen{80, 25};
  ScriptedKeyboard keyboard;
  Console console{screen, keyboard, {1, 1, 80, 25}, [] { return uint64_t{654321}; }};
  Settings settings;
  MessageFile file;
  MessageList messages;
  ViewState view{messages};
  StatusBar statusBar{console, 1, 25, 80, 25, settings.barColour};
};

// The floor of a search without a hit: every shown body line read.
void BM_ReadBodyLines(benchmark::State& state) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  std::string line;
  for (auto _ : state) {
    for (int m = 0; m < kMessages; ++m) {
      const MessageEntry& entry = bench.messages.At(m);
      bench.file.Seek(entry.bodyPos);
      for (int32_t i = 0; i < entry.bodyLines; ++i) {
        bench.file.ReadLine(line);
        benchmark::DoNotOptimize(line.data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ReadBodyLines)->Unit(benchmark::kMillisecond);

// The S command from the prompt to the end of the pass; a word in no
// message ends at the question (answered by the Esc past the script).
void Search(benchmark::State& state, const char* word) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  int hits = 0;
  for (auto _ : state) {
    bench.keyboard.Type(word);
    bench.keyboard.Push(pc::kEnter);
    const bool entered = SearchCommand(bench.Context());
    hits = entered ? bench.view.Count() : 0;
    if (entered) bench.view.LeaveSelection();
  }
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * kMessages);
}
void BM_SearchWordInSome(benchmark::State& state) { Search(state, kWordInSome); }
void BM_SearchWordInNone(benchmark::State& state) { Search(state, kWordInNone); }
BENCHMARK(BM_SearchWordInSome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchWordInNone)->Unit(benchmark::kMillisecond);

// The reference the search is held against, run on the same file.
void Grep(benchmark::State& state, const char* word) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  // Not to /dev/null: grep then stops at the first matching line.
  const std::string command = std::string("LC_ALL=C grep -ci ") + word + " '" + bench.path +
                              "' > '" TAMRIX_BENCH_DIR "/grep.out'";
  for (auto _ : state) {
    // grep exits with 1 when it counts no line.
    if (const int status = std::system(command.c_str()); status != 0 && status != 256) {
      return state.SkipWithError("grep failed");
    }
  }
}
void BM_GrepWordInSome(benchmark::State& state) { Grep(state, kWordInSome); }
void BM_GrepWordInNone(benchmark::State& state) { Grep(state, kWordInNone); }
BENCHMARK(BM_GrepWordInSome)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepWordInNone)->Unit(benchmark::kMillisecond);

// The floor of a filter: the header lines of every message read.
void BM_ReadHeaderLines(benchmark::State& state) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  std::string line;
  for (auto _ : state) {
    for (int m = 0; m < kMessages; ++m) {
      bench.file.Seek(bench.messages.At(m).headerPos);
      for (int i = 0; i < bench.settings.headerLines; ++i) {
        bench.file.ReadLine(line);
        benchmark::DoNotOptimize(line.data());
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_ReadHeaderLines)->Unit(benchmark::kMillisecond);

// F, T and J on the message in the middle of the dump.
void BM_Filter(benchmark::State& state) {
  Bench bench;
  if (!bench.Open()) return state.SkipWithError("no dump of 16380 messages");
  const auto kind = static_cast<FieldKind>(state.range(0));
  int selected = 0;
  for (auto _ : state) {
    bench.view.MoveTo(kMessages / 2);
    if (!FilterCommand(kind, bench.Context())) return state.SkipWithError("no selection");
    selected = bench.view.Count();
    bench.view.LeaveSelection();
  }
  state.counters["selected"] = selected;
  state.SetLabel(kind == FieldKind::From ? "From" : kind == FieldKind::To ? "To" : "Subj");
  state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_Filter)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamrix

BENCHMARK_MAIN();

// The message base on generated dumps of 1000 and 16380 messages: reading
// every line (the floor any index must pay), indexing, linking the threads,
// and both, with the cost of the index in memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "bench_dump.h"
#include "msgbase/link_threads.h"
#include "msgbase/loader.h"

namespace tamrix {
namespace {

// Opens the dump of state.range(0) messages, or marks the run failed.
bool OpenDump(benchmark::State& state, MessageFile& file) {
  const std::string path = BenchDump(static_cast<int>(state.range(0)));
  // An empty path means the dump could not be made. The caller has to return before its loop when
  // this gives false.
  if (path.empty() || !file.Open(path)) {
    state.SkipWithError("no dump (is python3 there?)");
    return false;
  }
  return true;
}

// Bytes per iteration are the file's size, found by walking to the end and asking for the position
// there. Called after the timed loop, so that the walk is not measured.
void SetBytes(benchmark::State& state, MessageFile& file) {
  file.Seek(0);
  while (!file.AtEnd()) file.SkipLine();
  state.SetBytesProcessed(state.iterations() * file.Tell());
}

// Seeks to the top itself, so it can run again on a file left at its end. One string serves every
// line, and DoNotOptimize keeps the reads from being dropped as unused.
void ReadEveryLine(MessageFile& file) {
  std::string line;
  file.Seek(0);
  while (!file.AtEnd()) {
    file.ReadLine(line);
    benchmark::DoNotOptimize(line.data());
  }
}

void ReportIndex(benchmark::State& state, const MessageList& messages) {
  state.counters["messages"] = messages.Count();
  // Counts the entries alone, not what else the list may hold. The peak below is the whole
  // process's, so it includes what earlier benchmarks used.
  state.counters["index_bytes"] =
      static_cast<double>(messages.Count()) * static_cast<double>(sizeof(MessageEntry));
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["max_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}

void BM_ReadLines(benchmark::State& state) {
  MessageFile file;
  if (!OpenDump(state, file)) return;
  for (auto _ : state) ReadEveryLine(file);
  SetBytes(state, file);
}

void BM_LoadMessages(benchmark::State& state) {
  MessageFile file;
  if (!OpenDump(state, file)) return;
  const Settings settings;
  for (auto _ : state) {
    MessageList messages;
    file.Seek(0);
    benchmark::DoNotOptimize(LoadMessages(file, settings, messages, [] { return false; }));
  }
  // The lists in the loop die with their iteration, so the index to report on is loaded once more,
  // untimed.
  MessageList messages;
  file.Seek(0);
  LoadMessages(file, settings, messages, {});
  ReportIndex(state, messages);
  SetBytes(state, file);
}

void BM_LinkThreads(benchmark::State& state) {
  MessageFile file;
  if (!OpenDump(state, file)) return;
  const Settings settings;
  MessageList loaded;
  LoadMessages(file, settings, loaded, {});
  for (auto _ : state) {
    // Linking changes the list in place, so each iteration gets a fresh copy of the unlinked one,
    // made while the clock is stopped.
    state.PauseTiming();
    MessageList messages = loaded;
    state.ResumeTiming();
    LinkThreads(messages, file, settings, [] { return false; });
    benchmark::DoNotOptimize(messages.At(0).nextInThread);
  }
  state.counters["messages"] = loaded.Count();
}

void LoadAndLink(MessageFile& file, const Settings& settings, MessageList& messages) {
  // Linking works on the loaded entries, so the load must come first.
  file.Seek(0);
  LoadMessages(file, settings, messages, [] { return false; });
  LinkThreads(messages, file, settings, [] { return false; });
}

void BM_LoadAndLink(benchmark::State& state) {
  MessageFile file;
  if (!OpenDump(state, file)) return;
  const Settings settings;
  for (auto _ : state) {
    MessageList messages;
    LoadAndLink(file, settings, messages);
    benchmark::DoNotOptimize(messages.At(0).nextInThread);
  }
  SetBytes(state, file);
}

// The floor and the whole index in turn within each iteration, so that
// both see the same machine state; reports the mean of each and the ratio.
void BM_IndexOverFloor(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  MessageFile file;
  if (!OpenDump(state, file)) return;
  const Settings settings;
  Clock::duration floor{};
  Clock::duration index{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    ReadEveryLine(file);
    const Clock::time_point middle = Clock::now();
    MessageList messages;
    LoadAndLink(file, settings, messages);
    // Read before messages goes out of scope, so freeing the list is not counted in index_ms.
    index += Clock::now() - middle;
    floor += middle - start;
  }
  // Over 10 iterations, totals of 200 ms for the floor and 500 ms for the index give means of 20
  // and 50 and a ratio of 2.5.
  const double iterations = static_cast<double>(state.iterations());
  state.counters["floor_ms"] =
      std::chrono::duration<double, std::milli>(floor).count() / iterations;
  state.counters["index_ms"] =
      std::chrono::duration<double, std::milli>(index).count() / iterations;
  state.counters["ratio"] = static_cast<double>(index.count()) / static_cast<double>(floor.count());
}

// Arg is the message count that OpenDump takes from state.range(0); a new size has its dump made
// on first use.
BENCHMARK(BM_ReadLines)->Arg(1000)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMessages)->Arg(1000)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LinkThreads)->Arg(1000)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndLink)->Arg(1000)->Arg(16380)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IndexOverFloor)->Arg(1000)->Arg(16380)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamrix

BENCHMARK_MAIN();

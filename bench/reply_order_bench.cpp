// The contents list's reply order on 10^6 messages, each with a MSGID and
// a REPLY key: most replies answer one of the 50 messages before, one in
// ten a message that is not there (the shape of bench/gen_replies.py's
// dumps). The order is made at the list's first switch, so this is the
// cost of that key beyond a redraw.
#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "msgbase/reply_tree.h"

namespace tamrix {
namespace {

constexpr int kMessages = 1000000;

uint64_t KeyOfNumber(int64_t number) { return ReplyKeyOf("2:5020/1 " + std::to_string(number)); }

const MessageList& Replies() {
  static const MessageList messages = [] {
    MessageList list;
    std::mt19937 random(1);
    for (int n = 0; n < kMessages; ++n) {
      list.Append(MessageEntry{});
      const bool answers = n > 0 && random() % 10 != 0;
      const int64_t answered = answers ? n - 1 - static_cast<int64_t>(random() % 50) : -1 - n;
      list.AppendReplyKeys({KeyOfNumber(n), KeyOfNumber(answered)});
    }
    return list;
  }();
  return messages;
}

void BM_OrderByReplies(benchmark::State& state) {
  const MessageList& messages = Replies();
  std::vector<int32_t> numbers(static_cast<size_t>(messages.Count()));
  std::iota(numbers.begin(), numbers.end(), 0);
  for (auto _ : state) {
    const ReplyTree tree = OrderByReplies(messages, numbers);
    benchmark::DoNotOptimize(tree.positions.data());
  }
}

BENCHMARK(BM_OrderByReplies)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tamrix

BENCHMARK_MAIN();

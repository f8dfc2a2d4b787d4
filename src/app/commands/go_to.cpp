#include "app/commands/go_to.h"

#include <algorithm>
#include <string>

namespace tamrix {
namespace {

// The 0-based message number the typed digits name, within the messages.
int32_t MessageNumber(const std::string& digits, int32_t count) {
  int64_t number = 0;
  for (const char digit : digits) number = std::min<int64_t>(number * 10 + (digit - '0'), count);
  return static_cast<int32_t>(std::clamp<int64_t>(number, 1, count) - 1);
}

// The first position of the view whose message number is at least number;
// the last position when there is none.
int32_t PositionOf(const ViewState& view, int32_t number) {
  const ResultList* results = view.Results();
  if (results == nullptr) return number;
  int32_t low = 0;
  int32_t high = view.Count() - 1;
  while (low < high) {  // the results stand in file order
    const int32_t middle = low + (high - low) / 2;
    if ((*results)[static_cast<size_t>(middle)].number < number) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

}  // namespace

bool GoToCommand(const CommandContext& context) {
  ViewState& view = context.view;
  const int32_t count = view.Messages().Count();
  if (view.Count() < 1) return false;
  std::string digits;
  const int maxDigits = static_cast<int>(std::to_string(count).size());
  if (context.statusBar.PromptNumber("Go to:", maxDigits, digits) || digits.empty()) return false;
  return view.MoveTo(PositionOf(view, MessageNumber(digits, count)));
}

}  // namespace tamrix

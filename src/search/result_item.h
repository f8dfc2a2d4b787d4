// One message number of a selection.
#pragma once

#include <cstdint>
#include <vector>

namespace tamrix {

struct ResultItem {
  int32_t number;  // index into the MessageList
};

// The message numbers of a selection, strictly ascending.
using ResultList = std::vector<ResultItem>;

}  // namespace tamrix

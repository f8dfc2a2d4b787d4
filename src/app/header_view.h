// The header band: the message's header lines exactly as stored.
#pragma once

#include <cstdint>

#include "msgbase/message_file.h"
#include "ui/line_list.h"

namespace tamrix {

class HeaderView : public LineList {
 public:
  HeaderView(Console& host, int left, int topRow, int right, int bottomRow, uint8_t headerAttr)
      : LineList(host, left, topRow, right, bottomRow, headerAttr, bottomRow - topRow + 1) {}

  // Reads height lines from position (a headerPos) into the emptied list.
  void LoadHeader(MessageFile& file, int64_t position);
};

}  // namespace tamrix

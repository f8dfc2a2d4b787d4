// The header band: the message's header lines exactly as stored.
#pragma once

#include <cstdint>

#include "msgbase/message_file.h"
#include "ui/line_list.h"

namespace tamrix {

class HeaderView : public LineList {
 public:
  HeaderView(Console& console, uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
             uint8_t attr)
      : LineList(console, left, top, right, bottom, attr, bottom - top + 1, 1) {}

  // Reads height lines from position (a headerPos) into the emptied list.
  void LoadHeader(MessageFile& file, int64_t position);
};

}  // namespace tamrix

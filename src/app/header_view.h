// The header band: the message's header lines exactly as stored, in the
// message's own code page when it names one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "msgbase/message_file.h"
#include "msgbase/message_page.h"
#include "ui/line_list.h"

namespace tamrix {

class HeaderView : public LineList {
 public:
  HeaderView(Console& host, int left, int topRow, int right, int bottomRow, uint8_t headerAttr)
      : LineList(host, left, topRow, right, bottomRow, headerAttr, bottomRow - topRow + 1) {}

  // Reads height lines from position (a headerPos) into the emptied list,
  // converted from page when the message is in a page of its own.
  void LoadHeader(MessageFile& file, int64_t position,
                  std::optional<CodePage> page = std::nullopt);

 private:
  MessageText text_;
  std::string line_;
};

}  // namespace tamrix

// The body band: the message's body lines, quoted lines in their own
// colour, search matches highlighted in a search selection, and the mark,
// bookmark and thread indicators on the rule line above it.
#pragma once

#include <cstdint>
#include <string_view>

#include "msgbase/message_file.h"
#include "select/view_state.h"
#include "ui/scroll_view.h"

namespace tamrix {

// A line is quoted when it starts with '>' or its first word (the first run
// of non-blanks after leading blanks) ends with '>'.
bool IsQuoted(std::string_view line);

class BodyView : public ScrollView {
 public:
  struct Colours {
    uint8_t body, rule, quote, match;
  };
  BodyView(Console& console, uint8_t top, uint8_t right, uint8_t bottom, const Colours& colours,
           const ViewState& view);

  // Reads lineCount lines (none below 1) from position (a bodyPos) into the
  // emptied list, each coloured by the quote rule, then clears the window.
  void LoadBody(MessageFile& file, int64_t position, int32_t lineCount);
  // The lines, then in a search selection their matches.
  void DrawLines(int32_t first, int32_t last, int startRow) override;
  void ShowMarkIndicators(uint16_t flags);
  void ShowThreadIndicators(bool hasPrevious, bool hasNext);

  uint8_t quoteAttr;
  uint8_t matchAttr;

 private:
  // Colours every occurrence of the search pattern in the rows of lines
  // first to last.
  void HighlightMatches(int32_t first, int32_t last, int startRow);
  void WriteRuleCell(int column, uint8_t ch);

  const ViewState& view_;
};

}  // namespace tamrix

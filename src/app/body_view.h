// The body band: the message's body lines, quoted lines in their own
// colour, search matches highlighted in a search selection, and the mark,
// bookmark and thread indicators on the rule line above it.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "msgbase/message_file.h"
#include "select/view_state.h"
#include "ui/line_cache.h"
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

  // Shows the body of lineCount lines (none below 1) from position (a
  // bodyPos), each line coloured by the quote rule, from its first line,
  // and clears the window. Lines are read from the file when they are
  // drawn, and only those near the window are kept; a body of more than
  // kAnchorLines lines is read through once, the first time it is shown,
  // for the offset of every kAnchorLines-th line, so that any line is
  // reached by passing over fewer than that many. file must outlive the
  // view's use of the body.
  void LoadBody(MessageFile& file, int64_t position, int32_t lineCount);
  int32_t Count() const override { return lineCount_; }
  // Lines held in memory now (for tests of the bound).
  size_t HeldLines() const { return lines_.Held(); }

  static constexpr int32_t kAnchorLines = 4096;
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
  LineItem& Item(int32_t number) override { return lines_.Get(number); }
  // Reads line number (1-based) of the body.
  std::unique_ptr<LineItem> ReadBodyLine(int32_t number);
  // The offsets of lines 1, kAnchorLines + 1, 2 kAnchorLines + 1 ... of the
  // body at bodyPos_.
  void PlaceAnchors();

  const ViewState& view_;
  MessageFile* file_ = nullptr;
  int64_t bodyPos_ = -1;
  int32_t lineCount_ = 0;
  std::vector<int64_t> anchors_;
  LineCache lines_;
  // Where the line after the last one read starts, to read on from there.
  int32_t nextLine_ = 0;
  int64_t nextOffset_ = 0;
};

}  // namespace tamrix

#include "app/body_view.h"

#include <algorithm>
#include <string>

namespace tamrix {

bool IsQuoted(std::string_view line) {
  if (!line.empty() && line[0] == '>') return true;
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  const size_t end = line.find(' ', start);
  const std::string_view word =
      line.substr(start, end == std::string_view::npos ? end : end - start);
  return word.back() == '>';
}

BodyView::BodyView(Console& host, uint8_t topRow, uint8_t right, uint8_t bottomRow,
                   const Colours& colours, const ViewState& view)
    : ScrollView(host, 1, topRow, right, bottomRow, colours.body, colours.rule, 20),
      quoteAttr(colours.quote),
      matchAttr(colours.match),
      view_(view),
      // Three screens: the one shown and a page above and below it.
      lines_(3u * static_cast<size_t>(height), [this](int32_t n) { return ReadBodyLine(n); }) {}

void BodyView::LoadBody(MessageFile& file, int64_t position, int32_t lineCount) {
  const int32_t count = std::max(lineCount, 0);
  // The anchors of the body shown last are kept for showing it again.
  const bool same = file_ == &file && bodyPos_ == position && lineCount_ == count;
  file_ = &file;
  bodyPos_ = position;
  lineCount_ = count;
  if (!same) PlaceAnchors();
  lines_ =
      LineCache(3u * static_cast<size_t>(height), [this](int32_t n) { return ReadBodyLine(n); });
  nextLine_ = 0;
  Clear();
  Reset();
}

void BodyView::PlaceAnchors() {
  anchors_.assign(1, bodyPos_);
  if (lineCount_ <= kAnchorLines) return;
  file_->Seek(bodyPos_);
  for (int32_t line = kAnchorLines + 1; line <= lineCount_; line += kAnchorLines) {
    if (file_->SkipLines(kAnchorLines) < kAnchorLines) break;  // the file ended early
    anchors_.push_back(file_->Tell());
  }
}

std::unique_ptr<LineItem> BodyView::ReadBodyLine(int32_t number) {
  if (number == nextLine_) {
    file_->Seek(nextOffset_);
  } else {
    const size_t anchor =
        std::min(static_cast<size_t>((number - 1) / kAnchorLines), anchors_.size() - 1);
    file_->Seek(anchors_[anchor]);
    file_->SkipLines(number - 1 - static_cast<int64_t>(anchor) * kAnchorLines);
  }
  const std::string line = file_->ReadLine();
  nextLine_ = number + 1;
  nextOffset_ = file_->Tell();
  return std::make_unique<LineItem>(line, IsQuoted(line) ? quoteAttr : attr);
}

void BodyView::DrawLines(int32_t first, int32_t last, int startRow) {
  LineList::DrawLines(first, last, startRow);
  if (view_.Mode() == ViewMode::Searched && view_.HeldSkipTable()) {
    HighlightMatches(first, last, startRow);
  }
}

void BodyView::HighlightMatches(int32_t first, int32_t last, int startRow) {
  const std::string_view pattern = view_.SearchPattern();
  const SkipTable& skipTable = *view_.HeldSkipTable();
  const auto length = static_cast<int>(pattern.size());
  const ActiveWindow active(*this);
  int row = startRow;
  for (int32_t line = first; line <= last && row <= height; ++line, ++row) {
    const std::string text = screen().ReadChars(width, row, 1);
    std::string_view rest = text;
    int column = 1;
    int p = FindFolded(rest, skipTable, pattern);
    while (p != -1) {
      screen().SetAttributes(length, row, column + p, matchAttr);
      rest.remove_prefix(static_cast<size_t>(p + length));
      column += p + length;
      p = FindFolded(rest, skipTable, pattern);
    }
  }
}

void BodyView::WriteRuleCell(int column, uint8_t ch) {
  screen().WriteChars(std::string_view(reinterpret_cast<const char*>(&ch), 1), 1, column);
}

void BodyView::ShowMarkIndicators(uint16_t flags) {
  const ActiveWindow active(*this);
  screen().SetWindow(ruleRect);
  WriteRuleCell(2, (flags & kBookmarkGroup) != 0 ? 0xFE : 0xC4);
  WriteRuleCell(4, (flags & kMarkGroup) != 0 ? 0x0F : 0xC4);
}

void BodyView::ShowThreadIndicators(bool hasPrevious, bool hasNext) {
  const bool all = view_.InFullView();
  const ActiveWindow active(*this);
  screen().SetWindow(ruleRect);
  WriteRuleCell(6, hasPrevious && all ? 0x11 : 0xC4);
  WriteRuleCell(8, hasNext && all ? 0x10 : 0xC4);
}

}  // namespace tamrix

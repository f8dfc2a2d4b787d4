#include "app/body_view.h"

namespace tamrix {

bool IsQuoted(std::string_view line) {
  if (!line.empty() && line[0] == '>') return true;
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  const size_t end = line.find(' ', start);
  const std::string_view word = line.substr(start, end == std::string_view::npos ? end : end - start);
  return word.back() == '>';
}

BodyView::BodyView(Console& host, uint8_t topRow, uint8_t right, uint8_t bottomRow,
                   const Colours& colours, const ViewState& view)
    : ScrollView(host, 1, topRow, right, bottomRow, colours.body, colours.rule, 20),
      quoteAttr(colours.quote),
      matchAttr(colours.match),
      view_(view) {}

void BodyView::LoadBody(MessageFile& file, int64_t position, int32_t lineCount) {
  file.Seek(position);
  for (int32_t i = 0; i < lineCount; ++i) {
    const std::string line = file.ReadLine();
    AddLine(line, IsQuoted(line) ? quoteAttr : attr);
  }
  Clear();
  Reset();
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

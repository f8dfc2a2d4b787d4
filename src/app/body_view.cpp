#include "app/body_view.h"

#include <algorithm>

#include "ui/pass_runner.h"

namespace tamrix {

BodyView::Colours BodyView::Colours::Of(const Settings& s) {
  return {s.bodyColour,     s.ruleColour,   s.quoteColour,
          s.matchColour,    s.barColour,    s.quote2Colour.value_or(s.quoteColour),
          s.tearlineColour, s.originColour, s.seenbyColour,
          s.kludgeColour};
}

BodyView::BodyView(Console& host, int topRow, int right, int bottomRow,
                   const Colours& colours, const ViewState& view, LineTables& tables)
    : ScrollView(host, 1, topRow, right, bottomRow, colours.body, colours.rule, 0),
      quoteAttr(colours.quote),
      deepQuoteAttr(colours.deepQuote),
      tearlineAttr(colours.tearline),
      originAttr(colours.origin),
      seenbyAttr(colours.seenby),
      kludgeAttr(colours.kludge),
      matchAttr(colours.match),
      boxAttr(colours.box),
      view_(view),
      tables_(tables),
      lines_(static_cast<size_t>(kHeldScreens) * height,
             [this](int32_t number) { return ReadItem(number); }) {}

void BodyView::LoadBody(MessageFile& file, int64_t position, int32_t lineCount) {
  file_ = &file;
  count_ = std::max(lineCount, 0);
  table_ = &tables_.For(file, position, count_);
  nextLine_ = 1;
  nextOffset_ = position;
  lines_.Clear();
  Clear();
  Reset();
}

void BodyView::MapLines() {
  if (table_ == nullptr || count_ <= kMapAheadLines) return;
  Keyboard& keyboard = console.keyboard;
  table_->Reach(*file_, count_, [&keyboard] { return keyboard.KeyWaiting(); });
}

bool BodyView::Reach(int32_t number) {
  if (table_ == nullptr) return true;
  return !RunPassIfLong(console, "Reading", boxAttr, reachQuietly,
                        [&](const AbortPoll& poll) { return table_->Reach(*file_, number, poll); });
}

std::unique_ptr<LineItem> BodyView::ReadItem(int32_t number) {
  if (number == nextLine_) {
    file_->Seek(nextOffset_);
  } else {
    table_->SeekTo(*file_, number);
  }
  table_->Note(number, file_->Tell());
  file_->ReadLine(text_);
  nextLine_ = number + 1;
  nextOffset_ = file_->Tell();
  return std::make_unique<LineItem>(text_, AttributeOf(text_));
}

uint8_t BodyView::AttributeOf(std::string_view line) const {
  const auto asText = [&] { return IsQuoted(line) ? quoteAttr : attr; };
  switch (KindOfLine(line)) {
    case LineKind::Text:
      return attr;
    case LineKind::Quote:
      return quoteAttr;
    case LineKind::DeepQuote:
      return deepQuoteAttr;
    case LineKind::Tearline:
      return tearlineAttr.value_or(asText());
    case LineKind::Origin:
      return originAttr.value_or(asText());
    case LineKind::SeenBy:
      return seenbyAttr.value_or(asText());
    case LineKind::Kludge:
      return kludgeAttr.value_or(asText());
  }
  return attr;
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

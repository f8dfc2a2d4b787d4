/*
 * Shows a message's body by reading lines from the file as drawing asks for them, under two
 * numberings: file lines, and shown lines while kludges are hidden. shown_ decides which holds:
 * while it is null the two are the same and table_ finds the lines, otherwise shown_ does.
 * LoadBody sets the file, position and table that reading depends on, so it comes before any
 * drawing. Drawing then gets its lines from lines_, which is filled through ReadItem. Longer
 * searches for line starts run as passes that can be stopped.
 */
#include "app/body_view.h"

#include <algorithm>
#include <limits>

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

void BodyView::Place(const ScreenRect& where) {
  ScrollView::Place(where);
  lines_.SetLimit(static_cast<size_t>(kHeldScreens) * height);
}

void BodyView::LoadBody(MessageFile& file, int64_t position, int32_t lineCount,
                        std::optional<CodePage> page) {
  file_ = &file;
  pageText_ = messageText_.For(file.codePage(), page);
  count_ = std::max(lineCount, 0);
  position_ = position;
  table_ = &tables_.For(file, position, count_);
  // Reads file_, position_ and count_, so these must be set by now. It may move the file's read
  // position, which does no harm because ReadItem seeks before it reads.
  MapShownLines();
  nextLine_ = 1;
  nextOffset_ = position;
  lines_.Clear();
  Clear();
  Reset();
}

void BodyView::MapShownLines() {
  if (!view_.KludgesHidden()) {
    shown_.reset();
    return;
  }
  shown_ = std::make_unique<ShownLines>(position_, count_);
  // A body that MapLines would not map ahead is mapped whole at once.
  shown_->Reach(*file_, count_ <= kMapAheadLines ? count_ : height);
}

void BodyView::ShowKludgesAsSet() {
  if (file_ == nullptr || view_.KludgesHidden() == (shown_ != nullptr)) return;
  int32_t line = 1;
  if (shown_) {
    // top still counts shown lines here, so it is turned into a file line before the map is
    // dropped.
    line = shown_->SeekTo(*file_, top);
    shown_.reset();
  } else {
    const int32_t fileTop = top;
    MapShownLines();
    const bool stopped =
        RunPassIfLong(console, "Reading", boxAttr, reachQuietly, [&](const AbortPoll& poll) {
          return shown_->ReachFileLine(*file_, fileTop, poll, table_);
        });
    if (!stopped) line = shown_->ShownFrom(*file_, fileTop);
  }
  ShowFrom(line);
}

void BodyView::ShowFrom(int32_t line) {
  if (!Reach(line)) line = 1;
  top = std::clamp(line, 1, std::max(1, Count() - height + 1));
  bottom = std::min(top + height - 1, Count());
  // Line numbers start at 1, so 0 matches none and the next read has to look its line up. The old
  // value may belong to the other numbering.
  nextLine_ = 0;
  lines_.Clear();
  Clear();
  Draw(1);
  ShowIndicator();
}

void BodyView::MapLines() {
  if (table_ == nullptr) return;
  Keyboard& keyboard = console.keyboard;
  // The screen drawn so far shows now: the pass lasts until a key or its end.
  keyboard.Present();
  const AbortPoll keyWaiting = [&keyboard] { return keyboard.KeyWaiting(); };
  if (shown_) {
    shown_->Reach(*file_, std::numeric_limits<int32_t>::max(), keyWaiting);
  } else if (count_ > kMapAheadLines) {
    table_->Reach(*file_, count_, keyWaiting);
  }
}

// The window's last line is worked out in 64 bits, since number plus height could overflow near
// the int32_t limit. For number 100 and height 20, lines up to 119 are sought.
bool BodyView::Reach(int32_t number) {
  if (table_ == nullptr) return true;
  // With kludges hidden, a window's worth from number on: either they are
  // all there, or the count is exact.
  const auto lastShown = static_cast<int32_t>(
      std::min<int64_t>(int64_t{number} + height - 1, std::numeric_limits<int32_t>::max()));
  // RunPassIfLong returns true when the pass was stopped, hence the negation.
  return !RunPassIfLong(console, "Reading", boxAttr, reachQuietly, [&](const AbortPoll& poll) {
    return shown_ ? shown_->Reach(*file_, lastShown, poll) : table_->Reach(*file_, number, poll);
  });
}

int32_t BodyView::FileLineOf(int32_t number) {
  return shown_ ? shown_->SeekTo(*file_, number) : number;
}

int32_t BodyView::ShownLineAt(int32_t fileLine) {
  // The cap keeps the result among the shown lines, and at 1 when there are none.
  return shown_ ? std::min(shown_->ShownFrom(*file_, fileLine), std::max(Count(), 1)) : fileLine;
}

void BodyView::SeekToLine(int32_t number) {
  if (shown_) {
    shown_->SeekTo(*file_, number);
  } else {
    table_->SeekTo(*file_, number);
  }
}

std::unique_ptr<LineItem> BodyView::ReadItem(int32_t number) {
  // The next line down is read on from the last one; a hidden line between
  // them is passed over, which only a line known to be there allows.
  const bool next = number == nextLine_ && (!shown_ || shown_->Found(number));
  if (next) {
    file_->Seek(nextOffset_);
  } else {
    SeekToLine(number);
  }
  // The offset has to be noted before the read moves past the line's start. The table counts file
  // lines, so a shown line's number must not go into it.
  if (!shown_) table_->Note(number, file_->Tell());
  ReadLine();
  while (next && shown_ && HiddenWithKludges(text_)) ReadLine();
  nextLine_ = number + 1;
  nextOffset_ = file_->Tell();
  return std::make_unique<LineItem>(text_, AttributeOf(text_));
}

void BodyView::ReadLine() {
  if (pageText_ != nullptr) {
    pageText_->ReadLine(*file_, text_);
  } else {
    file_->ReadLine(text_);
  }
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
  // The lines must be drawn first: HighlightMatches searches the characters it reads back from the
  // screen.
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
    // Matches are coloured without overlap, and column follows the start of rest. For a pattern of
    // 3 in "abcxabc", the first match colours columns 1 to 3, then column is 4 and p is 1, so the
    // second starts at column 5.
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
  // The cell is written in either case, so an indicator left by the message before is overwritten.
  // The columns count within ruleRect, which must be the window by now.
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

// The body band: the message's body lines, quotes and the lines that
// structure a FidoNet message (kludges, SEEN-BY, tearline, origin) each in
// a colour of its own, search matches highlighted in a search selection, and the mark,
// bookmark and thread indicators on the rule line above it. Lines are read
// from the file as they are drawn, and only those near the window are kept,
// so that a body of any length costs what the window shows. While the view
// state hides kludges, the kludge and SEEN-BY lines are left out: the
// lines, the moves and the indicator count only those shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/line_kind.h"
#include "msgbase/line_table.h"
#include "msgbase/line_tables.h"
#include "msgbase/message_page.h"
#include "msgbase/message_file.h"
#include "msgbase/settings.h"
#include "msgbase/shown_lines.h"
#include "search/view_state.h"
#include "ui/line_cache.h"
#include "ui/scroll_view.h"

namespace tamrix {

class BodyView : public ScrollView {
 public:
  struct Colours {
    uint8_t body, rule, quote, match, box;  // box: of the "Reading" box
    uint8_t deepQuote;
    // Not set: such a line is coloured as text or a quote.
    std::optional<uint8_t> tearline, origin, seenby, kludge;

    static Colours Of(const Settings& settings);
  };
  // tables, which must outlive the view, keep where the lines of the
  // bodies shown last lie.
  BodyView(Console& console, int top, int right, int bottom, const Colours& colours,
           const ViewState& view, LineTables& tables);

  // Lines held at most, in screens: the window's and those around it.
  static constexpr int kHeldScreens = 3;

  // Moves the band (the held lines dropped); LoadBody shows a body in it.
  void Place(const ScreenRect& where) override;
  // Bodies of more lines are mapped ahead by MapLines; a move finds the
  // lines of a shorter one in well under a millisecond.
  static constexpr int32_t kMapAheadLines = 16 * LineTable::kSpacing;
  // How long finding lines for a move may take before a box shows it.
  static constexpr std::chrono::milliseconds kQuietReach{100};

  // Shows lineCount lines (none below 1) from position (a bodyPos) of
  // file, which must outlive the view: top and bottom reset, the window
  // cleared. Each line is read when it is first drawn and coloured by its
  // kind; converted from page when the message is in a page of its own.
  void LoadBody(MessageFile& file, int64_t position, int32_t lineCount,
                std::optional<CodePage> page = std::nullopt);
  // What the lines of the body shown are read through: nullptr when they
  // are read as the file has them.
  MessageText* PageText() const { return pageText_; }
  // Shows the body again as the view state has it now (kludges shown or
  // hidden), the line at the window's top kept where it can be: when
  // finding it takes long, under a "Reading" box where Esc goes to the top.
  void ShowKludgesAsSet();
  // Finds where the lines of a body of more than kMapAheadLines start, so
  // that End and any move after it read only the lines they show, until a
  // key is waiting (which is left for the caller). What is left is found
  // when a move needs it. With kludges hidden, the shown lines are found
  // the same way.
  void MapLines();
  // Finds where the lines up to number start, when a move down needs them:
  // quietly at first, and once that has taken reachQuietly under a
  // "Reading" box, where Esc stops it; false then.
  bool Reach(int32_t number) override;
  // With kludges hidden, until every shown line is found: the lines not
  // known to be hidden.
  int32_t Count() const override { return shown_ ? shown_->Count() : count_; }
  // The body's lines as the file has them, and the numbers of the one
  // into the other: the same while kludges are shown.
  int32_t FileLines() const { return count_; }
  // The file line of line number (among those shown).
  int32_t FileLineOf(int32_t number);
  // The first line shown at or after file line number.
  int32_t ShownLineAt(int32_t fileLine);
  size_t HeldLines() const { return lines_.Held(); }
  // The line table of the body shown; nullptr before the first.
  LineTable* Table() const { return table_; }
  // Whether where every line starts is known.
  bool LinesMapped() const {
    return shown_ ? shown_->Complete() : table_ == nullptr || table_->Complete();
  }
  // The lines, then in a search selection their matches.
  void DrawLines(int32_t first, int32_t last, int startRow) override;
  void ShowMarkIndicators(uint16_t flags);
  void ShowThreadIndicators(bool hasPrevious, bool hasNext);

  uint8_t quoteAttr;
  uint8_t deepQuoteAttr;
  std::optional<uint8_t> tearlineAttr;
  std::optional<uint8_t> originAttr;
  std::optional<uint8_t> seenbyAttr;
  std::optional<uint8_t> kludgeAttr;
  uint8_t matchAttr;
  uint8_t boxAttr;
  std::chrono::milliseconds reachQuietly = kQuietReach;

 private:
  // Colours every occurrence of the search pattern in the rows of lines
  // first to last.
  void HighlightMatches(int32_t first, int32_t last, int startRow);
  void WriteRuleCell(int column, uint8_t ch);
  // The attribute of a line of its kind.
  uint8_t AttributeOf(std::string_view line) const;
  LineItem& Item(int32_t number) override { return lines_.Get(number); }
  // Reads the line at the file's read position into text_.
  void ReadLine();
  // Reads body line number (1-based, among those shown) from the file.
  std::unique_ptr<LineItem> ReadItem(int32_t number);
  // Sets the file's read position to the start of line number.
  void SeekToLine(int32_t number);
  // The map of shown lines, when kludges are hidden, with its first
  // screen found.
  void MapShownLines();
  // Sets the window's top line and draws the lines from it.
  void ShowFrom(int32_t line);

  const ViewState& view_;
  MessageFile* file_ = nullptr;
  int32_t count_ = 0;
  LineTables& tables_;
  int64_t position_ = 0;
  LineTable* table_ = nullptr;  // of the body shown
  std::unique_ptr<ShownLines> shown_;  // only while kludges are hidden
  // Where the line after the last one read starts: the next line down is
  // read from there without a look at the table.
  int32_t nextLine_ = 0;
  int64_t nextOffset_ = 0;
  LineCache lines_;
  std::string text_;  // the line being read; its storage is reused
  MessageText messageText_;
  MessageText* pageText_ = nullptr;  // &messageText_ for a body in a page of its own
};

}  // namespace tamrix

#include "platform/frame_encoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tamrix {
namespace {

constexpr uint8_t kBold = 1, kBlink = 2, kReverse = 4;
constexpr int kTerminalColours = -2;  // after sgr0: the terminal's own, unlike any sent
// Unchanged cells between two runs are sent again rather than skipped when
// that is shorter; beyond this many, a move always is.
constexpr int kLongestRewrite = 8;
// No move along a row takes fewer bytes than this.
constexpr int kShortRewrite = 3;

bool SameCells(const Cell* a, const Cell* b, int count) {
  return std::memcmp(a, b, static_cast<size_t>(count) * sizeof(Cell)) == 0;
}

}  // namespace

FrameEncoder::FrameEncoder(TerminalStrings strings, ColourDepth depth, const GlyphTable& glyphs)
    : strings_(std::move(strings)), glyphs_(glyphs), styles_(kResetStyle + 1) {
  modeStrings_[0] = strings_.bold;
  modeStrings_[1] = strings_.blink;
  modeStrings_[2] = strings_.reverse;
  const bool colours = depth != ColourDepth::Mono;
  for (int colour = 0; colours && colour < 16; ++colour) {
    foregrounds_.push_back(strings_.setaf.Expand(colour));
    backgrounds_.push_back(strings_.setab.Expand(colour));
  }
  for (int attr = 0; attr < kResetStyle; ++attr) {
    const CellStyle cell = StyleOf(static_cast<uint8_t>(attr), depth);
    Style& style = styles_[static_cast<size_t>(attr)];
    style.modes = static_cast<uint8_t>((cell.bold ? kBold : 0) | (cell.blink ? kBlink : 0) |
                                       (cell.reverse ? kReverse : 0));
    style.foreground = colours ? cell.foreground : -1;
    style.background = colours ? cell.background : -1;
  }
  styles_[kResetStyle].foreground = colours ? kTerminalColours : -1;
  styles_[kResetStyle].background = colours ? kTerminalColours : -1;
  sgr0EndsLineDrawing_ = !strings_.rmacs.empty() &&
                         strings_.sgr0.find(strings_.rmacs) != std::string::npos;
}

void FrameEncoder::Reset(int columns, int rows) {
  columns_ = std::max(columns, 1);
  rows_ = std::max(rows, 1);
  shown_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), Cell{});
  rowKnown_.assign(static_cast<size_t>(rows_), false);
  clearPending_ = true;
  cursorRow_ = cursorColumn_ = 0;
  style_ = kUnknownStyle;
  cursorShown_ = -1;
}

void FrameEncoder::Encode(const Screen& screen, std::string& out) {
  if (clearPending_) {
    ResetStyle(out);
    if (!sgr0EndsLineDrawing_) out += strings_.rmacs;
    lineDrawing_ = false;
    out += strings_.clear;
    cursorRow_ = cursorColumn_ = 1;
    clearPending_ = false;
  }
  ScrollMovedRows(screen, out);
  const int rows = std::min(screen.Rows(), rows_);
  const int width = std::min(screen.Columns(), columns_);
  for (int row = 1; row <= rows; ++row) {
    if (!rowKnown_[static_cast<size_t>(row - 1)] || screen.RowDirty(row)) {
      EncodeRow(screen, row, width, out);
    }
  }
  PlaceCursor(screen, out);
}

namespace {

uint64_t RowHash(const Cell* cells, int count) {
  uint64_t hash = 14695981039346656037u;  // FNV-1a over the cells' bytes
  const auto* bytes = reinterpret_cast<const unsigned char*>(cells);
  for (size_t i = 0; i < static_cast<size_t>(count) * sizeof(Cell); ++i) {
    hash = (hash ^ bytes[i]) * 1099511628211u;
  }
  return hash;
}

}  // namespace

// Where rows of the screen are rows the terminal shows, moved up or down as
// a block (a body scrolled by a line or by part of a page), the terminal
// scrolls them itself when that saves drawing more rows than it costs; the
// rows it brings in are drawn afterwards. Only with the screen as wide as
// the terminal: a scroll moves whole rows.
void FrameEncoder::ScrollMovedRows(const Screen& screen, std::string& out) {
  const int rows = std::min(screen.Rows(), rows_);
  if (strings_.csr.empty() || screen.Columns() != columns_ || rows < 3) return;
  std::vector<bool>& redraw = redraw_;
  redraw.assign(static_cast<size_t>(rows) + 1, false);
  int redraws = 0;
  for (int row = 1; row <= rows; ++row) {
    const bool known = rowKnown_[static_cast<size_t>(row - 1)];
    redraw[static_cast<size_t>(row)] =
        !known || (screen.RowDirty(row) && !SameCells(screen.RowCells(row), ShownRow(row), columns_));
    redraws += redraw[static_cast<size_t>(row)] ? 1 : 0;
  }
  if (redraws < 2) return;

  // The shift most rows to redraw would have: where the terminal shows the
  // row's cells now (rows it shows more than once are no guide).
  std::vector<std::pair<uint64_t, int>>& shown = shownHashes_;
  shown.clear();
  for (int row = 1; row <= rows; ++row) {
    if (rowKnown_[static_cast<size_t>(row - 1)]) shown.emplace_back(RowHash(ShownRow(row), columns_), row);
  }
  std::sort(shown.begin(), shown.end());
  // The one row the terminal shows the row's cells on, 0 for none or several.
  const auto shownAt = [&](int row) {
    const uint64_t hash = RowHash(screen.RowCells(row), columns_);
    const auto first = std::lower_bound(shown.begin(), shown.end(), std::pair{hash, 0});
    if (first == shown.end() || first->first != hash) return 0;
    if (first + 1 != shown.end() && (first + 1)->first == hash) return 0;
    return first->second;
  };
  std::vector<int>& votes = shiftVotes_;
  votes.assign(static_cast<size_t>(2 * rows + 1), 0);
  for (int row = 1; row <= rows; ++row) {
    const int from = redraw[static_cast<size_t>(row)] ? shownAt(row) : 0;
    if (from != 0 && from != row) ++votes[static_cast<size_t>(from - row + rows)];
  }
  const int best = static_cast<int>(std::max_element(votes.begin(), votes.end()) - votes.begin());
  if (votes[static_cast<size_t>(best)] < 2) return;
  const int lines = best - rows;  // up when positive

  // The longest run of rows that the shift puts in place.
  const auto moved = [&](int row) {
    const int from = row + lines;
    return from >= 1 && from <= rows && rowKnown_[static_cast<size_t>(from - 1)] &&
           SameCells(ShownRow(from), screen.RowCells(row), columns_);
  };
  int runFirst = 0;
  int runLast = -1;
  for (int row = 1; row <= rows;) {
    if (!moved(row)) {
      ++row;
      continue;
    }
    int last = row;
    while (last < rows && moved(last + 1)) ++last;
    if (last - row > runLast - runFirst) {
      runFirst = row;
      runLast = last;
    }
    row = last + 1;
  }
  // Its ends are rows to draw that the shift tells apart (not blanks that
  // match blanks, nor rows already in place).
  const auto telling = [&](int row) {
    return redraw[static_cast<size_t>(row)] && shownAt(row) == row + lines;
  };
  while (runFirst <= runLast && !telling(runFirst)) ++runFirst;
  while (runLast >= runFirst && !telling(runLast)) --runLast;
  if (runFirst > runLast) return;
  // Worth it when more rows are saved than the scroll brings in blank that
  // needed no drawing, a row's worth of bytes being the scroll's own cost.
  const int count = std::abs(lines);
  const int top = lines > 0 ? runFirst : runFirst + lines;
  const int bottom = lines > 0 ? runLast + lines : runLast;
  const int freshFirst = lines > 0 ? runLast + 1 : top;
  int saved = 0;
  for (int row = runFirst; row <= runLast; ++row) saved += redraw[static_cast<size_t>(row)] ? 1 : 0;
  int added = 1;
  for (int row = freshFirst; row < freshFirst + count; ++row) {
    added += redraw[static_cast<size_t>(row)] ? 0 : 1;
  }
  if (saved <= added) return;
  ScrollRegion(top, bottom, lines, out);
}

void FrameEncoder::ScrollRegion(int top, int bottom, int lines, std::string& out) {
  const bool up = lines > 0;
  const std::string& one = up ? strings_.ind : strings_.ri;
  const TerminfoString& many = up ? strings_.indn : strings_.rin;
  if (one.empty() && many.empty()) return;
  const int count = std::abs(lines);
  strings_.csr.Append(out, top - 1, bottom - 1);
  cursorRow_ = cursorColumn_ = 0;  // the region's change may home the cursor
  MoveTo(up ? bottom : top, 1, nullptr, out);
  std::string repeated;
  for (int i = 0; i < count && !one.empty(); ++i) repeated += one;
  const std::string parameterised = many.empty() ? std::string() : many.Expand(count);
  out += !parameterised.empty() && (repeated.empty() || parameterised.size() < repeated.size())
             ? parameterised
             : repeated;
  strings_.csr.Append(out, 0, rows_ - 1);
  cursorRow_ = cursorColumn_ = 0;

  // The terminal's rows moved the same way; those brought in are unknown.
  const auto shift = [this](int to, int from) {
    std::copy_n(ShownRow(from), columns_, ShownRow(to));
    rowKnown_[static_cast<size_t>(to - 1)] = rowKnown_[static_cast<size_t>(from - 1)];
  };
  if (up) {
    for (int row = top; row + count <= bottom; ++row) shift(row, row + count);
  } else {
    for (int row = bottom; row - count >= top; --row) shift(row, row - count);
  }
  for (int i = 0; i < count; ++i) {
    rowKnown_[static_cast<size_t>((up ? bottom - i : top + i) - 1)] = false;
  }
}

void FrameEncoder::EncodeRow(const Screen& screen, int row, int width, std::string& out) {
  const Cell* cells = screen.RowCells(row);
  Cell* shown = ShownRow(row);
  const bool known = rowKnown_[static_cast<size_t>(row - 1)];
  if (known && SameCells(cells, shown, width)) return;
  int last = width;
  // The last cell of the terminal: written with automatic margins off where
  // writing it would scroll the terminal, left out where they cannot be.
  const bool corner = row == rows_ && width == columns_ && strings_.autoMargin &&
                      !strings_.newlineGlitch;
  if (corner) --last;
  int column = 1;
  while (column <= last) {
    if (known && cells[column - 1] == shown[column - 1]) {
      ++column;
      continue;
    }
    int end = column + 1;  // the run of changed cells [column, end)
    while (end <= last && !(known && cells[end - 1] == shown[end - 1])) ++end;
    MoveTo(row, column, cells, out);
    WriteCells(cells + column - 1, end - column, out);
    std::copy(cells + column - 1, cells + end - 1, shown + column - 1);
    column = end;
  }
  if (corner && !strings_.rmam.empty() && !(known && cells[width - 1] == shown[width - 1])) {
    MoveTo(row, width, cells, out);
    out += strings_.rmam;
    WriteCells(cells + width - 1, 1, out);
    out += strings_.smam;
    shown[width - 1] = cells[width - 1];
  }
  rowKnown_[static_cast<size_t>(row - 1)] = true;
}

// Writes count cells from the cursor on. The glyphs between two changes of
// attribute or character set are gathered first and appended at once.
void FrameEncoder::WriteCells(const Cell* cells, int count, std::string& out) {
  std::array<char, 512> gathered;
  size_t length = 0;
  const auto flush = [&] {
    out.append(gathered.data(), length);
    length = 0;
  };
  for (int i = 0; i < count; ++i) {
    const Cell cell = cells[i];
    const TerminalGlyph& glyph = glyphs_[cell.ch];
    if (cell.attr != style_ || glyph.lineDrawing != lineDrawing_) {
      flush();
      SetStyle(cell.attr, out);
      SetLineDrawing(glyph.lineDrawing, out);
    }
    if (length + glyph.bytes.size() > gathered.size()) flush();
    std::memcpy(gathered.data() + length, glyph.bytes.data(), glyph.bytes.size());
    length += glyph.length;
  }
  flush();
  cursorColumn_ += count;
  // At the margin, where the cursor stands depends on the terminal.
  if (cursorColumn_ > columns_) cursorRow_ = cursorColumn_ = 0;
}

// The bytes that send the cells from column from to column to - 1 again
// as they are, or -1 when they differ in attribute or character set from
// what the cursor writes with.
int FrameEncoder::RewriteLength(const Cell* cells, int from, int to) const {
  if (cells == nullptr || to - from > kLongestRewrite) return -1;
  int length = 0;
  for (int column = from; column < to; ++column) {
    const Cell cell = cells[column - 1];
    const TerminalGlyph& glyph = glyphs_[cell.ch];
    if (cell.attr != style_ || glyph.lineDrawing != lineDrawing_) return -1;
    length += glyph.length;
  }
  return length;
}

// The shortest way there: an absolute move, a move along the row or down
// one, a carriage return, or the cells in between sent again (cells: the
// row's cells, which the terminal shows up to the cursor's column).
void FrameEncoder::MoveTo(int row, int column, const Cell* cells, std::string& out) {
  if (row == cursorRow_ && column == cursorColumn_) return;
  if (!strings_.moveInStandout && style_ >= 0 && styles_[static_cast<size_t>(style_)].modes != 0) {
    ResetStyle(out);
  }
  const bool known = cursorRow_ > 0;
  const bool sameRow = known && row == cursorRow_;
  const int rewrite = sameRow && column > cursorColumn_
                          ? RewriteLength(cells, cursorColumn_, column)
                          : -1;
  enum class Move : uint8_t { Absolute, Column, Right, Rewrite, Row, Return, ReturnDown, ReturnRow };
  Move best = Move::Rewrite;
  // A few bytes sent again are shorter than any move.
  if (rewrite < 0 || rewrite > kShortRewrite) {
    best = Move::Absolute;
    size_t bestLength = strings_.cup.Length(row - 1, column - 1);
    const auto consider = [&best, &bestLength](Move move, size_t length) {
      if (length < bestLength) {
        best = move;
        bestLength = length;
      }
    };
    if (rewrite >= 0) consider(Move::Rewrite, static_cast<size_t>(rewrite));
    if (sameRow && column > cursorColumn_ && !strings_.cuf.empty()) {
      consider(Move::Right, strings_.cuf.Length(column - cursorColumn_));
    }
    if (sameRow && !strings_.hpa.empty()) consider(Move::Column, strings_.hpa.Length(column - 1));
    if (known && !sameRow && column == cursorColumn_ && !strings_.vpa.empty()) {
      consider(Move::Row, strings_.vpa.Length(row - 1));
    }
    if (known && column == 1 && !strings_.cr.empty()) {
      const size_t cr = strings_.cr.size();
      if (sameRow) consider(Move::Return, cr);
      if (row == cursorRow_ + 1 && !strings_.cud1.empty()) {
        consider(Move::ReturnDown, cr + strings_.cud1.size());
      }
      if (!sameRow && !strings_.vpa.empty()) {
        consider(Move::ReturnRow, cr + strings_.vpa.Length(row - 1));
      }
    }
  }
  switch (best) {
    case Move::Absolute:
      strings_.cup.Append(out, row - 1, column - 1);
      break;
    case Move::Column:
      strings_.hpa.Append(out, column - 1);
      break;
    case Move::Right:
      strings_.cuf.Append(out, column - cursorColumn_);
      break;
    case Move::Rewrite:
      for (int c = cursorColumn_; c < column; ++c) out += glyphs_[cells[c - 1].ch].Bytes();
      break;
    case Move::Row:
      strings_.vpa.Append(out, row - 1);
      break;
    case Move::Return:
      out += strings_.cr;
      break;
    case Move::ReturnDown:
      out += strings_.cr;
      out += strings_.cud1;
      break;
    case Move::ReturnRow:
      out += strings_.cr;
      strings_.vpa.Append(out, row - 1);
      break;
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void FrameEncoder::ResetStyle(std::string& out) {
  out += strings_.sgr0;
  style_ = kResetStyle;
  if (sgr0EndsLineDrawing_) lineDrawing_ = false;
}

void FrameEncoder::SetStyle(uint8_t attr, std::string& out) {
  if (attr == style_) return;
  const Style& to = styles_[attr];
  if (style_ == kUnknownStyle || (styles_[static_cast<size_t>(style_)].modes & ~to.modes) != 0) {
    ResetStyle(out);  // modes are only turned off all at once
  }
  const Style& from = styles_[static_cast<size_t>(style_)];
  for (int mode = 0; mode < 3; ++mode) {
    if ((to.modes & ~from.modes & (1 << mode)) != 0) out += modeStrings_[mode];
  }
  if (to.foreground != from.foreground) out += foregrounds_[static_cast<size_t>(to.foreground)];
  if (to.background != from.background) out += backgrounds_[static_cast<size_t>(to.background)];
  style_ = attr;
}

void FrameEncoder::SetLineDrawing(bool on, std::string& out) {
  if (on == lineDrawing_) return;
  out += on ? strings_.smacs : strings_.rmacs;
  lineDrawing_ = on;
}

void FrameEncoder::PlaceCursor(const Screen& screen, std::string& out) {
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  const bool show = screen.CursorVisible() && row <= std::min(rows_, screen.Rows()) &&
                    column <= std::min(columns_, screen.Columns());
  if (show) MoveTo(row, column, screen.RowCells(row), out);
  if (static_cast<int>(show) != cursorShown_) {
    out += show ? strings_.cnorm : strings_.civis;
    cursorShown_ = show ? 1 : 0;
  }
}

}  // namespace tamrix

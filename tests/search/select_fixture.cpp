/*
 * Writes a small message dump to disk, loads it and sets a view and a status bar over it, so that
 * tests can run commands and compare with a plain reference search. Message and Dump make the
 * bytes; the constructor saves, loads and shows them. Mark and Select change the same list and
 * view that Context hands to a command, and Bar, Cells and Results read back what it left.
 */
#include "search/select_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "msgbase/loader.h"
#include "msgbase/shown_lines.h"
#include "support/naive_find.h"
#include "support/screen_probe.h"

namespace tamrix::testing {

bool ReferenceHit(MessageFile& file, const MessageEntry& entry, std::string_view pattern,
                  KludgeLines kludges) {
  if (entry.bodyLines < 1) return false;
  file.Seek(entry.bodyPos);
  std::string line;
  for (int32_t i = 0; i < entry.bodyLines && !file.AtEnd(); ++i) {
    file.ReadLine(line);
    // A hidden line has been read by now and still counts towards bodyLines. An empty pattern
    // gives -1 below, so it hits nothing.
    if (kludges == KludgeLines::Skipped && HiddenWithKludges(line)) continue;
    if (NaiveFind(line, pattern) >= 0) return true;
  }
  return false;
}

void WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // The flush brings out a failed write while it can still be reported; the destructor would drop
  // the error.
  if (!out.flush()) ADD_FAILURE() << "cannot write " << path;
}

namespace {

std::string HeaderLine(std::string_view name, std::string_view value) {
  std::string line(name);
  // Values start at column 9: "From:" gets three blanks.
  line.resize(8, ' ');
  return line + std::string(value) + "\r\n";
}

}  // namespace

std::string Message(std::string_view from, std::string_view to, std::string_view subj,
                    const std::vector<std::string>& body, std::string_view closing) {
  std::string text = "\x0C\xC4\xC4\xC4 Area: TEST\r\n";
  text += HeaderLine("From:", from) + HeaderLine("To:", to) + HeaderLine("Subj:", subj);
  text += "Date:   01 Jan 99\r\n";
  for (const std::string& line : body) text += line + "\r\n";
  return text + std::string(closing) + "\r\n";
}

std::string Dump(const std::vector<std::string>& messages) {
  std::string text = "Lead line\r\n";
  for (const std::string& message : messages) text += message;
  return text + "\r\n";
}

SelectFixture::SelectFixture(const std::string& dump) : path(dir.Path("dump.msg")) {
  WriteFile(path, dump);
  if (!file.Open(path)) ADD_FAILURE() << "cannot open " << path;
  LoadMessages(file, settings, messages, [] { return false; });
  // The view was built over a still empty list, so this has to follow the load.
  view.ShowAll();
  // Context dereferences statusBar, so the bar must exist before ShowPosition.
  statusBar = std::make_unique<StatusBar>(console, 1, 25, 80, 25, settings.barColour);
  Context().ShowPosition();
  keyboard.OnExhausted([this] { barAtEnd = Bar(); });
}

std::string SelectFixture::Bar() const { return screen.RowText(25); }

std::vector<Cell> SelectFixture::Cells() const {
  std::vector<Cell> cells;
  for (int row = 1; row <= screen.Rows(); ++row) {
    for (int col = 1; col <= screen.Columns(); ++col) cells.push_back(screen.At(row, col));
  }
  return cells;
}

std::string SelectFixture::PositionBar(std::string_view text) const {
  return Padded(std::string(text), 72) + "F1-Help ";
}

void SelectFixture::Mark(const std::vector<int>& numbers) {
  const int32_t at = view.Current();
  for (int number : numbers) {
    view.MoveTo(number);
    // ToggleMark would clear a mark already set, so a number given twice stays marked.
    if (!view.CurrentEntry().IsMarked()) view.ToggleMark();
  }
  view.MoveTo(at);
}

void SelectFixture::Select(const std::vector<int>& numbers) {
  // Hits left by an earlier search must go before the new ones are set.
  for (int i = 0; i < messages.Count(); ++i) messages.At(i).flags &= ~kHitGroup;
  for (int number : numbers) messages.At(number).flags |= kHitFlag;
  view.EnterSelection(ViewMode::Searched, 0);
}

std::vector<int> SelectFixture::Results() const {
  std::vector<int> numbers;
  if (view.Results()) {
    for (const ResultItem& item : *view.Results()) numbers.push_back(item.number);
  }
  return numbers;
}

}  // namespace tamrix::testing

/*
 * Builds dump texts and runs a whole viewer over one of them, driven by a key script. The
 * constructor writes the dump into the run's own folder and opens it; Play then starts the
 * session, queues the script and browses. When the queue runs dry, a callback copies the screen
 * and the view state into the run's fields. Attr and Char read that copy, so they need a Play that
 * got as far as browsing.
 */
#include "scenario/viewer_run.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "app/key_script.h"

namespace tamrix::testing {

std::string Message(std::string_view from, std::string_view to, std::string_view subj,
                    const std::vector<std::string>& body) {
  std::string m = "\x0C" + std::string(40, '\xC4') + "\r\n";
  m += "From:   " + std::string(from) + "\r\n";
  m += "To:     " + std::string(to) + "\r\n";
  m += "Subj:   " + std::string(subj) + "\r\n";
  m += "Date:   22 Dec 26\r\n";
  for (const auto& line : body) m += line + "\r\n";
  return m;
}

std::string Dump(const std::vector<std::string>& messages) {
  std::string dump = "Lead line of the dump\r\n";
  for (const auto& m : messages) dump += m;
  return dump;
}

ViewerRun::ViewerRun(const std::string& dump, int columns, int screenRows, const Settings& settings,
                     std::string_view fileName)
    : HeadlessViewer(keyboard, columns, screenRows, [] { return uint64_t{123456}; }) {
  path = folder.Write(fileName, dump);
  if (!Open(path, settings)) ADD_FAILURE() << "cannot open " << path;
}

void ViewerRun::PushScript(std::string_view script) {
  // Keys before the first @ are queued, then the size, then the rest by recursion: for "@80x25
  // Tab" used is 5 and the next call gets " Tab".
  size_t at = script.find('@');
  const auto keys = ParseKeyScript(script.substr(0, at));
  ASSERT_TRUE(keys) << keys.error().what;
  for (PcKey key : *keys) keyboard.Push(key);
  if (at == std::string_view::npos) return;
  int columns = 0;
  int screenRows = 0;
  int used = 0;
  const std::string size(script.substr(at + 1));
  // sscanf does not count %n in its result, hence 2.
  ASSERT_EQ(std::sscanf(size.c_str(), "%dx%d%n", &columns, &screenRows, &used), 2) << size;
  keyboard.PushResize(columns, screenRows);
  PushScript(script.substr(at + 1 + static_cast<size_t>(used)));
}

void ViewerRun::Play(std::string_view script) {
  // Pushed once the viewer is ready: the progress boxes read (and drop) keys
  // typed ahead.
  if (Start({nullptr, [&] { PushScript(script); }}) != Session::Started::Ready) return;
  // Copied during the read that finds no key left, while an open prompt or list is still on the
  // screen.
  keyboard.OnExhausted([this] {
    rows.clear();
    cells.clear();
    for (int row = 1; row <= screen.Rows(); ++row) {
      rows.push_back(screen.RowText(row));
      for (int col = 1; col <= screen.Columns(); ++col) cells.push_back(screen.At(row, col));
    }
    cursorRow = screen.CursorRow();
    cursorColumn = screen.CursorColumn();
    cursorShown = screen.CursorVisible();
    current = viewer().view().Current();
    count = viewer().view().Count();
    bookmark = viewer().view().Bookmark();
    viewMode = viewer().view().Mode();
  });
  viewer().BrowseLoop();
}

uint8_t ViewerRun::Attr(int row, int col) const {
  // Cells lie row by row: on 80 columns, row 2, column 1 is index 80.
  return cells.at(static_cast<size_t>((row - 1) * screen.Columns() + col - 1)).attr;
}

uint8_t ViewerRun::Char(int row, int col) const {
  return cells.at(static_cast<size_t>((row - 1) * screen.Columns() + col - 1)).ch;
}

}  // namespace tamrix::testing

// Runs the whole viewer on a virtual screen over a dump written into a
// temporary folder, with a key script, and keeps the screen and the view
// state as they were when the script ran out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/headless_viewer.h"
#include "platform/scripted_keyboard.h"
#include "support/temp_dir.h"

namespace tamrix::testing {

// A message of the dump format: separator, From/To/Subj from column 9, a
// date line, the body lines; CR LF line ends.
std::string Message(std::string_view from, std::string_view to, std::string_view subj,
                    const std::vector<std::string>& body);
// A dump: a lead line, then the messages.
std::string Dump(const std::vector<std::string>& messages);

// The keyboard of a run, made before the viewer that reads it.
struct RunKeys {
  ScriptedKeyboard keyboard;
};

struct ViewerRun : RunKeys, HeadlessViewer {
  explicit ViewerRun(const std::string& dump, int columns = 80, int rows = 25,
                     const Settings& settings = Settings{}, std::string_view fileName = "two.msg");

  // Loads, links and browses with the keys (a key script, where @COLSxROWS
  // resizes the screen); the browse loop ends when the keys run out, after
  // the snapshot below is taken.
  void Play(std::string_view script);
  void PushScript(std::string_view script);

  std::string Row(int row) const { return rows.at(static_cast<size_t>(row - 1)); }
  uint8_t Attr(int row, int col) const;
  uint8_t Char(int row, int col) const;

  TempDir folder;
  std::string path;
  // The screen when the script ran out: rows as UTF-8 text, and the cells.
  std::vector<std::string> rows;
  std::vector<Cell> cells;
  // The cursor then: row and column, and whether it was shown.
  int cursorRow = 0;
  int cursorColumn = 0;
  bool cursorShown = false;
  int32_t current = -1;
  int32_t count = -1;
  int32_t bookmark = -1;
  ViewMode viewMode = ViewMode::All;
};

}  // namespace tamrix::testing

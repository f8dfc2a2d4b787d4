// A loaded message file with the full view and the status bar on a
// virtual 80 x 25 screen, for running the select commands with a key script.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "msgbase/settings.h"
#include "platform/console.h"
#include "platform/scripted_keyboard.h"
#include "app/commands/command_context.h"
#include "search/message_search.h"
#include "search/view_state.h"
#include "support/temp_dir.h"
#include "ui/status_bar.h"

namespace tamrix::testing {

void WriteFile(const std::string& path, std::string_view bytes);

// A message: separator line, From/To/Subj values from column 9, a date
// line, the body lines and one closing line (counted, not shown); CR LF.
std::string Message(std::string_view from, std::string_view to, std::string_view subj,
                    const std::vector<std::string>& body, std::string_view closing = "");
// A lead line, the messages and one more line, so that every message shows
// all its body lines.
std::string Dump(const std::vector<std::string>& messages);

// Whether the entry's shown body lines, read one by one as ReadLine cuts
// them, hold the folded pattern: the search by its definition. With the
// kludges skipped, their lines and the SEEN-BY lines are not looked into.
bool ReferenceHit(MessageFile& file, const MessageEntry& entry, std::string_view pattern,
                  KludgeLines kludges = KludgeLines::Searched);

struct SelectFixture {
  // Writes the dump as "dump.msg" in its own folder, loads it and shows
  // the full view's position text on the status bar.
  explicit SelectFixture(const std::string& dump);

  CommandContext Context() { return {console, *statusBar, file, settings, view}; }
  // Row 25 as text.
  std::string Bar() const;
  // Every cell of the screen, row by row.
  std::vector<Cell> Cells() const;
  // The position text of the current view as row 25 shows it.
  std::string PositionBar(std::string_view text) const;
  // Marks the messages (in the full view).
  void Mark(const std::vector<int>& numbers);
  // Enters a Searched selection of the messages.
  void Select(const std::vector<int>& numbers);
  std::vector<int> Results() const;

  TempDir dir;
  std::string path;
  Screen screen{80, 25};
  ScriptedKeyboard keyboard;
  Console console{screen, keyboard, {1, 1, 80, 25}, [] { return uint64_t{123456}; }};
  Settings settings;
  MessageFile file;
  MessageList messages;
  ViewState view{messages};
  std::unique_ptr<StatusBar> statusBar;
  // Row 25 when the key script first ran out ("" while it has not).
  std::string barAtEnd;
};

}  // namespace tamrix::testing

// What a command of the browse loop that searches, filters or saves works
// on: the screen and keyboard, the status bar it prompts on, the message
// file, the settings and the current view.
#pragma once

#include "msgbase/message_file.h"
#include "msgbase/settings.h"
#include "platform/console.h"
#include "search/view_state.h"
#include "ui/status_bar.h"

namespace tamrix {

struct CommandContext {
  Console& console;
  StatusBar& statusBar;
  MessageFile& file;
  const Settings& settings;
  ViewState& view;

  // The position text of the current view on the status bar.
  void ShowPosition() const {
    statusBar.ShowPosition(view.Caption(), static_cast<uint32_t>(view.Current() + 1),
                           static_cast<uint32_t>(view.Count()));
  }
};

}  // namespace tamrix

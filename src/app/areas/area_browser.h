// The area list: the areas of the command line, their figures filling in
// as the background counting brings them, and each area opened from it in
// the viewer and left back to it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/areas/area_names.h"
#include "app/dump_state.h"
#include "msgbase/settings.h"
#include "platform/code_page.h"
#include "platform/console.h"
#include "platform/worker_group.h"

namespace tamrix {

// Runs the list on console until the user ends the program (Alt-X, q,
// Ctrl-C, or Esc in the whole list). Enter opens the area under the bar;
// Esc in its full view comes back to the list on the same row, and
// Ctrl-PgDn and Ctrl-PgUp go on to the next and the previous area of the
// list. Returns what the user is to be told once the screen is back: the
// damage of the areas opened, one line each. states, when given, keeps
// where each area is left and tells the areas with messages not read yet;
// starter gives the counting threads.
std::vector<std::string> BrowseAreas(Console& console, const Settings& settings,
                                     std::vector<AreaName> areas,
                                     std::optional<CodePage> charset, StateStore* states,
                                     ThreadStarter starter = StartThread);

}  // namespace tamrix

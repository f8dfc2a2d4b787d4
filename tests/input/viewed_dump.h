// What the viewer's own loader makes of a dump in the default layout: each
// message's header lines and the body lines it shows. Store renderings are
// checked through it, so that a test sees what a user would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "input/stores/store_damage.h"
#include "input/stores/store_rendering.h"

namespace tamrix::fixtures {

struct ViewedMessage {
  std::vector<std::string> header;  // From, To, Subj
  std::vector<std::string> body;
};

std::vector<ViewedMessage> ViewDump(const std::string& dump);

// A store rendered by read (given the rendering and the damage to note)
// into a dump in memory, with its lead line, and the damage noted.
struct RenderedStore {
  std::string dump;
  std::string damage;
  std::vector<ViewedMessage> messages;  // ViewDump(dump)
};
RenderedStore Render(const std::function<void(StoreRendering&, StoreDamage&)>& read);

}  // namespace tamrix::fixtures

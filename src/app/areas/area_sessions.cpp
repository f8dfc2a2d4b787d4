/*
 * Keeps the open sessions in a list, the area left last in front, and closes them from the back.
 * Open adds a session in front without checking the limits; Left is what enforces them, so it has
 * to follow a visit. A pointer from Find or Open holds until that area is closed, be it by Close,
 * by Left or by opening it again.
 */
#include "app/areas/area_sessions.h"

#include <algorithm>

namespace tamrix {

Session* AreaSessions::Find(size_t area) {
  const auto kept = std::find_if(sessions_.begin(), sessions_.end(),
                                 [area](const KeptArea& k) { return k.area == area; });
  return kept == sessions_.end() ? nullptr : kept->session.get();
}

Result<Session*> AreaSessions::Open(size_t area, const std::string& path) {
  Close(area);
  auto session = std::make_unique<Session>(settings_);
  if (states_ != nullptr) session->KeepStateIn(*states_);
  if (Result<void> opened = session->Open(path, charset_); !opened) return opened.error();
  sessions_.push_front({area, std::move(session)});
  return sessions_.front().session.get();
}

void AreaSessions::Close(size_t area) {
  sessions_.remove_if([area](const KeptArea& k) { return k.area == area; });
}

int64_t AreaSessions::MessagesOf(const KeptArea& kept) {
  return kept.session->HasViewer() ? kept.session->viewer().view().Messages().Count() : 0;
}

void AreaSessions::Left(size_t area) {
  const auto kept = std::find_if(sessions_.begin(), sessions_.end(),
                                 [area](const KeptArea& k) { return k.area == area; });
  if (kept != sessions_.end()) sessions_.splice(sessions_.begin(), sessions_, kept);
  int64_t messages = 0;
  size_t count = 0;
  for (auto k = sessions_.begin(); k != sessions_.end();) {
    // The sum keeps the messages of closed areas, so all behind the first one over the limit go
    // too: with 3, 2 and 1 million, the second makes 5 and both it and the third are closed.
    messages += MessagesOf(*k);
    ++count;
    if (messages > kKeptMessages || count > kKeptAreas) {
      k = sessions_.erase(k);
    } else {
      ++k;
    }
  }
}

}  // namespace tamrix

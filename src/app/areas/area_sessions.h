// The areas opened in this run, each with its viewer and index, so that an
// area opened again comes back at once where it was left. They are kept
// while their messages together stay within kKeptMessages (an index takes
// about 64 bytes a message, so some 256 MB) and they are at most
// kKeptAreas; beyond that the area left longest ago is closed, and opening
// it again loads it again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>

#include "app/dump_state.h"
#include "app/session.h"
#include "msgbase/settings.h"
#include "platform/code_page.h"
#include "platform/result.h"

namespace tamrix {

class AreaSessions {
 public:
  static constexpr int64_t kKeptMessages = 4'000'000;
  static constexpr size_t kKeptAreas = 64;

  // states, when given, keeps where each area is left; it must outlive
  // the sessions.
  AreaSessions(const Settings& settings, std::optional<CodePage> charset, StateStore* states)
      : settings_(settings), charset_(charset), states_(states) {}

  // The session of area, when it is kept.
  Session* Find(size_t area);
  // A session opened now for area at path, not started yet; the error
  // when path cannot be opened.
  Result<Session*> Open(size_t area, const std::string& path);
  // Ends the session of area, if any.
  void Close(size_t area);
  // Marks area as the one left last, then closes the areas left longest
  // ago (area too, when it alone is over the limit) until the rest fit.
  // Closing an area clears the screen.
  void Left(size_t area);
  size_t KeptAreas() const { return sessions_.size(); }

 private:
  struct KeptArea {
    size_t area;
    std::unique_ptr<Session> session;
  };
  static int64_t MessagesOf(const KeptArea& kept);

  const Settings settings_;
  const std::optional<CodePage> charset_;
  StateStore* states_;
  std::list<KeptArea> sessions_;  // the area left last first
};

}  // namespace tamrix

// N and P in a search's selection: the next or previous line that holds a
// highlighted match becomes the body's top line (or as near as the end of
// the message allows). Past the last match of a message N goes on to the
// next hit message and its first match, P back to the previous one and its
// last; past the last hit nothing moves. The walk remembers the match it
// went to, so that the matches below the lowest top line are walked too;
// once the body is scrolled by hand, the walk goes on from its top line.
#pragma once

#include <cstdint>

namespace tamrix {

class Viewer;

class MatchWalk {
 public:
  // Whether anything moved. Outside a search's selection nothing does.
  bool Next(Viewer& viewer) { return Step(viewer, true); }
  bool Previous(Viewer& viewer) { return Step(viewer, false); }

 private:
  bool Step(Viewer& viewer, bool forward);
  // The line the walk is at in the message shown: the match it went to,
  // or the body's top line when it went to none there.
  int32_t Line(const Viewer& viewer) const;
  // Makes line the body's top line (as near as the end allows) and
  // remembers it as the match the walk is at.
  void GoTo(Viewer& viewer, int32_t line);

  int32_t message_ = -1;  // the message number of the match gone to
  int32_t line_ = 0;
  int32_t top_ = 0;  // the body's top line it gave
};

}  // namespace tamrix

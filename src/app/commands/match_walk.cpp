/*
 * Steps through the matching lines of a search's selection, first within the message shown, then
 * into its neighbour. Step turns the line the walk is at into a file line, searches from there and
 * hands the find to GoTo, which scrolls and records it for the next step.
 */
#include "app/commands/match_walk.h"

#include "app/viewer.h"
#include "search/match_lines.h"

namespace tamrix {
namespace {

// Needs a selection: in the full view Results() is nullptr.
int32_t MessageNumberShown(const ViewState& view) {
  return (*view.Results())[static_cast<size_t>(view.Current())].number;
}

}  // namespace

int32_t MatchWalk::Line(const Viewer& viewer) const {
  const int32_t top = viewer.bodyView().top;
  return message_ == MessageNumberShown(viewer.view()) && top_ == top ? line_ : top;
}

void MatchWalk::GoTo(Viewer& viewer, int32_t line) {
  BodyView& body = viewer.bodyView();
  if (body.ScrollTo(line)) body.ShowIndicator();
  message_ = MessageNumberShown(viewer.view());
  line_ = line;
  // Read back after the scroll, as near the end the top can stay above line: a match on 98 may
  // give top 81, and Line still answers 98.
  top_ = body.top;
}

bool MatchWalk::Step(Viewer& viewer, bool forward) {
  ViewState& view = viewer.view();
  if (view.Mode() != ViewMode::Searched || view.HeldSkipTable() == nullptr) return false;
  // The matches are looked for in the file's lines, those hidden with the
  // kludges passed over, and shown on the lines the body shows: only those
  // within the body's width are highlighted.
  BodyView& body = viewer.bodyView();
  const MessageSearch search(view.SearchPattern(), *view.HeldSkipTable(),
                             view.KludgesHidden() ? KludgeLines::Skipped : KludgeLines::Searched,
                             static_cast<size_t>(body.width));
  MessageFile& file = viewer.file();
  const int32_t from = body.FileLineOf(Line(viewer));
  // Forward starts at from + 1, or the match the walk stands on would be found again.
  const int32_t found =
      forward ? NextMatchLine(file, *body.Table(), search, from + 1, body.FileLines(),
                              body.PageText())
              : PreviousMatchLine(file, *body.Table(), search, from, body.PageText());
  if (found != 0) {
    GoTo(viewer, body.ShownLineAt(found));
    return true;
  }
  if (!view.MoveTo(view.Current() + (forward ? 1 : -1))) return false;
  // The body must hold the new message before its lines are counted and searched.
  viewer.RedrawMessage();
  const int32_t count = body.FileLines();
  const int32_t match =
      forward ? NextMatchLine(file, *body.Table(), search, 1, count, body.PageText())
              : PreviousMatchLine(file, *body.Table(), search, count + 1, body.PageText());
  GoTo(viewer, match != 0 ? body.ShownLineAt(match) : 1);
  return true;
}

}  // namespace tamrix

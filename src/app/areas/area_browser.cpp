#include "app/areas/area_browser.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>
#include <utility>

#include "app/areas/area_counter.h"
#include "app/areas/area_list_view.h"
#include "app/areas/area_search.h"
#include "app/areas/area_sessions.h"
#include "app/commands/text_search.h"
#include "app/help_window.h"
#include "app/session.h"
#include "platform/cp866.h"
#include "platform/locale_name.h"
#include "platform/usable_cores.h"
#include "ui/key_table.h"
#include "ui/pass_runner.h"
#include "ui/relayout.h"
#include "ui/status_bar.h"
#include "ui/title_bar.h"

namespace tamrix {
namespace {

// How often the list looks for new figures while it waits for a key.
constexpr auto kCountPoll = std::chrono::milliseconds(5);

class AreaBrowser {
 public:
  AreaBrowser(Console& console, const Settings& settings, std::vector<AreaName> areas,
              std::optional<CodePage> charset, StateStore* states, ThreadStarter starter)
      : console_(console),
        settings_(settings),
        counter_(areas, settings, charset, states, starter),
        starter_(std::move(starter)),
        sessions_(settings, charset, states),
        charset_(charset) {
    entries_.reserve(areas.size());
    for (AreaName& name : areas) entries_.push_back({std::move(name), {}, false, -1});
  }
  ~AreaBrowser() {
    DestroyLayout();
    console_.screen.SetWindow(console_.screenRect);
    console_.screen.ClearArea(0x07);
    console_.screen.ShowCursor();
  }
  AreaBrowser(const AreaBrowser&) = delete;
  AreaBrowser& operator=(const AreaBrowser&) = delete;

  void Run();
  std::vector<std::string> TakeNotes() { return std::move(notes_); }

 private:
  enum class Then { Stay, Quit };

  void BuildLayout();
  // The same windows moved to the screen's new size and drawn again.
  void PlaceLayout();
  void DestroyLayout();
  // The entries the list shows: all that may hold a dump, or, after a
  // search across areas, those with hits.
  std::vector<size_t> ShownRows() const;
  // Takes the figures counted since the last call into the list.
  void TakeCounts();
  void ShowStatus();
  // The next key; while areas are still being counted, their figures are
  // shown as they come meanwhile.
  KeyCode NextKey();
  Then Act(KeyCode key);
  // How an area is opened: where it was left, at its first message not
  // read yet, or in the view of the last search across areas.
  enum class Opening { AsLeft, AtFirstUnread, Searched };
  // Opens the area of entry and the ones Ctrl-PgDn and Ctrl-PgUp lead to
  // from it, until the user goes back to the list or quits.
  Then OpenArea(size_t entry, Opening opening);
  // Puts the viewer of session where opening says.
  void Place(Session& session, Opening opening);
  // S: a pattern, every area searched for it under the "Searching" box,
  // and the list narrowed to the areas with hits.
  void SearchAll();
  // U: the next area after the bar's, round to the start, with messages
  // not read yet, opened at the first of them.
  Then OpenNextUnread();
  // The session of entry, started; nullptr when it could not be (its row
  // then says why).
  Session* StartedSession(size_t entry);
  // The entry shown next to entry, step rows away; entry itself at an end.
  size_t Neighbour(size_t entry, int step) const;
  bool Narrowed() const { return narrowed_; }

  Console& console_;
  const Settings settings_;
  std::vector<AreaEntry> entries_;
  AreaCounter counter_;
  ThreadStarter starter_;
  AreaSessions sessions_;
  bool threaded_ = false;
  bool countingDone_ = false;  // every area counted and its figures taken
  bool narrowed_ = false;
  std::optional<CodePage> charset_;
  std::string pattern_;  // of the last search across areas
  size_t barEntry_ = 0;  // the entry under the bar, kept over a new layout
  std::unique_ptr<TitleBar> titleBar_;
  std::unique_ptr<StatusBar> statusBar_;
  std::unique_ptr<AreaListView> view_;
  std::vector<std::string> notes_;
};

void AreaBrowser::BuildLayout() {
  DestroyLayout();
  // A change of size while the list reads a key is the list's own to lay
  // out (see PlaceLayout), not a viewer's left open behind it.
  console_.relayout = nullptr;
  Screen& screen = console_.screen;
  screen.HideCursor();
  console_.RecordScreenRect();
  screen.SetWindow(console_.screenRect);
  screen.ClearArea(0x07);
  const int w = console_.screenRect.right;
  const int h = console_.screenRect.bottom;
  titleBar_ = std::make_unique<TitleBar>(console_, 1, 1, w, 1, settings_.barColour, "AREAS");
  statusBar_ = std::make_unique<StatusBar>(console_, 1, h, w, h, settings_.barColour);
  view_ = std::make_unique<AreaListView>(console_, settings_, entries_);
  view_->ShowEntries(ShownRows());
  view_->PutBarOn(barEntry_);
  view_->DrawAll();
  titleBar_->ShowFreeMemory();
}

void AreaBrowser::PlaceLayout() {
  console_.RecordScreenRect();
  const int w = console_.screenRect.right;
  const int h = console_.screenRect.bottom;
  titleBar_->Place({1, 1, w, 1});
  statusBar_->Place({1, h, w, h});
  barEntry_ = view_->BarEntry();
  view_->Place({1, 3, w, h - 1});
  view_->PutBarOn(barEntry_);
  view_->DrawAll();
  titleBar_->ShowFreeMemory();
  ShowStatus();
}

void AreaBrowser::DestroyLayout() {
  view_.reset();
  statusBar_.reset();
  titleBar_.reset();
}

std::vector<size_t> AreaBrowser::ShownRows() const {
  std::vector<size_t> rows;
  for (size_t i = 0; i < entries_.size(); ++i) {
    const AreaEntry& entry = entries_[i];
    const bool noDump = entry.name.inFolder && entry.count.state == AreaCount::State::Counted &&
                        !entry.count.figures.dump;
    if (noDump || (narrowed_ && entry.hits <= 0)) continue;
    rows.push_back(i);
  }
  return rows;
}

void AreaBrowser::TakeCounts() {
  // Asked first: when every area was counted, every count is taken below.
  countingDone_ = counter_.Done();
  bool dropped = false;
  for (auto& [index, count] : counter_.TakeCounted()) {
    AreaEntry& entry = entries_[index];
    // An area opened meanwhile has its own count already.
    if (entry.count.state == AreaCount::State::Waiting) {
      entry.count = std::move(count);
      entry.unread = entry.count.unread;
    }
    dropped = dropped || (entry.name.inFolder && !entry.count.figures.dump &&
                          entry.count.state == AreaCount::State::Counted);
    if (!dropped) view_->DrawEntry(index);
  }
  if (!dropped) return;
  view_->HideBar();
  view_->ShowEntries(ShownRows());
  view_->DrawAll();
}

void AreaBrowser::ShowStatus() {
  const std::string caption = narrowed_            ? "Areas with hits"
                              : countingDone_ ? "Area list"
                                                : "Area list, counting";
  statusBar_->ShowPosition(caption, static_cast<uint32_t>(view_->BarLine()),
                           static_cast<uint32_t>(view_->Count()));
  titleBar_->ShowFreeMemory();
}

KeyCode AreaBrowser::NextKey() {
  Keyboard& keyboard = console_.keyboard;
  keyboard.SetResizeKeyEnabled(true);
  keyboard.SetMouseKeysEnabled(true);
  while (true) {
    TakeCounts();
    ShowStatus();
    if (countingDone_ || keyboard.KeyWaiting()) break;
    if (threaded_) {
      std::this_thread::sleep_for(kCountPoll);
    } else {
      counter_.CountHere([&keyboard] { return keyboard.KeyWaiting(); });
    }
  }
  const KeyCode key = view_->ReadListKey([this] { PlaceLayout(); });
  keyboard.SetResizeKeyEnabled(false);
  return key;
}

// The keys of the area list besides the bar's.
enum class ListKey { Open, NextUnread, Search, Help, Back, Quit };
struct ListBinding {
  Keys keys;
  ListKey key;
};
constexpr ListBinding kListKeys[] = {
    {pc::kEnter, ListKey::Open},    {Keys::Letter('U'), ListKey::NextUnread},
    {Keys::Letter('S', pc::kF6), ListKey::Search}, {PcKey{'/'}, ListKey::Search},
    {pc::kF1, ListKey::Help},    {pc::kEsc, ListKey::Back},
    {pc::kAltX, ListKey::Quit},     {pc::kCtrlC, ListKey::Quit},
    {Keys::Letter('Q'), ListKey::Quit},
};

AreaBrowser::Then AreaBrowser::Act(KeyCode key) {
  barEntry_ = view_->BarEntry();
  if (console_.quitAsked) return Then::Quit;  // from the notice of a screen too small
  const ListBinding* binding = RowFor(kListKeys, key);
  if (binding == nullptr) return Then::Stay;
  switch (binding->key) {
    case ListKey::Open:
      if (barEntry_ == std::string::npos) return Then::Stay;
      return OpenArea(barEntry_, narrowed_ ? Opening::Searched : Opening::AsLeft);
    case ListKey::NextUnread:
      return OpenNextUnread();
    case ListKey::Search: {
      // The list is laid out again under the prompt, the box and the questions.
      const RelayoutLayer layer(console_, [this] { PlaceLayout(); });
      SearchAll();
      return Then::Stay;
    }
    case ListKey::Help: {
      const RelayoutLayer layer(console_, [this] { PlaceLayout(); });
      ShowHelp(console_, settings_.helpColour);
      return Then::Stay;
    }
    case ListKey::Back:
      if (!narrowed_) return Then::Quit;
      narrowed_ = false;
      for (AreaEntry& entry : entries_) entry.hits = -1;
      BuildLayout();
      return Then::Stay;
    case ListKey::Quit:
      return Then::Quit;
  }
  return Then::Stay;
}

Session* AreaBrowser::StartedSession(size_t entryIndex) {
  AreaEntry& entry = entries_[entryIndex];
  if (!entry.name.refusal.empty()) return nullptr;
  if (Session* kept = sessions_.Find(entryIndex)) {
    kept->viewer().ShowAgain();
    return kept;
  }
  const Result<Session*> opened = sessions_.Open(entryIndex, entry.name.path);
  if (!opened) {
    entry.name.refusal = opened.error().Message();
    return nullptr;
  }
  Session& session = **opened;
  const Session::Started started = session.Start(console_);
  if (!session.note().empty()) notes_.push_back(entry.name.shown + ": " + session.note());
  if (started != Session::Started::Ready) {
    if (started == Session::Started::Failed) {
      entry.count.state = AreaCount::State::Failed;
      entry.count.failure = session.note();
    }
    sessions_.Close(entryIndex);
    return nullptr;
  }
  // The figures of the index itself, for an area not counted yet or read
  // from standard input.
  entry.count.state = AreaCount::State::Counted;
  entry.count.figures.messages = session.viewer().view().Messages().Count();
  return &session;
}

size_t AreaBrowser::Neighbour(size_t entry, int step) const {
  const std::vector<size_t> rows = ShownRows();
  const auto at = std::find(rows.begin(), rows.end(), entry);
  if (at == rows.end()) return entry;
  const auto index = at - rows.begin() + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(rows.size())) return entry;
  return rows[static_cast<size_t>(index)];
}

AreaBrowser::Then AreaBrowser::OpenNextUnread() {
  const std::vector<size_t> rows = ShownRows();
  const auto bar = std::find(rows.begin(), rows.end(), barEntry_);
  const size_t from = bar == rows.end() ? 0 : static_cast<size_t>(bar - rows.begin()) + 1;
  for (size_t k = 0; k < rows.size(); ++k) {
    const size_t entry = rows[(from + k) % rows.size()];
    if (entries_[entry].unread && entries_[entry].name.refusal.empty()) return OpenArea(entry, Opening::AtFirstUnread);
  }
  return Then::Stay;
}

void AreaBrowser::Place(Session& session, Opening opening) {
  Viewer& viewer = session.viewer();
  ViewState& view = viewer.view();
  viewer.SetAmongAreas(false);
  if (!view.InFullView()) return;
  if (opening == Opening::AtFirstUnread) {
    view.MoveTo(static_cast<int32_t>(std::min<int64_t>(session.HighestShown(), view.Count() - 1)));
  } else if (opening == Opening::Searched) {
    std::string_view why;
    viewer.SetAmongAreas(SearchFor(viewer.Context(), pattern_, why));
  }
}

AreaBrowser::Then AreaBrowser::OpenArea(size_t entry, Opening opening) {
  for (;; opening = narrowed_ ? Opening::Searched : Opening::AsLeft) {
    Session* session = StartedSession(entry);
    if (session == nullptr) {
      barEntry_ = entry;
      BuildLayout();
      return Then::Stay;
    }
    Place(*session, opening);
    Viewer& viewer = session->viewer();
    const After after = viewer.BrowseLoop();
    entries_[entry].unread = session->HighestShown() < viewer.view().Messages().Count();
    sessions_.Left(entry);
    barEntry_ = entry;
    switch (after) {
      case After::NextArea:
        entry = Neighbour(entry, 1);
        break;
      case After::PreviousArea:
        entry = Neighbour(entry, -1);
        break;
      case After::Back:
        BuildLayout();
        return Then::Stay;
      default:
        return Then::Quit;
    }
  }
}

void AreaBrowser::SearchAll() {
  for (bool reopened = false;; reopened = true) {
    bool escaped = false;
    std::string pattern;
    statusBar_->PromptPattern(pattern, escaped);
    if (escaped) {
      if (reopened) ShowStatus();
      return;
    }
    std::vector<AreaName> names;
    for (const AreaEntry& entry : entries_) names.push_back(entry.name);
    std::optional<std::vector<int64_t>> hits;
    RunPass(console_, "Searching", settings_.barColour, [&](const AbortPoll& poll) {
      hits = SearchAreas(names, settings_, charset_, pattern, UsableCores(), poll, starter_);
    });
    const bool found = hits && std::any_of(hits->begin(), hits->end(), [](int64_t h) { return h > 0; });
    if (found) {
      for (size_t i = 0; i < entries_.size(); ++i) entries_[i].hits = (*hits)[i];
      pattern_ = std::move(pattern);
      narrowed_ = true;
      barEntry_ = 0;
      BuildLayout();
      return;
    }
    const std::string question =
        std::string(hits ? "Not found" : "Search aborted") + " :-( Once again ? (Y/n)";
    bool again = false;
    if (!statusBar_->Ask(question, 'Y', 'N', again) || !again) {
      ShowStatus();
      return;
    }
  }
}

void AreaBrowser::Run() {
  BuildLayout();
  ShowStatus();
  console_.keyboard.Present();
  threaded_ = counter_.Start(UsableCores()) > 0;
  while (Act(NextKey()) == Then::Stay) {
  }
}

}  // namespace

std::vector<std::string> BrowseAreas(Console& console, const Settings& settings,
                                     std::vector<AreaName> areas,
                                     std::optional<CodePage> charset, StateStore* states,
                                     ThreadStarter starter) {
  AreaBrowser browser(console, settings, std::move(areas), charset, states, std::move(starter));
  browser.Run();
  return browser.TakeNotes();
}

}  // namespace tamrix

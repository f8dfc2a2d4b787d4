/*
 * Carries one dump from its name to the browse loop and on to a closed file. Open only binds the
 * input; Start loads the kept state, builds the viewer, prepares and indexes the dump in one pass,
 * links threads in a second and then restores the view. ready_ is set near the end of Start and
 * lets End save the state, once. The viewer works on file_, so End destroys it before closing the
 * file.
 */
#include "app/session.h"

#include <algorithm>
#include <utility>

#include "msgbase/link_threads.h"
#include "msgbase/loader.h"
#include "platform/cp866.h"
#include "platform/locale_name.h"
#include "ui/pass_runner.h"

namespace tamrix {
namespace {

// The name for the title bar: the locale's characters in CP866, in capitals.
std::string TitleName(const std::string& name) {
  return FoldString(LocaleNameToCp866(name == "-" ? "<stdin>" : name));
}

}  // namespace

Session::Session(const Settings& settings)
    : settings_(settings), input_(CopyLimit(settings.maxCopy)) {}

// After an explicit End this finds ready_ false and no viewer, so nothing is saved twice.
Session::~Session() { End(); }

Result<void> Session::Open(const std::string& name, std::optional<CodePage> charset) {
  name_ = name;
  if (Result<void> opened = input_.Open(name, charset, settings_.separator); !opened) return opened;
  if (input_.RendersStore()) settings_ = WithDefaultLayout(settings_);
  return {};
}

Session::Started Session::Prepare(const AbortPoll& poll) {
  const Result<DumpInput::Outcome> prepared = input_.Prepare(poll);
  if (!prepared) {
    note_ = prepared.error().Message();
    return Started::Failed;
  }
  if (*prepared == DumpInput::Outcome::Aborted) return Started::Aborted;
  PreparedDump dump = input_.TakePrepared();
  note_ = dump.damage;
  if (const Result<void> opened = file_.Open(std::move(dump)); !opened) {
    note_ = opened.error().Message();
    return Started::Failed;
  }
  return Started::Ready;
}

Session::Started Session::Start(Console& console, const Hooks& hooks) {
  // The dump as it is before it is read: a change while it loads shows next time.
  if (store_ != nullptr) kept_ = store_->Load(name_);
  viewer_ = std::make_unique<Viewer>(console, settings_, file_, TitleName(name_));
  viewer_->titleBar().ShowFreeMemory();
  MessageList& messages = viewer_->view().Messages();
  Started started = Started::Ready;
  // The box shows how much of a temporary copy has arrived.
  const bool aborted = RunPass(
      console, "Loading", settings_.barColour,
      [&](const AbortPoll& poll) {
        // Aborted or Failed here skips the indexing; started carries the outcome out of the pass.
        started = Prepare(poll);
        if (started == Started::Ready) LoadMessages(file_, settings_, messages, poll);
      },
      [this] { return input_.ImageBytes(); });
  if (hooks.loaded) hooks.loaded();
  if (aborted) return Started::Aborted;
  if (started != Started::Ready) return started;
  viewer_->view().ShowAll();
  // The result is not looked at: stopping the linking still leaves a dump to browse.
  RunPass(console, "Linking", settings_.barColour,
          [&](const AbortPoll& poll) { LinkThreads(messages, file_, settings_, poll); });
  RestoreState();
  ready_ = true;
  if (hooks.ready) hooks.ready();
  return Started::Ready;
}

void Session::RestoreState() {
  // The earlier highest number counts only when RestoreView accepts the state.
  if (kept_ && RestoreView(viewer_->view(), *kept_)) highestKept_ = kept_->highestShown;
}

// A kept 40 and 12 shown now give 40, so the figure does not fall from one viewing to the next.
int64_t Session::HighestShown() const { return std::max(highestKept_, viewer_->HighestShown()); }

void Session::KeepState() {
  if (!ready_ || store_ == nullptr) return;
  ready_ = false;
  store_->Save(name_, StateOfView(viewer_->view(), HighestShown()));
}

void Session::Run(Console& console) {
  if (Start(console) == Started::Ready) viewer_->BrowseLoop();
}

void Session::End() {
  KeepState();
  viewer_.reset();
  file_.Close();
}

}  // namespace tamrix

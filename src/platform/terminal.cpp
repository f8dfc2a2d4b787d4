#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/colour_map.h"
#include "platform/frame_encoder.h"
#include "platform/key_sequences.h"
#include "platform/system_services.h"
#include "platform/terminal_glyphs.h"
#include "platform/terminfo_string.h"

// Last: it defines macros named like terminfo capabilities (lines, columns).
#include <term.h>

namespace tamrix {
namespace {

constexpr auto kPresentInterval = std::chrono::milliseconds(50);
constexpr int kEscapeDelayMs = 25;  // long enough for a sequence to arrive whole
constexpr uint8_t kCtrlZ = 26;      // a key in raw mode: the program suspends itself

// Button presses and wheel notches, reported in SGR form where the terminal
// can (xterm's modes 1000 and 1006).
constexpr std::string_view kMouseOn = "\033[?1000h\033[?1006h";
constexpr std::string_view kMouseOff = "\033[?1006l\033[?1000l";

// Every signal whose default action ends the process.
std::vector<int> FatalSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,
                              SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2, SIGPIPE,   SIGALRM, SIGTERM,
                              SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS, SIGIO,
#ifdef SIGSTKFLT
                              SIGSTKFLT,
#endif
#ifdef SIGPWR
                              SIGPWR,
#endif
  };
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

// The user's locale for the two things that depend on it here: the
// character set (typed text, the glyphs sent) and the language of system
// error messages. All categories at once would read a dozen more locale
// files, for nothing. As with LC_ALL, a character set that cannot be had
// leaves both as they are.
void UseUserLocale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) std::setlocale(LC_MESSAGES, "");
}

// What the signal handlers need. A signal concerns the whole process, so
// this is the one piece of process-wide state; a single Terminal owns it
// while it runs.
struct SignalRestore {
  bool inUse = false;
  int fd = -1;
  termios saved{};
  // sgr0, the mouse off, cnorm, rmkx, rmcup: the terminal as it was.
  std::array<char, 512> leave{};
  size_t leaveLength = 0;
  // clear: nothing of the program's screen stays in view.
  std::array<char, 128> blank{};
  size_t blankLength = 0;
  int wakeFd = -1;  // written to when a signal needs the waiting read to end
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t stopRequested = 0;  // SIGTSTP came from outside
  volatile sig_atomic_t continued = 0;      // SIGCONT: the terminal may have been used meanwhile
  volatile sig_atomic_t resized = 0;        // SIGWINCH

  std::string_view Leave() const { return {leave.data(), leaveLength}; }
  std::string_view Blank() const { return {blank.data(), blankLength}; }
};
SignalRestore signalRestore;

// Only async-signal-safe calls: write, tcsetattr, signal, raise.
void RestoreAndReraise(int sig) {
  if (signalRestore.armed) {
    WriteAll(signalRestore.fd, signalRestore.Leave());
    WriteAll(signalRestore.fd, signalRestore.Blank());
    tcsetattr(signalRestore.fd, TCSANOW, &signalRestore.saved);
  }
  signal(sig, SIG_DFL);
  raise(sig);  // delivered with the default action once the handler returns
}

// Stopping, continuing and resizing are left to the next key read, which
// the wake-up ends; the handlers only note the signal.
void WakeReader() {
  const int saved = errno;
  if (signalRestore.wakeFd >= 0) (void)!write(signalRestore.wakeFd, "", 1);
  errno = saved;
}
void NoteStop(int) {
  signalRestore.stopRequested = 1;
  WakeReader();
}
void NoteContinue(int) {
  signalRestore.continued = 1;
  WakeReader();
}
void NoteResize(int) {
  signalRestore.resized = 1;
  WakeReader();
}

// What tigetstr returns for a name that is not a string capability.
char* const kAbsentCapability = reinterpret_cast<char*>(static_cast<intptr_t>(-1));

// The capability of the terminal's entry, nullptr when it has none.
const char* Capability(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == kAbsentCapability || *value == '\0' ? nullptr : value;
}

std::string CapabilityText(const char* name) {
  const char* value = Capability(name);
  return value == nullptr ? std::string() : WithoutPadding(value);
}

TerminfoString CapabilityString(const char* name) { return TerminfoString(CapabilityText(name)); }

bool Flag(const char* name) { return tigetflag(name) > 0; }

// Appends bytes to a fixed buffer, as far as it has room.
template <size_t N>
void Append(std::array<char, N>& buffer, size_t& length, std::string_view text) {
  for (const char ch : text) {
    if (length < N) buffer[length++] = ch;
  }
}

TerminalStrings LoadStrings() {
  TerminalStrings s;
  s.cup = CapabilityString("cup");
  s.clear = CapabilityText("clear");
  s.hpa = CapabilityString("hpa");
  s.vpa = CapabilityString("vpa");
  s.cuf = CapabilityString("cuf");
  s.cr = CapabilityText("cr");
  s.cud1 = CapabilityText("cud1");
  s.csr = CapabilityString("csr");
  s.ind = CapabilityText("ind");
  s.indn = CapabilityString("indn");
  s.ri = CapabilityText("ri");
  s.rin = CapabilityString("rin");
  s.sgr0 = CapabilityText("sgr0");
  s.bold = CapabilityText("bold");
  s.blink = CapabilityText("blink");
  s.reverse = CapabilityText("rev");
  s.setaf = CapabilityString("setaf");
  s.setab = CapabilityString("setab");
  s.smacs = CapabilityText("smacs");
  s.rmacs = CapabilityText("rmacs");
  s.civis = CapabilityText("civis");
  s.cnorm = CapabilityText("cnorm");
  s.smam = CapabilityText("smam");
  s.rmam = CapabilityText("rmam");
  s.autoMargin = Flag("am");
  s.newlineGlitch = Flag("xenl");
  s.moveInStandout = Flag("msgr");
  return s;
}

ColourDepth TerminalColourDepth() {
  if (ColoursRefused(std::getenv("NO_COLOR"))) return ColourDepth::Mono;
  if (Capability("setaf") == nullptr || Capability("setab") == nullptr) return ColourDepth::Mono;
  return ChooseColourDepth(tigetnum("colors"));
}

int EscapeDelay() {
  const char* value = std::getenv("ESCDELAY");
  return value != nullptr ? std::max(0, std::atoi(value)) : kEscapeDelayMs;
}

// A positive number from the environment, 0 when it is not set to one.
int EnvironmentSize(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::max(0, std::atoi(value)) : 0;
}

// The size to draw in: LINES and COLUMNS when set, else the terminal's own,
// else its entry's.
void TerminalSize(int fd, int& width, int& height) {
  winsize size{};
  const bool known = ioctl(fd, TIOCGWINSZ, &size) == 0;
  width = EnvironmentSize("COLUMNS");
  height = EnvironmentSize("LINES");
  if (width == 0) width = known && size.ws_col > 0 ? size.ws_col : tigetnum("cols");
  if (height == 0) height = known && size.ws_row > 0 ? size.ws_row : tigetnum("lines");
  width = std::max(width, 1);
  height = std::max(height, 1);
}

// The terminal's bytes, and the wake-up of the signal handlers that must
// end a waiting read.
class TerminalInput : public TerminalBytes {
 public:
  int fd = -1;
  int wakeFd = -1;

  Status Read(std::string& buffer, int timeoutMs) override {
    std::array<pollfd, 2> ready = {{{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}}};
    const int n = poll(ready.data(), ready.size(), timeoutMs);
    if (n < 0) return errno == EINTR || errno == ENOMEM ? Status::Interrupted : Status::Gone;
    if (n == 0) return Status::Timeout;
    if (ready[1].revents != 0) {
      char drained[64];
      while (read(wakeFd, drained, sizeof drained) > 0) {
      }
      return Status::Interrupted;
    }
    // Readable, or hung up: then the read gives 0 or EIO.
    const ssize_t got = read(fd, chunk_.data(), chunk_.size());
    if (got > 0) {
      buffer.append(chunk_.data(), static_cast<size_t>(got));
      return Status::Data;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Status::Interrupted;
    return Status::Gone;
  }

 private:
  std::array<char, 4096> chunk_{};
};

}  // namespace

// The terminal's descriptors and modes, and what draws on it.
struct Terminal::Session {
  ~Session() {
    if (ownFd && fd >= 0) close(fd);
    for (const int end : wake) {
      if (end >= 0) close(end);
    }
    if (cur_term != nullptr) del_curterm(cur_term);
  }

  int fd = -1;         // the terminal, for writing
  int inputFd = -1;    // and for reading
  bool ownFd = false;  // /dev/tty, opened here
  termios programModes{};
  bool mouse = false;        // the terminal reports the mouse and was asked to
  bool suspendable = false;  // SIGTSTP was not ignored: a job shell can resume us
  std::array<int, 2> wake = {-1, -1};
  std::string enter;  // the program's modes: alternate screen, keypad, line drawing
  std::vector<std::pair<int, struct sigaction>> previousActions;
  std::unique_ptr<FrameEncoder> encoder;
  std::vector<KeySequence> keys;
  TerminalInput input;
  std::string frame;

  // Finds the terminal and saves its modes; false with a reason if there is none.
  bool OpenTerminal(std::string& reason);
  // Reads the terminal's entry. Refuses a TERM that has none, one that
  // cannot move the cursor or clear the screen, and a size refuseSize
  // gives a reason for.
  bool CheckTerminal(const char* term, const SizeCheck& refuseSize, std::string& reason);
  // Guards the signals and sets the program's modes.
  bool StartSession(std::string& reason);
  void PrepareModes();
  void InstallSignalHandlers();
  void RemoveSignalHandlers();
  void EnterProgramModes();
  void LeaveProgramModes();
};

// Signals ignored at start stay ignored (nohup, a shell without job
// control).
void Terminal::Session::InstallSignalHandlers() {
  struct sigaction action {};
  sigfillset(&action.sa_mask);  // no second signal in the middle of the restore
  const auto install = [this, &action](int sig, void (*handler)(int)) {
    struct sigaction previous {};
    if (sigaction(sig, nullptr, &previous) != 0) return false;
    if ((previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return false;
    action.sa_handler = handler;
    sigaction(sig, &action, nullptr);
    previousActions.emplace_back(sig, previous);
    return true;
  };
  for (const int sig : FatalSignals()) install(sig, RestoreAndReraise);
  suspendable = install(SIGTSTP, NoteStop);
  install(SIGCONT, NoteContinue);
  install(SIGWINCH, NoteResize);
}

void Terminal::Session::RemoveSignalHandlers() {
  for (const auto& [sig, previous] : previousActions) sigaction(sig, &previous, nullptr);
  previousActions.clear();
}

bool Terminal::Session::OpenTerminal(std::string& reason) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    fd = STDOUT_FILENO;
    inputFd = STDIN_FILENO;
  } else {  // redirected: talk to the controlling terminal itself
    fd = inputFd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    ownFd = fd >= 0;
  }
  if (fd < 0 || tcgetattr(fd, &signalRestore.saved) != 0) {
    reason = "not a terminal";
    return false;
  }
  return true;
}

bool Terminal::Session::CheckTerminal(const char* term, const SizeCheck& refuseSize,
                                      std::string& reason) {
  const std::string unusable =
      std::string("terminal type '") + term + "' cannot move the cursor or clear the screen";
  int setupError = 0;
  if (setupterm(term, fd, &setupError) != OK) {
    // 1: the entry is found but describes a hardcopy terminal.
    reason = setupError == 1 ? unusable : std::string("unknown terminal type '") + term + "'";
    return false;
  }
  if (Capability("cup") == nullptr || Capability("clear") == nullptr) {
    reason = unusable;
  } else if (refuseSize) {
    int width = 0;
    int height = 0;
    TerminalSize(fd, width, height);
    reason = refuseSize(width, height);
  }
  return reason.empty();
}

// Raw input without echo (Ctrl-C and Ctrl-Z are keys, Enter is 13), eight
// bits, and output as it is written (the frames need no translation, and
// the kernel copies them faster without).
void Terminal::Session::PrepareModes() {
  programModes = signalRestore.saved;
  programModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  programModes.c_iflag &=
      ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR | ISTRIP);
  programModes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  programModes.c_cflag = (programModes.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  programModes.c_cc[VMIN] = 1;
  programModes.c_cc[VTIME] = 0;

  mouse = Capability("kmous") != nullptr;
  enter = CapabilityText("smcup") + CapabilityText("smkx") + CapabilityText("enacs");
  if (mouse) enter += kMouseOn;

  SignalRestore& r = signalRestore;
  r.leaveLength = 0;
  r.blankLength = 0;
  Append(r.leave, r.leaveLength, CapabilityText("sgr0"));
  if (mouse) Append(r.leave, r.leaveLength, kMouseOff);
  for (const char* capability : {"cnorm", "rmkx", "rmcup"}) {
    Append(r.leave, r.leaveLength, CapabilityText(capability));
  }
  Append(r.blank, r.blankLength, CapabilityText("clear"));
}

void Terminal::Session::EnterProgramModes() {
  tcsetattr(fd, TCSADRAIN, &programModes);
  WriteAll(fd, enter);
}

void Terminal::Session::LeaveProgramModes() {
  WriteAll(fd, signalRestore.Leave());
  tcsetattr(fd, TCSADRAIN, &signalRestore.saved);
}

bool Terminal::Session::StartSession(std::string& reason) {
  if (pipe2(wake.data(), O_NONBLOCK | O_CLOEXEC) != 0) {
    reason = "cannot start the terminal session";
    return false;
  }
  PrepareModes();
  signalRestore.fd = fd;
  signalRestore.wakeFd = wake[1];
  signalRestore.stopRequested = 0;
  signalRestore.continued = 0;
  signalRestore.resized = 0;
  signalRestore.armed = 1;
  InstallSignalHandlers();
  EnterProgramModes();
  input.fd = inputFd;
  input.wakeFd = wake[0];
  keys = TerminalKeySequences(Capability);
  const std::string acsc = Capability("smacs") != nullptr ? CapabilityText("acsc") : "";
  encoder = std::make_unique<FrameEncoder>(LoadStrings(), TerminalColourDepth(),
                                           TerminalGlyphs(acsc));
  return true;
}

Result<std::unique_ptr<Terminal>> Terminal::Start(Screen& screen, const SizeCheck& refuseSize) {
  if (signalRestore.inUse) return Error{"the terminal is already in use"};
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') return Error{"TERM is not set"};
  auto session = std::make_unique<Session>();
  std::string reason;
  if (!session->OpenTerminal(reason)) return Error{reason};
  UseUserLocale();
  if (!session->CheckTerminal(term, refuseSize, reason) || !session->StartSession(reason)) {
    return Error{reason};
  }
  signalRestore.inUse = true;
  return std::unique_ptr<Terminal>(new Terminal(screen, std::move(session)));
}

Terminal::Terminal(Screen& screen, std::unique_ptr<Session> session)
    : screen_(screen),
      session_(std::move(session)),
      decoder_(std::move(session_->keys), EscapeDelay()) {
  TerminalSize(session_->fd, columns_, rows_);
  session_->encoder->Reset(columns_, rows_);
  screen_.Resize(columns_, rows_);
}

Terminal::~Terminal() {
  session_->LeaveProgramModes();
  WriteAll(session_->fd, signalRestore.Blank());
  signalRestore.armed = 0;
  session_->RemoveSignalHandlers();
  signalRestore.wakeFd = -1;
  signalRestore.inUse = false;
}

void Terminal::Present() {
  std::string& frame = session_->frame;
  frame.clear();
  session_->encoder->Encode(screen_, frame);
  screen_.ClearDirty();
  if (!frame.empty()) WriteAll(session_->fd, frame);
  presentUntimed_ = true;
}

PcKey Terminal::Poll(bool wait) {
  for (;;) {
    if (signalRestore.stopRequested) Suspend();
    if (signalRestore.continued) Resume();
    if (signalRestore.resized) {
      RecordResize();
      if (wait) Present();
    }
    if (resizeKeyEnabled_ && resizeKeyOwed_) {
      resizeKeyOwed_ = false;
      return pc::kResize;
    }
    if (inputLost_) return LostInputKey();
    const PcKey key = decoder_.Decode(session_->input, wait);
    if (key == kCtrlZ) {
      Suspend();
      continue;
    }
    if (key == pc::kWheelUp || key == pc::kWheelDown || key == pc::kClick) {
      if (!mouseKeysEnabled_) continue;
      if (key == pc::kClick) SetClickCell(decoder_.ClickRow(), decoder_.ClickColumn());
      return key;
    }
    if (key != 0) return key;
    if (decoder_.InputGone()) {
      inputLost_ = true;
      continue;
    }
    if (!wait) return 0;
  }
}

// Esc and Alt-X in turn close every prompt, box and window and end the run,
// whatever state it is in.
PcKey Terminal::LostInputKey() { return lostReads_++ % 2 == 0 ? pc::kEsc : pc::kAltX; }

void Terminal::Suspend() {
  signalRestore.stopRequested = 0;
  if (!session_->suspendable) return;
  session_->LeaveProgramModes();
  // Stop the whole job, as the terminal does on Ctrl-Z in cooked mode, so
  // that a shell waiting for a wrapper around the program gets control too.
  struct sigaction stop {};
  struct sigaction previous {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &previous);
  kill(0, SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
  Resume();
}

void Terminal::Resume() {
  signalRestore.continued = 0;
  session_->EnterProgramModes();  // the modes may have been changed meanwhile
  session_->encoder->Reset(columns_, rows_);
  Present();
}

void Terminal::RecordResize() {
  signalRestore.resized = 0;
  TerminalSize(session_->fd, columns_, rows_);
  session_->encoder->Reset(columns_, rows_);
  resizePending_ = true;
  resizeKeyOwed_ = true;
}

bool Terminal::TakeResize(int& newColumns, int& newRows) {
  if (!resizePending_) return false;
  newColumns = columns_;
  newRows = rows_;
  resizePending_ = false;
  resizeKeyOwed_ = false;
  if (buffered_ == pc::kResize) buffered_ = 0;
  return true;
}

PcKey Terminal::NextKey() {
  if (buffered_ != 0) {
    const PcKey key = buffered_;
    buffered_ = 0;
    return key;
  }
  Present();
  keyCheck_.Reset();  // a pass that follows asks the terminal at once
  return Poll(true);
}

bool Terminal::KeyAvailable() {
  const auto now = std::chrono::steady_clock::now();
  if (presentUntimed_) lastPresent_ = now;
  if (now - lastPresent_ >= kPresentInterval) {
    Present();
    lastPresent_ = now;
  }
  presentUntimed_ = false;
  // A pass asks many times a millisecond; the terminal is read (a system
  // call) only every few milliseconds, still far within the 0.1 s in
  // which Esc must be seen.
  if (buffered_ == 0 && keyCheck_.Due(now)) buffered_ = Poll(false);
  return buffered_ != 0;
}

}  // namespace tamrix

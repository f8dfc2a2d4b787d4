#include "platform/terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/colour_map.h"
#include "platform/cp866.h"
#include "platform/system_services.h"

// Last: it defines macros named like terminfo capabilities (lines, columns).
#include <term.h>

namespace tamrix {

static_assert(curses_key::kDown == KEY_DOWN && curses_key::kUp == KEY_UP);
static_assert(curses_key::kLeft == KEY_LEFT && curses_key::kRight == KEY_RIGHT);
static_assert(curses_key::kHome == KEY_HOME && curses_key::kEnd == KEY_END);
static_assert(curses_key::kBackspace == KEY_BACKSPACE && curses_key::kF0 == KEY_F0);
static_assert(curses_key::kDelete == KEY_DC && curses_key::kEnter == KEY_ENTER);
static_assert(curses_key::kNextPage == KEY_NPAGE && curses_key::kPrevPage == KEY_PPAGE);
static_assert(curses_key::kA1 == KEY_A1 && curses_key::kA3 == KEY_A3);
static_assert(curses_key::kC1 == KEY_C1 && curses_key::kC3 == KEY_C3);
static_assert(curses_key::kBackTab == KEY_BTAB && curses_key::kResize == KEY_RESIZE);
static_assert(curses_key::kFind == KEY_FIND && curses_key::kSelect == KEY_SELECT);

namespace {

constexpr auto kPresentInterval = std::chrono::milliseconds(50);
constexpr int kEscapeDelayMs = 25;  // long enough for a sequence to arrive whole
constexpr int kMaxSize = 255;       // rectangles hold bytes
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
// character set (wide characters, conversions, curses) and the language of
// system error messages. All categories at once would read a dozen more
// locale files, for nothing. As with LC_ALL, a character set that cannot
// be had leaves both as they are.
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
  volatile sig_atomic_t armed = 0;
  volatile sig_atomic_t stopRequested = 0;  // SIGTSTP came from outside
  volatile sig_atomic_t continued = 0;      // SIGCONT: the terminal may have been used meanwhile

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

// Stopping and continuing are left to the next key read, which the signal
// wakes; curses is not safe to use in a handler.
void NoteStop(int) { signalRestore.stopRequested = 1; }
void NoteContinue(int) { signalRestore.continued = 1; }

// What tigetstr returns for a name that is not a string capability.
char* const kAbsentCapability = reinterpret_cast<char*>(static_cast<intptr_t>(-1));

bool HasCapability(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != kAbsentCapability && *value != '\0';
}

// Appends bytes to a fixed buffer, as far as it has room.
template <size_t N>
void Append(std::array<char, N>& buffer, size_t& length, std::string_view text) {
  for (const char ch : text) {
    if (length < N) buffer[length++] = ch;
  }
}

// Appends a terminfo string without its padding ("$<5>"): the bytes the
// handler writes out itself.
template <size_t N>
void AppendCapability(std::array<char, N>& buffer, size_t& length, const char* name) {
  if (!HasCapability(name)) return;
  const std::string_view text(tigetstr(name));
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      const size_t close = text.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    Append(buffer, length, text.substr(i, 1));
  }
}

// A waiting read that failed: the input is gone when the terminal hung up.
bool InputGone(int fd) {
  pollfd check{fd, POLLIN, 0};
  return poll(&check, 1, 0) == 1 && (check.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// Capabilities of newer terminfo entries, with codes assigned at run time.
struct NamedKey {
  const char* capability;
  PcKey key;
};
constexpr std::array<NamedKey, 5> kNamedKeys = {{{"kLFT5", pc::kCtrlLeft},
                                                 {"kRIT5", pc::kCtrlRight},
                                                 {"kHOM5", pc::kCtrlHome},
                                                 {"kEND5", pc::kCtrlEnd},
                                                 {"kcbt2", pc::kShiftTab}}};  // TERM=linux

// Sequences that terminals send but their terminfo entry may lack.
struct FallbackKey {
  const char* sequence;
  PcKey key;
};
// clang-format off
constexpr std::array<FallbackKey, 40> kFallbackKeys = {{
    // xterm family; screen's entry lacks them
    {"\033[1;5D", pc::kCtrlLeft}, {"\033[1;5C", pc::kCtrlRight},
    {"\033[1;5H", pc::kCtrlHome}, {"\033[1;5F", pc::kCtrlEnd},
    // older xterm
    {"\033O5D", pc::kCtrlLeft},   {"\033O5C", pc::kCtrlRight},
    // rxvt
    {"\033Od", pc::kCtrlLeft},    {"\033Oc", pc::kCtrlRight},
    {"\033[7^", pc::kCtrlHome},   {"\033[8^", pc::kCtrlEnd},
    {"\033[7~", pc::kHome},       {"\033[8~", pc::kEnd},
    // tmux and screen, when TERM says xterm
    {"\033[1~", pc::kHome},       {"\033[4~", pc::kEnd},
    {"\033[H", pc::kHome},        {"\033[F", pc::kEnd},
    {"\033OH", pc::kHome},        {"\033OF", pc::kEnd},
    // cursor keys in either cursor-key mode
    {"\033[A", pc::kUp},          {"\033[B", pc::kDown},
    {"\033[C", pc::kRight},       {"\033[D", pc::kLeft},
    {"\033OA", pc::kUp},          {"\033OB", pc::kDown},
    {"\033OC", pc::kRight},       {"\033OD", pc::kLeft},
    // keypad 7, 9, 1, 3 and Enter in keypad mode, as xterm's entry has them
    {"\033Ow", pc::kHome},        {"\033Oy", pc::kPgUp},
    {"\033Oq", pc::kEnd},         {"\033Os", pc::kPgDn},
    {"\033OM", pc::kEnter},
    {"\033[5~", pc::kPgUp},       {"\033[6~", pc::kPgDn},
    {"\033[3~", pc::kDelete},     {"\033[Z", pc::kShiftTab},
    {"\033OP", pc::kF1},          {"\033[11~", pc::kF1},  // rxvt, PuTTY
    {"\033[[A", pc::kF1},                                // Linux console
    {"\033[17~", pc::kF6},        {"\033[18~", pc::kF7},
}};
// clang-format on
constexpr int kFirstFallbackCode = 0x7000;  // far above the codes curses assigns itself

void DefineKeys(KeyDecoder& decoder) {
  for (const NamedKey& named : kNamedKeys) {
    const char* sequence = tigetstr(named.capability);
    if (sequence == nullptr || sequence == kAbsentCapability) continue;
    const int code = key_defined(sequence);
    if (code > 0) decoder.Bind(code, named.key);
  }
  int code = kFirstFallbackCode;
  for (const FallbackKey& fallback : kFallbackKeys) {
    const int known = key_defined(fallback.sequence);
    if (known == 0 && define_key(fallback.sequence, code) == OK) decoder.Bind(code, fallback.key);
    if (known > 0 && !decoder.IsBound(known)) decoder.Bind(known, fallback.key);
    ++code;
  }
}

bool EncodableInLocale(char32_t ch) {
  std::array<char, MB_LEN_MAX> buffer{};
  std::mbstate_t state{};
  return std::wcrtomb(buffer.data(), static_cast<wchar_t>(ch), &state) != static_cast<size_t>(-1);
}

// Reads curses events, waiting or not, and notes when the input is gone.
class CursesSource : public InputSource {
 public:
  int fd = -1;  // of the terminal's input
  InputEvent Next(bool wait) override {
    if (wait != waiting_) {
      timeout(wait ? -1 : 0);
      waiting_ = wait;
    }
    wint_t ch = 0;
    errno = 0;
    const int result = get_wch(&ch);
    if (result == KEY_CODE_YES) return InputEvent::Key(static_cast<int>(ch));
    if (result == OK) return InputEvent::Char(static_cast<char32_t>(ch));
    // A signal (a stop, a resize) also ends a waiting read without a key.
    if (wait && InputGone(fd)) lost = true;
    return {};
  }
  bool lost = false;

 private:
  bool waiting_ = true;
};

}  // namespace

// The curses session and the tables for drawing cells on it.
struct Terminal::Session {
  ~Session() {
    if (tty != nullptr) fclose(tty);
  }

  SCREEN* screen = nullptr;
  FILE* output = nullptr;
  FILE* input = nullptr;
  FILE* tty = nullptr;  // /dev/tty, when opened here
  int fd = -1;          // of output
  bool cursorShown = false;
  bool mouse = false;        // the terminal reports the mouse and was asked to
  bool suspendable = false;  // SIGTSTP was not ignored: a job shell can resume us
  std::array<wchar_t, 256> glyph{};
  std::array<attr_t, 256> glyphAttrs{};  // A_ALTCHARSET for line-drawing fallbacks
  std::array<attr_t, 256> styleAttrs{};  // bold, blink, reverse per PC attribute
  std::array<short, 256> stylePair{};
  std::vector<cchar_t> row;
  std::vector<std::pair<int, struct sigaction>> previousActions;
  CursesSource source;

  // Finds the terminal and saves its modes; false with a reason if there is none.
  bool OpenTerminal(std::string& reason);
  // Refuses a TERM that curses does not know, one that cannot move the
  // cursor or clear the screen, and a size refuseSize gives a reason for.
  bool CheckTerminal(const char* term, const SizeCheck& refuseSize, std::string& reason);
  // Guards the signals and starts curses in raw mode.
  bool StartCurses(const char* term, std::string& reason);
  void PrepareRestoreBytes();
  void InstallSignalHandlers();
  void RemoveSignalHandlers();
  void SetUpColours();
  void SetUpGlyphs(bool utf8);
  // Until curses has been through one endwin and refresh, it writes out
  // every cursor move at once: a frame took one write a row. One round on
  // the still empty screen makes every later frame one write. It comes
  // before the colours are started, whose reset (a palette reset on the
  // Linux console) curses would send on the way back.
  void WriteWholeFrames();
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
  // Without SA_RESTART: a stop or continue from outside wakes a waiting read.
  suspendable = install(SIGTSTP, NoteStop);
  install(SIGCONT, NoteContinue);
}

void Terminal::Session::RemoveSignalHandlers() {
  for (const auto& [sig, previous] : previousActions) sigaction(sig, &previous, nullptr);
  previousActions.clear();
}

void Terminal::Session::SetUpColours() {
  ColourDepth depth = ColourDepth::Mono;
  if (!ColoursRefused(std::getenv("NO_COLOR")) && has_colors() && start_color() == OK) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0: grey on black, not the user's
    depth = ChooseColourDepth(COLORS, COLOR_PAIRS);
  }
  for (const ColourPair& pair : ColourPairs(depth)) {
    init_pair(static_cast<short>(pair.pair), static_cast<short>(pair.foreground),
              static_cast<short>(pair.background));
  }
  for (int attr = 0; attr < 256; ++attr) {
    const CellStyle style = StyleOf(static_cast<uint8_t>(attr), depth);
    styleAttrs[attr] = (style.bold ? A_BOLD : A_NORMAL) | (style.blink ? A_BLINK : A_NORMAL) |
                       (style.reverse ? A_REVERSE : A_NORMAL);
    stylePair[attr] = static_cast<short>(style.pair);
  }
}

void Terminal::Session::WriteWholeFrames() {
  endwin();
  refresh();
  keypad(stdscr, FALSE);
  keypad(stdscr, TRUE);  // curses does not send the keypad mode again itself
}

// Glyphs the locale cannot encode would come out blank or as raw bytes; they
// are shown as VT100 line drawing or ASCII instead.
void Terminal::Session::SetUpGlyphs(bool utf8) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t unicode = Cp866Glyph(static_cast<uint8_t>(byte));
    glyphAttrs[byte] = A_NORMAL;
    if (utf8 || EncodableInLocale(unicode)) {
      glyph[byte] = static_cast<wchar_t>(unicode);
      continue;
    }
    const NarrowGlyph narrow = Cp866NarrowGlyph(static_cast<uint8_t>(byte));
    glyph[byte] = static_cast<unsigned char>(narrow.ch);
    if (!narrow.lineDrawing) continue;
    const chtype acs = NCURSES_ACS(static_cast<unsigned char>(narrow.ch));
    if ((acs & A_CHARTEXT) == 0) continue;
    glyph[byte] =
        static_cast<wchar_t>(acs & A_CHARTEXT);  // the terminal's own fallback if it has no ACS
    glyphAttrs[byte] = acs & A_ATTRIBUTES;
  }
}

bool Terminal::Session::OpenTerminal(std::string& reason) {
  if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
    output = stdout;
    input = stdin;
  } else {  // redirected: talk to the controlling terminal itself
    const int ttyFd = open("/dev/tty", O_RDWR | O_CLOEXEC);
    tty = ttyFd < 0 ? nullptr : fdopen(ttyFd, "r+");
    if (tty == nullptr && ttyFd >= 0) close(ttyFd);
    output = input = tty;
  }
  fd = output != nullptr ? fileno(output) : -1;
  if (fd < 0 || tcgetattr(fd, &signalRestore.saved) != 0) {
    reason = "not a terminal";
    return false;
  }
  return true;
}

bool Terminal::Session::CheckTerminal(const char* term, const SizeCheck& refuseSize,
                                      std::string& reason) {
  // newterm makes this check too, but leaks memory when it fails, and it
  // already writes to the terminal.
  const std::string unusable =
      std::string("terminal type '") + term + "' cannot move the cursor or clear the screen";
  int setupError = 0;
  if (setupterm(term, fd, &setupError) != OK) {
    // 1: the entry is found but describes a hardcopy terminal.
    reason = setupError == 1 ? unusable : std::string("unknown terminal type '") + term + "'";
    return false;
  }
  if (!HasCapability("cup") || !HasCapability("clear")) {
    reason = unusable;
  } else if (refuseSize) {
    // The size curses will draw in: the terminal's, or LINES and COLUMNS.
    reason = refuseSize(std::clamp(tigetnum("cols"), 1, kMaxSize),
                        std::clamp(tigetnum("lines"), 1, kMaxSize));
  }
  del_curterm(cur_term);
  return reason.empty();
}

void Terminal::Session::PrepareRestoreBytes() {
  SignalRestore& r = signalRestore;
  r.leaveLength = 0;
  r.blankLength = 0;
  AppendCapability(r.leave, r.leaveLength, "sgr0");
  if (mouse) Append(r.leave, r.leaveLength, kMouseOff);
  for (const char* capability : {"cnorm", "rmkx", "rmcup"}) {
    AppendCapability(r.leave, r.leaveLength, capability);
  }
  AppendCapability(r.blank, r.blankLength, "clear");
}

bool Terminal::Session::StartCurses(const char* term, std::string& reason) {
  signalRestore.fd = fd;
  signalRestore.leaveLength = 0;
  signalRestore.blankLength = 0;
  signalRestore.stopRequested = 0;
  signalRestore.continued = 0;
  signalRestore.armed = 1;
  InstallSignalHandlers();  // before newterm, so that curses leaves these signals alone
  screen = newterm(nullptr, output, input);
  if (screen == nullptr) {
    signalRestore.armed = 0;
    RemoveSignalHandlers();
    reason = std::string("cannot start curses on '") + term + "'";
    return false;
  }
  set_term(screen);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMs);
  raw();  // Ctrl-C and Ctrl-Z are keys
  noecho();
  nonl();  // Enter is 13
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  keyok(KEY_MOUSE, FALSE);  // mouse reports arrive as text, for the key decoder
  meta(stdscr, TRUE);
  typeahead(-1);  // finish every refresh even while keys are waiting
  curs_set(0);
  leaveok(stdscr, TRUE);
  mouse = HasCapability("kmous");
  PrepareRestoreBytes();
  if (mouse) WriteAll(fd, kMouseOn);
  source.fd = fileno(input);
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
  if (!session->CheckTerminal(term, refuseSize, reason) || !session->StartCurses(term, reason)) {
    return Error{reason};
  }
  signalRestore.inUse = true;
  session->WriteWholeFrames();
  session->SetUpColours();
  session->SetUpGlyphs(std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0);
  return std::unique_ptr<Terminal>(new Terminal(screen, std::move(session)));
}

Terminal::Terminal(Screen& screen, std::unique_ptr<Session> session)
    : screen_(screen), session_(std::move(session)) {
  DefineKeys(decoder_);
  columns_ = std::clamp(COLS, 1, kMaxSize);
  rows_ = std::clamp(LINES, 1, kMaxSize);
  screen_.Resize(columns_, rows_);
}

Terminal::~Terminal() {
  if (session_->mouse) WriteAll(session_->fd, kMouseOff);
  endwin();
  WriteAll(signalRestore.fd, signalRestore.Blank());
  delscreen(session_->screen);
  signalRestore.armed = 0;
  session_->RemoveSignalHandlers();
  signalRestore.inUse = false;
}

void Terminal::Present() {
  if (repaintAll_) clear();
  const int rows = std::min(screen_.Rows(), LINES);
  for (int row = 1; row <= rows; ++row) {
    if (repaintAll_ || screen_.RowDirty(row)) PresentRow(row);
  }
  screen_.ClearDirty();
  repaintAll_ = false;
  PlaceCursor();
  refresh();
  lastPresent_ = std::chrono::steady_clock::now();
}

void Terminal::PresentRow(int row) {
  const int width = std::min(screen_.Columns(), COLS);
  if (width <= 0) return;
  Session& s = *session_;
  s.row.resize(static_cast<size_t>(width));
  for (int col = 1; col <= width; ++col) {
    const Cell& cell = screen_.At(row, col);
    const wchar_t text[2] = {s.glyph[cell.ch], L'\0'};
    setcchar(&s.row[static_cast<size_t>(col - 1)], text,
             s.glyphAttrs[cell.ch] | s.styleAttrs[cell.attr], s.stylePair[cell.attr], nullptr);
  }
  mvadd_wchnstr(row - 1, 0, s.row.data(), width);  // draws the bottom-right cell too
}

void Terminal::PlaceCursor() {
  const int row = screen_.CursorRow();
  const int col = screen_.CursorColumn();
  const bool show = screen_.CursorVisible() && row <= LINES && col <= COLS;
  if (show) move(row - 1, col - 1);
  leaveok(stdscr, show ? FALSE : TRUE);
  if (show != session_->cursorShown) {
    curs_set(show ? 1 : 0);
    session_->cursorShown = show;
  }
}

PcKey Terminal::Poll(bool wait) {
  CursesSource& source = session_->source;
  for (;;) {
    if (signalRestore.stopRequested) Suspend();
    if (signalRestore.continued) Resume(false);
    if (resizeKeyEnabled_ && resizeKeyOwed_) {
      resizeKeyOwed_ = false;
      return pc::kResize;
    }
    if (inputLost_) return LostInputKey();
    const PcKey key = decoder_.Decode(source, wait);
    if (key == pc::kResize) {
      RecordResize();
      if (wait) Present();
      continue;
    }
    if (key == kCtrlZ) {
      Suspend();
      continue;
    }
    if (key == pc::kWheelUp || key == pc::kWheelDown || key == pc::kClick) {
      if (!mouseKeysEnabled_) continue;
      if (key == pc::kClick) SetClickCell(decoder_.ClickRow(), decoder_.ClickColumn());
      return key;
    }
    if (key != 0 || !wait) return key;
    inputLost_ = source.lost;
  }
}

// Esc and Alt-X in turn close every prompt, box and window and end the run,
// whatever state it is in.
PcKey Terminal::LostInputKey() { return lostReads_++ % 2 == 0 ? pc::kEsc : pc::kAltX; }

void Terminal::Suspend() {
  signalRestore.stopRequested = 0;
  if (!session_->suspendable) return;
  if (session_->mouse) WriteAll(session_->fd, kMouseOff);
  endwin();
  // Stop the whole job, as the terminal does on Ctrl-Z in cooked mode, so
  // that a shell waiting for a wrapper around the program gets control too.
  struct sigaction stop {};
  struct sigaction previous {};
  stop.sa_handler = SIG_DFL;
  sigaction(SIGTSTP, &stop, &previous);
  kill(0, SIGTSTP);
  sigaction(SIGTSTP, &previous, nullptr);
  Resume(true);
}

void Terminal::Resume(bool afterEndwin) {
  signalRestore.continued = 0;
  if (!afterEndwin) reset_prog_mode();  // stopped from outside: the modes may have been changed
  repaintAll_ = true;
  Present();  // after endwin, the refresh brings back the program's modes and screen
  keypad(stdscr, FALSE);
  keypad(stdscr, TRUE);  // curses does not send the keypad mode again itself
  if (session_->mouse) WriteAll(session_->fd, kMouseOn);
}

void Terminal::RecordResize() {
  columns_ = std::clamp(COLS, 1, kMaxSize);
  rows_ = std::clamp(LINES, 1, kMaxSize);
  resizePending_ = true;
  resizeKeyOwed_ = true;
  repaintAll_ = true;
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
  if (now - lastPresent_ >= kPresentInterval) Present();
  // A pass asks many times a millisecond; the terminal is read (a system
  // call) only every few milliseconds, still far within the 0.1 s in
  // which Esc must be seen.
  if (buffered_ == 0 && keyCheck_.Due(now)) buffered_ = Poll(false);
  return buffered_ != 0;
}

}  // namespace tamrix

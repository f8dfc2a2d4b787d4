// The real terminal: a session on the controlling terminal, described by
// its terminfo entry, that shows a Screen and reads PC keys from the user's
// keyboard.
//
// Use:
//   auto started = Terminal::Start(screen);  // screen resized to the terminal
//   if (!started) { print started.error().Message(); ... }
//   std::unique_ptr<Terminal> terminal = std::move(*started);
//   ... draw on screen, read keys through the Keyboard interface ...
//   terminal.reset();  // the terminal is as it was before Start
//
// Every byte of the screen is shown as its CP866 glyph (never sent raw), in
// the colours of its attribute; only what changed since the last frame is
// sent, in one write. The screen is presented before every blocking key
// read, and at most every 50 ms when KeyWaiting is asked, so that a long
// pass that polls the keyboard still shows its progress. While no key is
// waiting, KeyWaiting reads the terminal at most every 4 ms (right away
// after a blocking read), so a pass may ask as often as it likes.
//
// Keys arrive as PC codes (see KeyDecoder): typed text as CP866 bytes, Esc
// about 25 ms after it is pressed (ESCDELAY overrides), Ctrl-C as the key 3.
// Resize keys are off until SetResizeKeyEnabled(true), mouse keys until
// SetMouseKeysEnabled(true); the mouse is reported where the terminal's
// entry has a mouse key (kmous).
//
// Ctrl-Z, or SIGTSTP from outside, suspends the program while a key is
// read or polled: the terminal gets back its modes and the shell its
// screen; on continuing, the modes are set again and the screen is drawn
// again as it was. When the terminal's input is gone for good (the terminal
// hung up), every read, waiting or not, gives Esc and Alt-X in turn.
//
// At most one Terminal exists at a time: on every signal whose default
// action ends the process (and that was not ignored at start) it restores
// the terminal, clears it and ends the process with the signal's own
// default action. That takes state of the process. Every end of the
// session leaves the terminal cleared, with mouse reporting off.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/key_decoder.h"
#include "platform/keyboard.h"
#include "platform/rate_limit.h"
#include "platform/result.h"
#include "platform/screen.h"

namespace tamrix {

class Terminal : public Keyboard {
 public:
  // Gives a one-line reason to refuse a terminal of that many columns and
  // rows, or an empty string to accept it.
  using SizeCheck = std::function<std::string(int columns, int rows)>;

  // Starts the session on the controlling terminal (standard input and
  // output, or /dev/tty when they are not a terminal) and resizes screen to
  // the terminal's size. On failure (no terminal, TERM
  // unset or unknown, a terminal that cannot move the cursor or clear the
  // screen, a size refuseSize refuses, a Terminal already running) gives
  // the error with a one-line reason and leaves the terminal untouched.
  // screen must outlive the Terminal.
  static Result<std::unique_ptr<Terminal>> Start(Screen& screen, const SizeCheck& refuseSize = {});

  // Ends the session: the terminal gets back its modes, screen and cursor.
  ~Terminal() override;

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // The terminal's size: at start, then as of the last resize.
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // Sends what the rows of the screen written since the last call (every
  // row after a resize) changed to the terminal, clears the screen's dirty
  // flags and places or hides the cursor as the screen says. Cells outside
  // the terminal are not shown; terminal cells outside the screen stay blank.
  void Present() override;

  void SetResizeKeyEnabled(bool enabled) override { resizeKeyEnabled_ = enabled; }
  bool TakeResize(int& columns, int& rows) override;
  void SetMouseKeysEnabled(bool enabled) override { mouseKeysEnabled_ = enabled; }

 protected:
  PcKey NextKey() override;
  bool KeyAvailable() override;

 private:
  struct Session;  // the terminal's state and descriptors, kept out of this header
  Terminal(Screen& screen, std::unique_ptr<Session> session);

  // The next key, or 0 when wait is false and none is pending. Resizes are
  // recorded here and come out as pc::kResize only while enabled.
  PcKey Poll(bool wait);
  PcKey LostInputKey();
  // Gives the terminal back to the shell and stops the job; returns when
  // it is continued, with the terminal set up and drawn again.
  void Suspend();
  // Sets the terminal up again and draws the whole screen.
  void Resume();
  void RecordResize();

  Screen& screen_;
  std::unique_ptr<Session> session_;
  KeyDecoder decoder_;
  int columns_ = 0;
  int rows_ = 0;
  PcKey buffered_ = 0;          // decoded by KeyAvailable, not yet read
  bool resizePending_ = false;  // a size not yet taken by TakeResize
  bool resizeKeyOwed_ = false;  // a resize not yet delivered as pc::kResize
  bool resizeKeyEnabled_ = false;
  bool mouseKeysEnabled_ = false;
  bool inputLost_ = false;  // the terminal hung up: reads give Esc and Alt-X
  unsigned lostReads_ = 0;
  // The start counts as one: a first pass that ends within the interval
  // (a load of a small dump) draws no frame of its own. A frame drawn
  // elsewhere (before a key is read) is timed by the next poll, which
  // comes at once in a pass: the clock is not read on every key.
  std::chrono::steady_clock::time_point lastPresent_ = std::chrono::steady_clock::now();
  bool presentUntimed_ = false;
  RateLimit keyCheck_{std::chrono::milliseconds(4)};  // of non-blocking reads
};

}  // namespace tamrix

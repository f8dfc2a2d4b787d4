// The dump named on the command line, made ready to be read as a regular
// CP866 file. A regular, uncompressed CP866 file is read in place. Anything
// else is first turned into one private temporary file (ScratchFile): a
// stream is read to its end, a compressed dump decompressed and a dump in
// another code page converted to CP866, in that order; the result is then
// viewed as any regular dump is. Where a line of a single-byte dump in
// another page begins with the separator's own bytes, those stay as they
// are (see image_conversion.h).
//
// Use:
//   DumpInput input;
//   if (!input.Open(name, charset)) { report input.error(); }
//   if (input.Prepare(poll) == Ready) { read input.TakePrepared(); }  // under a "Loading" box
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "input/decompressor.h"
#include "platform/abort_poll.h"
#include "platform/code_page.h"
#include "platform/input_stream.h"
#include "platform/kept_separators.h"
#include "platform/prepared_dump.h"
#include "platform/scratch_file.h"

namespace tamrix {

class DumpInput {
 public:
  enum class Outcome { Ready, Aborted, Failed };

  DumpInput() = default;
  ~DumpInput();
  DumpInput(const DumpInput&) = delete;
  DumpInput& operator=(const DumpInput&) = delete;

  // Opens name ("-" is standard input) without waiting for data. charset
  // names the dump's code page; without it the page is detected. separator
  // is the settings' one (the default separator when empty). False, with
  // error() set, when the name cannot be opened.
  bool Open(const std::string& name, std::optional<CodePage> charset = std::nullopt,
            std::string_view separator = {});

  // Reads, decompresses and converts as needed, calling poll after every
  // piece and after every wait for a stream's data (about every 10 ms);
  // poll returning true aborts. Failed (error() tells why) for a read or
  // write error, or a compressed stream from which nothing could be
  // decompressed. A stream damaged after some data is Ready, with damage()
  // telling what happened.
  Outcome Prepare(const AbortPoll& poll);

  // After Ready: the CP866 dump to view (the named file's own descriptor,
  // or the temporary file's), for the caller to own, with what it is.
  PreparedDump TakePrepared();

  // The named file's identity (a dump written over must never be this).
  dev_t Device() const { return device_; }
  ino_t Inode() const { return inode_; }
  CodePage codePage() const { return codePage_; }
  Compression compression() const { return compression_; }
  // After Ready: the lines whose separator the conversion kept.
  const KeptSeparators& keptSeparators() const { return kept_; }
  // True when the dump had to be copied into a temporary file.
  bool Copied() const { return copied_; }
  const std::string& error() const { return error_; }
  // Empty unless the input was cut short: then what was read is viewed
  // and this says what happened.
  const std::string& damage() const { return damage_; }

 private:
  bool Spool(const AbortPoll& poll, bool& aborted);
  bool Decompress(const AbortPoll& poll, bool& aborted);
  CodePage Detect();
  bool Convert(const AbortPoll& poll, bool& aborted);
  // Takes the scratch file as the current dump, read from its start.
  void UseScratch(ScratchFile& scratch);
  // Reads the current dump from its start in pieces of size bytes, until
  // piece returns false; false on a read error.
  bool ReadPieces(const std::function<bool(std::string_view)>& piece, size_t size = 256 * 1024);
  bool Fail(const std::string& what);

  std::string name_;
  InputStream stream_;
  std::optional<CodePage> charset_;
  std::string separator_;
  KeptSeparators kept_;
  int current_ = -1;  // the dump as far as it is prepared (owned, or the stream's)
  bool ownsCurrent_ = false;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  CodePage codePage_ = CodePage::Cp866;
  Compression compression_ = Compression::None;
  bool copied_ = false;
  std::string error_;
  std::string damage_;
};

}  // namespace tamrix

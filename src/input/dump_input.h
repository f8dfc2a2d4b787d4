// The dump named on the command line, made ready to be read as a regular
// CP866 file. A regular, uncompressed CP866 file is read in place. Anything
// else is first turned into one private temporary file (ScratchFile): a
// stream is read to its end, a compressed dump decompressed and a dump in
// another code page converted to CP866, in that order; the result is then
// viewed as any regular dump is. Where a line of a single-byte dump in
// another page begins with the separator's own bytes, those stay as they
// are (see image_conversion.h).
//
// Each of those steps writes a new image of the dump through WriteImage,
// which makes it the dump the next step reads. A name that stands for a
// message store (see stores/store_detector.h) is rendered into its image
// in one such step, in the default layout, its texts in their own bytes
// (no page is detected or named for it).
//
// Use:
//   DumpInput input;
//   if (Result<void> opened = input.Open(name, charset); !opened) { report opened.error(); }
//   Result<DumpInput::Outcome> prepared = input.Prepare(poll);  // under a "Loading" box
//   if (prepared && *prepared == DumpInput::Outcome::Ready) { read input.TakePrepared(); }
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "input/byte_sink.h"
#include "input/compression.h"
#include "input/copy_limit.h"
#include "input/stores/store_detector.h"
#include "platform/abort_poll.h"
#include "platform/code_page.h"
#include "platform/file_identity.h"
#include "platform/input_stream.h"
#include "platform/kept_separators.h"
#include "platform/prepared_dump.h"
#include "platform/result.h"
#include "platform/scratch_file.h"

namespace tamrix {

class DumpInput {
 public:
  enum class Outcome { Ready, Aborted };

  // limit bounds every temporary copy.
  explicit DumpInput(CopyLimit limit = CopyLimit()) : limit_(std::move(limit)) {}

  // Opens name ("-" is standard input) without waiting for data. charset
  // names the dump's code page; without it the page is detected. separator
  // is the settings' one (the default separator when empty). An error when
  // the name cannot be opened.
  Result<void> Open(const std::string& name, std::optional<CodePage> charset = std::nullopt,
                    std::string_view separator = {});

  // Reads, decompresses and converts as needed, calling poll after every
  // piece and after every wait for a stream's data (about every 10 ms);
  // poll returning true aborts. An error for a read or write error, or a
  // compressed stream from which nothing could be decompressed. A stream
  // damaged after some data is Ready, with the prepared dump's damage
  // telling what happened.
  Result<Outcome> Prepare(const AbortPoll& poll);

  // After Ready: the CP866 dump to view (the named file's own descriptor,
  // or the temporary copy), for the caller to own, with what it is.
  PreparedDump TakePrepared();

  // The named file, or a store's main file (a dump written over must never
  // be this).
  const FileIdentity& origin() const { return store_ ? store_->identity : stream_.identity(); }
  // True after Open when the name stands for a message store: the dump is
  // then Tamrix's own rendering, to be read with the default layout.
  bool RendersStore() const { return store_.has_value(); }
  CodePage codePage() const { return codePage_; }
  Compression compression() const { return compression_; }
  // After Ready: the lines whose separator the conversion kept.
  const KeptSeparators& keptSeparators() const { return kept_; }
  // True when the dump had to be copied into a temporary file.
  bool Copied() const { return copied_; }
  // The bytes in the temporary copy being written (or the last one), for
  // the poll to show how much has arrived; 0 before any copy.
  uint64_t ImageBytes() const { return imageBytes_; }

 private:
  // Where the pieces of a new image go: bytes, or the next bytes waiting
  // in a pipe, which the kernel moves into the image.
  struct ImageSink {
    ByteSink bytes;
    std::function<Result<void>(int pipe, size_t count)> fromPipe;
  };
  // Writes the pieces of a new image of the dump to the sink it is given;
  // Aborted when the poll asked to stop.
  using ImageWriter = std::function<Result<Outcome>(const ImageSink& sink)>;

  Result<Outcome> Spool(const AbortPoll& poll);
  Result<Outcome> SpoolPipe(const AbortPoll& poll);
  Result<Outcome> Decompress(const AbortPoll& poll);
  Result<CodePage> Detect();
  Result<Outcome> Convert(const AbortPoll& poll);
  Result<Outcome> RenderStore(const AbortPoll& poll);
  // Runs write into a new temporary file, which then becomes the current
  // dump, read from its start. Every piece is counted and held to the
  // limit first.
  Result<Outcome> WriteImage(const ImageWriter& write);
  // Reads the current dump from its start in pieces, until piece returns
  // false: the first of size bytes, each after it as large as all before it
  // together, up to largest (no larger than size by default).
  Result<void> ReadPieces(const std::function<bool(std::string_view)>& piece,
                          size_t size = 256 * 1024, size_t largest = 0);
  // The current dump's descriptor, read from its start: a copy in memory is
  // first put in a memory file (the decoders read descriptors).
  Result<int> CurrentDescriptor();
  // The current dump's first bytes, as many as tell a compression.
  std::string Head() const;

  CopyLimit limit_;
  std::optional<FoundStore> store_;  // the store the name stands for; then no stream
  InputStream stream_;
  std::optional<CodePage> charset_;
  std::string separator_;
  KeptSeparators kept_;
  ScratchFile::Contents current_;  // the dump as far as it is prepared
  CodePage codePage_ = CodePage::Cp866;
  Compression compression_ = Compression::None;
  bool copied_ = false;
  uint64_t imageBytes_ = 0;
  std::string damage_;
};

}  // namespace tamrix

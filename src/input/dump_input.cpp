/*
 * Turns whatever was named into one readable dump by passing it through a chain of steps that read
 * current_ and replace it. Open either finds a store or opens a stream, and puts a regular file's
 * descriptor straight into current_. Prepare then spools, decompresses and converts, skipping what
 * the dump does not need, while a store takes a single rendering step instead. These steps write
 * through WriteImage, which asks the limit before a piece is added and swaps current_ only after
 * the writer has succeeded. TakePrepared comes last, since it moves the result out.
 */
#include "input/dump_input.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "input/code_page_detector.h"
#include "input/decompressor.h"
#include "input/image_conversion.h"
#include "input/stores/store_input.h"
#include "platform/system_services.h"

namespace tamrix {
namespace {

constexpr size_t kPiece = 256 * 1024;
constexpr size_t kDetectionStep = 16 * 1024;
// Larger reads cost more: the buffer no longer stays in the processor's cache.
constexpr size_t kLargestDetectionRead = 64 * 1024;
constexpr int kWaitMs = 10;  // how long one wait for a stream's data lasts
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// True when a step's outcome ends the preparation: an error or an abort.
bool Stops(const Result<DumpInput::Outcome>& step) {
  // The error is tested first, because a failed result has no outcome to compare.
  return !step || *step == DumpInput::Outcome::Aborted;
}

}  // namespace

Result<void> DumpInput::Open(const std::string& name, std::optional<CodePage> charset,
                             std::string_view separator) {
  charset_ = charset;
  // separator_ is a string of its own, so the caller's view need not outlive this call.
  separator_ = separator.empty() ? kDefaultSeparator : separator;
  if ((store_ = FindStore(name))) return {};
  if (Result<void> opened = stream_.Open(name); !opened) return opened;
  // A regular file is the current dump at once; a stream has none until Spool has written its
  // image.
  if (stream_.kind() == InputStream::Kind::Regular) current_.descriptor = stream_.TakeDescriptor();
  return {};
}

Result<DumpInput::Outcome> DumpInput::WriteImage(const ImageWriter& write) {
  ScratchFile scratch;
  if (Result<void> created = scratch.Create(); !created) return created.error();
  imageBytes_ = 0;
  ImageSink sink;
  sink.bytes = [&](std::string_view piece) -> Result<void> {
    if (Result<void> allowed = limit_.Allows(scratch, piece.size()); !allowed) return allowed;
    Result<void> appended = scratch.Append(piece);
    imageBytes_ = scratch.Size();
    return appended;
  };
  sink.fromPipe = [&](int pipe, size_t count) -> Result<void> {
    if (Result<void> allowed = limit_.Allows(scratch, count); !allowed) return allowed;
    Result<void> appended = scratch.AppendFromPipe(pipe, count);
    imageBytes_ = scratch.Size();
    return appended;
  };
  const Result<Outcome> written = write(sink);
  // Leaving here drops the unfinished copy and keeps current_ as it was. The swap also has to wait
  // for the writer to return, because Decompress and Convert read the old current_ while the new
  // image grows.
  if (Stops(written)) return written;
  current_ = scratch.Release();
  copied_ = true;
  if (current_.descriptor) lseek(current_.descriptor.get(), 0, SEEK_SET);
  return Outcome::Ready;
}

Result<void> DumpInput::ReadPieces(const std::function<bool(std::string_view)>& piece,
                                   size_t size, size_t largest) {
  // The default largest of 0 becomes size here, which also keeps the bounds of clamp in order.
  // With 16 KiB and 64 KiB, full reads are of 16, 16, 32, 64 and again 64 KiB.
  largest = std::max(size, largest);
  // Each piece after the first is as large as all before it, up to largest.
  const auto next = [&](size_t done) { return std::clamp(done, size, largest); };
  if (current_.memory) {
    const std::string_view bytes = current_.memory->Bytes();
    for (size_t at = 0; at < bytes.size(); at += next(at)) {
      if (!piece(bytes.substr(at, next(at)))) break;
    }
    return {};
  }
  std::vector<char> buffer(largest);
  const int fd = current_.descriptor.get();
  if (lseek(fd, 0, SEEK_SET) < 0) return Error{"", errno};
  for (size_t done = 0;;) {
    const ssize_t n = read(fd, buffer.data(), next(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Error{"", errno};
    // A piece that returns false ends the reading as a success, so a caller that needs the reason
    // must keep it itself, as Convert does.
    if (n == 0 || !piece(std::string_view(buffer.data(), static_cast<size_t>(n)))) return {};
    done += static_cast<size_t>(n);
  }
}

// A pipe's bytes go into the image without a copy through the program.
Result<DumpInput::Outcome> DumpInput::SpoolPipe(const AbortPoll& poll) {
  return WriteImage([&](const ImageSink& sink) -> Result<Outcome> {
    for (;;) {
      size_t ready = 0;
      const Result<InputStream::Status> status = stream_.WaitInPipe(kWaitMs, ready);
      if (!status) return status.error();
      if (*status == InputStream::Status::End) return Outcome::Ready;
      // With nothing ready the loop still goes on to the poll, so a silent pipe can be aborted.
      if (ready > 0) {
        if (Result<void> taken = sink.fromPipe(stream_.Descriptor(), ready); !taken) {
          return taken.error();
        }
      }
      if (poll && poll()) return Outcome::Aborted;
    }
  });
}

Result<DumpInput::Outcome> DumpInput::Spool(const AbortPoll& poll) {
  if (stream_.IsPipe()) return SpoolPipe(poll);
  return WriteImage([&](const ImageSink& sink) -> Result<Outcome> {
    std::vector<char> buffer(kPiece);
    for (;;) {
      size_t got = 0;
      const Result<InputStream::Status> status =
          stream_.Read(buffer.data(), buffer.size(), kWaitMs, got);
      if (!status) return status.error();
      if (*status == InputStream::Status::End) return Outcome::Ready;
      if (got > 0) {
        if (Result<void> taken = sink.bytes(std::string_view(buffer.data(), got)); !taken) {
          return taken.error();
        }
      }
      if (poll && poll()) return Outcome::Aborted;
    }
  });
}

Result<int> DumpInput::CurrentDescriptor() {
  if (current_.memory) {
    UniqueFd file(memfd_create("tamrix-compressed", MFD_CLOEXEC));
    if (!file) return Error{"cannot make a temporary file", errno};
    if (!WriteAll(file.get(), current_.memory->Bytes())) {
      return Error{"cannot write the temporary file", errno};
    }
    // The file takes the place of the memory copy, so the later steps see a descriptor and no
    // memory.
    current_ = {std::move(file), std::nullopt};
  }
  // Writing the memory file left its offset at the end, and the decoders read from the current
  // offset.
  if (lseek(current_.descriptor.get(), 0, SEEK_SET) < 0) return Error{"", errno};
  return current_.descriptor.get();
}

Result<DumpInput::Outcome> DumpInput::Decompress(const AbortPoll& poll) {
  const Result<int> compressed = CurrentDescriptor();
  if (!compressed) return compressed.error();
  return WriteImage([&](const ImageSink& sink) -> Result<Outcome> {
    // The qualified name is needed because the member Decompress hides the free function. The
    // descriptor is only borrowed: current_ owns it and stays in place until this writer returns.
    const Result<Decompression> result =
        tamrix::Decompress(*compressed, compression_, sink.bytes, poll);
    if (!result) return result.error();
    const std::string format(CompressionName(compression_));
    switch (result->end) {
      case Decompression::End::Aborted:
        return Outcome::Aborted;
      case Decompression::End::Damaged:
        // Damage is an error only when no byte came out; after that the text already in the image
        // is kept and damage_ carries the explanation. A whole stream that decompresses to nothing
        // is still Ready.
        if (result->produced == 0) {
          return Error{"nothing could be decompressed from this " + format + " stream (" +
                       result->damage + ")"};
        }
        damage_ = "the " + format + " stream is damaged or cut short (" + result->damage +
                  "); only what was decompressed before is shown";
        break;
      case Decompression::End::Whole:
        break;
    }
    return Outcome::Ready;
  });
}

Result<CodePage> DumpInput::Detect() {
  CodePageDetector detector(separator_);
  // The detector is asked after every small step, so that the detection of
  // a CP866 dump stops after a few of them; the reads grow, so that a dump
  // with no evidence (plain ASCII) takes few of them.
  const Result<void> read = ReadPieces(
      [&](std::string_view piece) {
        for (; !piece.empty(); piece.remove_prefix(std::min(piece.size(), kDetectionStep))) {
          detector.Add(piece.substr(0, kDetectionStep));
          if (detector.Decided()) return false;
        }
        return true;
      },
      kDetectionStep, kLargestDetectionRead);
  if (!read) return read.error();
  // This is reached both when the detector has decided early and when the dump ended first, as
  // false from the callback is no read error.
  return detector.Result();
}

Result<DumpInput::Outcome> DumpInput::Convert(const AbortPoll& poll) {
  DumpToImage converter;
  // Opening the converter before WriteImage means that an unsupported page creates no temporary
  // file.
  if (!converter.Open(codePage_, separator_)) {
    return Error{"no conversion from " + std::string(CodePageName(codePage_))};
  }
  return WriteImage([&](const ImageSink& sink) -> Result<Outcome> {
    std::string out;
    bool first = true;
    bool aborted = false;
    Result<void> taken;
    const Result<void> read = ReadPieces([&](std::string_view piece) {
      // Only a mark at the very start of a UTF-8 dump is dropped; the same three bytes at the head
      // of a later piece are passed to the converter.
      if (first && codePage_ == CodePage::Utf8 && piece.substr(0, 3) == kByteOrderMark) {
        piece.remove_prefix(kByteOrderMark.size());
      }
      first = false;
      out.clear();
      converter.Convert(piece, out);
      taken = sink.bytes(out);
      aborted = taken && poll && poll();
      return taken && !aborted;
    });
    // read tells only of failed reads. A refused piece and an abort both end ReadPieces normally,
    // so taken and aborted must be checked before the image is completed.
    if (!read) return read.error();
    if (!taken) return taken.error();
    if (aborted) return Outcome::Aborted;
    out.clear();
    // The closing call has no input and marks the end; its output must reach the image before the
    // kept separators are taken.
    converter.Convert({}, out, true);
    if (taken = sink.bytes(out); !taken) return taken.error();
    kept_ = converter.TakeKept();
    return Outcome::Ready;
  });
}

Result<DumpInput::Outcome> DumpInput::RenderStore(const AbortPoll& poll) {
  return WriteImage([&](const ImageSink& sink) -> Result<Outcome> {
    const Result<RenderedStore> rendered = tamrix::RenderStore(*store_, sink.bytes, poll);
    if (!rendered) return rendered.error();
    // The damage is stored before the abort is looked at, and replaces any earlier text even when
    // it is empty.
    damage_ = rendered->damage;
    return rendered->aborted ? Outcome::Aborted : Outcome::Ready;
  });
}

std::string DumpInput::Head() const {
  if (current_.memory) return std::string(current_.memory->Bytes().substr(0, kMagicBytes));
  char head[kMagicBytes] = {};
  // pread leaves the file's offset alone. A failed read gives an empty head, which
  // DetectCompression answers with None, so the dump goes on as uncompressed.
  const ssize_t n = pread(current_.descriptor.get(), head, sizeof head, 0);
  return std::string(head, n > 0 ? static_cast<size_t>(n) : 0);
}

Result<DumpInput::Outcome> DumpInput::Prepare(const AbortPoll& poll) {
  if (store_) return RenderStore(poll);
  if (stream_.kind() == InputStream::Kind::Stream) {
    if (Result<Outcome> spooled = Spool(poll); Stops(spooled)) return spooled;
  }
  // The head can be read only now, since a stream's bytes are in current_ only after Spool. One
  // layer is taken off: a compressed stream inside another is not looked for.
  compression_ = DetectCompression(Head());
  if (compression_ != Compression::None) {
    if (Result<Outcome> decompressed = Decompress(poll); Stops(decompressed)) return decompressed;
  }
  // Detection has to follow decompression, because it judges the text itself; a page given to Open
  // skips it.
  const Result<CodePage> page = charset_ ? Result<CodePage>(*charset_) : Detect();
  if (!page) return page.error();
  codePage_ = *page;
  if (codePage_ != CodePage::Cp866) {
    if (Result<Outcome> converted = Convert(poll); Stops(converted)) return converted;
  }
  return Outcome::Ready;
}

PreparedDump DumpInput::TakePrepared() {
  PreparedDump dump;
  dump.descriptor = std::move(current_.descriptor);
  dump.memory = std::move(current_.memory);
  // Moving from an optional leaves it engaged, so it is emptied by hand; otherwise current_ would
  // still seem to hold a copy in memory.
  current_.memory.reset();
  dump.origin = origin();
  dump.codePage = codePage_;
  dump.keptSeparators = std::move(kept_);
  dump.damage = damage_;
  return dump;
}

}  // namespace tamrix

#include "input/dump_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "input/code_page_detector.h"
#include "input/image_conversion.h"

namespace tamrix {
namespace {

constexpr size_t kPiece = 256 * 1024;
constexpr size_t kDetectionPiece = 16 * 1024;
constexpr int kWaitMs = 10;  // how long one wait for a stream's data lasts
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

DumpInput::~DumpInput() {
  if (ownsCurrent_ && current_ >= 0) close(current_);
}

bool DumpInput::Fail(const std::string& what) {
  error_ = what;
  return false;
}

bool DumpInput::Open(const std::string& name, std::optional<CodePage> charset,
                     std::string_view separator) {
  name_ = name;
  charset_ = charset;
  separator_ = separator.empty() ? kDefaultSeparator : separator;
  if (!stream_.Open(name)) return Fail(stream_.error());
  current_ = stream_.Descriptor();
  device_ = stream_.Device();
  inode_ = stream_.Inode();
  return true;
}

void DumpInput::UseScratch(ScratchFile& scratch) {
  if (ownsCurrent_) close(current_);
  current_ = scratch.Release();
  ownsCurrent_ = true;
  copied_ = true;
  lseek(current_, 0, SEEK_SET);
}

bool DumpInput::ReadPieces(const std::function<bool(std::string_view)>& piece, size_t size) {
  std::vector<char> buffer(size);
  if (lseek(current_, 0, SEEK_SET) < 0) return Fail(std::strerror(errno));
  for (;;) {
    const ssize_t n = read(current_, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(std::strerror(errno));
    if (n == 0 || !piece(std::string_view(buffer.data(), static_cast<size_t>(n)))) return true;
  }
}

bool DumpInput::Spool(const AbortPoll& poll, bool& aborted) {
  ScratchFile scratch;
  if (!scratch.Create()) return Fail(scratch.error());
  std::vector<char> buffer(kPiece);
  for (;;) {
    size_t got = 0;
    const InputStream::Status status = stream_.Read(buffer.data(), buffer.size(), kWaitMs, got);
    if (status == InputStream::Status::End) break;
    if (status == InputStream::Status::Failed) return Fail(stream_.error());
    if (got > 0 && !scratch.Append(std::string_view(buffer.data(), got))) {
      return Fail(scratch.error());
    }
    if (poll && poll()) {
      aborted = true;
      return true;
    }
  }
  UseScratch(scratch);
  return true;
}

bool DumpInput::Decompress(const AbortPoll& poll, bool& aborted) {
  ScratchFile scratch;
  if (!scratch.Create()) return Fail(scratch.error());
  if (lseek(current_, 0, SEEK_SET) < 0) return Fail(std::strerror(errno));
  const Decompression result = tamrix::Decompress(
      current_, compression_, [&](std::string_view piece) { return scratch.Append(piece); }, poll);
  if (result.aborted) {
    aborted = true;
    return true;
  }
  if (result.sinkFailed) return Fail(scratch.error());
  const std::string format(CompressionName(compression_));
  if (result.unavailable) {
    return Fail("cannot decompress this " + format + " stream without its library (" + result.error +
                ")");
  }
  if (result.damaged && result.produced == 0) {
    return Fail("nothing could be decompressed from this " + format + " stream (" + result.error +
                ")");
  }
  if (result.damaged) {
    damage_ = "the " + format + " stream is damaged or cut short (" + result.error +
              "); only what was decompressed before is shown";
  }
  UseScratch(scratch);
  return true;
}

CodePage DumpInput::Detect() {
  CodePageDetector detector(separator_);
  // Small pieces: the detection of a CP866 dump stops after a few of them.
  ReadPieces(
      [&](std::string_view piece) {
        detector.Add(piece);
        return !detector.Decided();
      },
      kDetectionPiece);
  return detector.Result();
}

bool DumpInput::Convert(const AbortPoll& poll, bool& aborted) {
  DumpToImage converter;
  if (!converter.Open(codePage_, separator_)) {
    return Fail("no conversion from " + std::string(CodePageName(codePage_)));
  }
  ScratchFile scratch;
  if (!scratch.Create()) return Fail(scratch.error());
  std::string out;
  bool first = true;
  const bool read = ReadPieces([&](std::string_view piece) {
    if (first && codePage_ == CodePage::Utf8 && piece.substr(0, 3) == kByteOrderMark) {
      piece.remove_prefix(kByteOrderMark.size());
    }
    first = false;
    out.clear();
    converter.Convert(piece, out);
    if (!scratch.Append(out)) return false;
    aborted = poll && poll();
    return !aborted;
  });
  if (!read) return false;
  if (aborted) return true;
  if (!scratch.error().empty()) return Fail(scratch.error());
  out.clear();
  converter.Convert({}, out, true);
  if (!scratch.Append(out)) return Fail(scratch.error());
  kept_ = converter.TakeKept();
  UseScratch(scratch);
  return true;
}

DumpInput::Outcome DumpInput::Prepare(const AbortPoll& poll) {
  bool aborted = false;
  if (stream_.kind() == InputStream::Kind::Stream && !Spool(poll, aborted)) return Outcome::Failed;
  if (aborted) return Outcome::Aborted;
  char head[kMagicBytes] = {};
  const ssize_t n = pread(current_, head, sizeof head, 0);
  compression_ = DetectCompression(std::string_view(head, n > 0 ? static_cast<size_t>(n) : 0));
  if (compression_ != Compression::None && !Decompress(poll, aborted)) return Outcome::Failed;
  if (aborted) return Outcome::Aborted;
  codePage_ = charset_ ? *charset_ : Detect();
  if (!error_.empty()) return Outcome::Failed;
  if (codePage_ != CodePage::Cp866 && !Convert(poll, aborted)) return Outcome::Failed;
  if (aborted) return Outcome::Aborted;
  return Outcome::Ready;
}

PreparedDump DumpInput::TakePrepared() {
  PreparedDump dump;
  dump.descriptor.Reset(current_);
  if (!ownsCurrent_) stream_.Release();
  ownsCurrent_ = false;
  current_ = -1;
  dump.origin = {device_, inode_};
  dump.codePage = codePage_;
  dump.keptSeparators = std::move(kept_);
  dump.damage = damage_;
  return dump;
}

}  // namespace tamrix

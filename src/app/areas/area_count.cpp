#include "app/areas/area_count.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "input/code_page_detector.h"
#include "input/compression.h"
#include "input/decompressor.h"
#include "input/image_conversion.h"
#include "input/separator_finder.h"
#include "input/stores/store_detector.h"
#include "input/stores/store_input.h"
#include "platform/unique_fd.h"

namespace tamrix {
namespace {

constexpr size_t kReadPiece = 1024 * 1024;
constexpr size_t kDetectionPiece = 64 * 1024;

// The offset of the first CR or LF of text, or its size. A plain loop: the
// lines passed over are short, and find_first_of asks memchr once a byte.
size_t LineEnd(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
  return at;
}

// Counts the messages of a dump fed piece by piece as the loader finds
// them: the first begins on the line after the lead lines, whatever that
// line holds, and each separator line after a message's header block
// begins another (one within a header block is a header line).
class MessageCounter {
 public:
  MessageCounter(const Settings& settings)
      : finder_(settings.separator),
        blockLines_(settings.headerLines + 2),
        skipLeft_(settings.leadLines + blockLines_) {}

  void Add(std::string_view bytes) {
    seen_ += bytes.size();
    finder_.Split(bytes, false, [this](std::string_view piece, bool separator) { Take(piece, separator); });
  }
  void End() {
    finder_.Split({}, true, [this](std::string_view piece, bool separator) { Take(piece, separator); });
  }
  int64_t Messages() const { return messages_; }
  bool SawSeparator() const { return sawSeparator_; }
  uint64_t Seen() const { return seen_; }

 private:
  void Take(std::string_view piece, bool separator) {
    if (separator) {
      sawSeparator_ = true;
      if (skipLeft_ > 0) return;
      ++messages_;
      skipLeft_ = blockLines_;
      return;
    }
    SkipLines(piece);
  }
  // Counts the line ends of piece off the lines still to skip (a CR LF is
  // one line end, and so is a CR or an LF alone).
  void SkipLines(std::string_view piece) {
    if (afterCr_ && !piece.empty()) {
      afterCr_ = false;
      if (piece.front() == '\n') piece.remove_prefix(1);
    }
    while (skipLeft_ > 0 && !piece.empty()) {
      const size_t end = LineEnd(piece);
      if (end == piece.size()) return;
      --skipLeft_;
      const bool cr = piece[end] == '\r';
      piece.remove_prefix(end + 1);
      if (cr && piece.empty()) afterCr_ = true;
      if (cr && !piece.empty() && piece.front() == '\n') piece.remove_prefix(1);
    }
  }

  SeparatorFinder finder_;
  const int blockLines_;  // the lines a message starts with: its first and its header block
  int skipLeft_;          // line ends to pass before a separator begins a message
  bool afterCr_ = false;  // the last line end seen was a CR at the end of a piece
  bool sawSeparator_ = false;
  int64_t messages_ = 1;
  uint64_t seen_ = 0;
};

// A dump's bytes, to the count through a conversion to CP866 when its page
// is another. The page is detected from the first pieces, held until it
// is known.
class DumpCounter {
 public:
  DumpCounter(const Settings& settings, std::optional<CodePage> charset)
      : separator_(settings.separator),
        counter_(settings),
        detector_(settings.separator) {
    if (charset) Choose(*charset);
  }

  void Add(std::string_view bytes) {
    if (chosen_) return Count(bytes);
    held_.append(bytes);
    // In small pieces: the detection of a CP866 dump ends after a few.
    for (size_t at = 0; at < bytes.size() && !detector_.Decided(); at += kDetectionPiece) {
      detector_.Add(bytes.substr(at, kDetectionPiece));
    }
    if (detector_.Decided()) Flush();
  }
  void End() {
    if (!chosen_) Flush();
    if (page_ != CodePage::Cp866) {
      converted_.clear();
      converter_.Convert({}, converted_, true);
      counter_.Add(converted_);
    }
    counter_.End();
  }
  // Whether enough has been seen to tell that this is no dump.
  bool NoDump() const { return !counter_.SawSeparator() && counter_.Seen() >= kDumpProbeBytes; }
  AreaFigures Figures() const {
    return {counter_.Messages(), std::string(CodePageName(page_)), counter_.SawSeparator()};
  }

 private:
  void Choose(CodePage page) {
    chosen_ = true;
    page_ = page;
    if (page_ != CodePage::Cp866 && !converter_.Open(page_, separator_)) page_ = CodePage::Cp866;
  }
  void Flush() {
    Choose(detector_.Result());
    std::string held = std::move(held_);
    if (page_ == CodePage::Utf8 && std::string_view(held).starts_with("\xEF\xBB\xBF")) {
      held.erase(0, 3);
    }
    Count(held);
  }
  void Count(std::string_view bytes) {
    if (page_ == CodePage::Cp866) return counter_.Add(bytes);
    converted_.clear();
    converter_.Convert(bytes, converted_);
    counter_.Add(converted_);
  }

  std::string separator_;
  MessageCounter counter_;
  CodePageDetector detector_;
  DumpToImage converter_;
  std::string held_;
  std::string converted_;
  CodePage page_ = CodePage::Cp866;
  bool chosen_ = false;
};

// What stopped a feed early: the poll, or the sight of no dump.
enum class Halt { None, Stopped, NoDump };

Result<std::optional<AreaFigures>> CountStore(const FoundStore& store, const Settings& settings,
                                              const AbortPoll& stopped) {
  const Settings layout = WithDefaultLayout(settings);
  MessageCounter counter(layout);
  const Result<RenderedStore> rendered = RenderStore(
      store,
      [&](std::string_view piece) -> Result<void> {
        counter.Add(piece);
        return {};
      },
      stopped);
  if (!rendered) return rendered.error();
  if (rendered->aborted) return std::optional<AreaFigures>();
  counter.End();
  return std::optional<AreaFigures>(
      AreaFigures{counter.Messages(), std::string(StoreKindName(store.kind)), true});
}

// Feeds the file's bytes from its start, decompressed when they are
// compressed.
Result<Halt> FeedFile(int fd, DumpCounter& counter, bool probe, const AbortPoll& stopped) {
  char head[kMagicBytes] = {};
  const ssize_t n = pread(fd, head, sizeof head, 0);
  if (n < 0) return Error{"cannot read", errno};
  const Compression compression = DetectCompression(std::string_view(head, static_cast<size_t>(n)));
  Halt halt = Halt::None;
  const auto take = [&](std::string_view piece) -> Result<void> {
    counter.Add(piece);
    if (probe && counter.NoDump()) {
      halt = Halt::NoDump;
    } else if (stopped && stopped()) {
      halt = Halt::Stopped;
    }
    return halt == Halt::None ? Result<void>() : Error{"halted"};
  };
  if (compression != Compression::None) {
    const Result<Decompression> result = Decompress(fd, compression, take, [] { return false; });
    if (halt != Halt::None) return halt;
    if (!result) return result.error();
    if (result->produced == 0 && result->end == Decompression::End::Damaged) {
      return Error{"nothing could be decompressed (" + result->damage + ")"};
    }
    return Halt::None;
  }
  std::string piece(kReadPiece, '\0');
  for (off_t at = 0;;) {
    const ssize_t got = pread(fd, piece.data(), piece.size(), at);
    if (got < 0) return Error{"cannot read", errno};
    if (got == 0) return Halt::None;
    at += got;
    (void)take(std::string_view(piece.data(), static_cast<size_t>(got)));
    if (halt != Halt::None) return halt;
  }
}

}  // namespace

Result<std::optional<AreaFigures>> CountArea(const std::string& path, const Settings& settings,
                                             std::optional<CodePage> charset, bool probe,
                                             const AbortPoll& stopped) {
  if (const std::optional<FoundStore> store = FindStore(path)) {
    return CountStore(*store, settings, stopped);
  }
  const UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) return Error{"", errno};
  DumpCounter counter(settings, charset);
  const Result<Halt> fed = FeedFile(fd.get(), counter, probe, stopped);
  if (!fed) return fed.error();
  if (*fed == Halt::Stopped) return std::optional<AreaFigures>();
  if (*fed == Halt::None) counter.End();
  return std::optional<AreaFigures>(counter.Figures());
}

}  // namespace tamrix

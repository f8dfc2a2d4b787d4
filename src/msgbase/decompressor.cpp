/*
 * Recognizes a compressed stream by its first bytes and unpacks it through libarchive, piece by
 * piece, into a sink. Decompress enables the one filter asked for and the raw format, opens the
 * stream on ReadSource, checks that the filter really took hold, then loops over the data. It
 * reads from the descriptor's current position and leaves it open. Whatever ends the loop early is
 * set in the result, and pieces already given to the sink stay there.
 */
#include "msgbase/decompressor.h"

#include <archive.h>
#include <archive_entry.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

namespace tamrix {
namespace {

struct Magic {
  std::string_view bytes;
  Compression format;
};

// The lengths are given because the xz mark ends in a NUL, which a plain literal would lose. That
// literal is also split after \xFD, as the digit 7 would otherwise be taken into the hex escape.
constexpr std::array<Magic, 6> kMagics{{
    {std::string_view("\x1F\x8B", 2), Compression::Gzip},
    {std::string_view("BZh", 3), Compression::Bzip2},
    {std::string_view("\xFD"
                      "7zXZ\0",
                      6),
     Compression::Xz},
    {std::string_view("\x28\xB5\x2F\xFD", 4), Compression::Zstd},
    {std::string_view("\x04\x22\x4D\x18", 4), Compression::Lz4},
    {std::string_view("\x02\x21\x4C\x18", 4), Compression::Lz4},  // the legacy frame
}};

constexpr size_t kPiece = 256 * 1024;

// The compressed bytes, read from the descriptor for libarchive.
struct Source {
  int fd;
  std::vector<char> buffer = std::vector<char>(kPiece);
};

// Follows libarchive's read callback: a count of bytes, 0 at the end, a negative value on failure.
// The buffer belongs to Source, since libarchive goes on using it after the return.
la_ssize_t ReadSource(struct archive* a, void* client, const void** data) {
  auto* source = static_cast<Source*>(client);
  ssize_t n = 0;
  do {
    n = read(source->fd, source->buffer.data(), source->buffer.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) archive_set_error(a, errno, "read error");
  *data = source->buffer.data();
  return n;
}

int EnableFilter(struct archive* a, Compression format) {
  switch (format) {
    case Compression::Gzip:
      return archive_read_support_filter_gzip(a);
    case Compression::Bzip2:
      return archive_read_support_filter_bzip2(a);
    case Compression::Xz:
      return archive_read_support_filter_xz(a);
    case Compression::Zstd:
      return archive_read_support_filter_zstd(a);
    case Compression::Lz4:
      return archive_read_support_filter_lz4(a);
    case Compression::None:
      break;
  }
  // Reached for None, which Decompress then refuses like a filter that is not built in.
  return ARCHIVE_FATAL;
}

struct ArchiveCloser {
  void operator()(struct archive* a) const { archive_read_free(a); }
};

std::string ErrorOf(struct archive* a) {
  const char* text = archive_error_string(a);
  return text != nullptr ? text : "damaged data";
}

}  // namespace

Compression DetectCompression(std::string_view head) {
  for (const Magic& magic : kMagics) {
    // substr stops at the end of head, so a head shorter than the mark, even an empty one, does
    // not match.
    if (head.substr(0, magic.bytes.size()) == magic.bytes) return magic.format;
  }
  return Compression::None;
}

std::string_view CompressionName(Compression format) {
  switch (format) {
    case Compression::Gzip:
      return "gzip";
    case Compression::Bzip2:
      return "bzip2";
    case Compression::Xz:
      return "xz";
    case Compression::Zstd:
      return "zstd";
    case Compression::Lz4:
      return "lz4";
    case Compression::None:
      break;
  }
  return "";
}

Decompression Decompress(int fd, Compression format,
                         const std::function<bool(std::string_view)>& sink, const AbortPoll& poll) {
  Decompression result;
  const std::unique_ptr<struct archive, ArchiveCloser> a(archive_read_new());
  Source source{fd};
  // A filter that would need an outside program (ARCHIVE_WARN) is refused:
  // nothing is ever run on the user's data.
  if (!a || EnableFilter(a.get(), format) != ARCHIVE_OK ||
      archive_read_support_format_raw(a.get()) != ARCHIVE_OK) {
    result.damaged = true;
    result.error = "no built-in support for " + std::string(CompressionName(format));
    return result;
  }
  // The raw format shows the whole stream as a single entry, whose header must be read before its
  // data. Reading it already runs the filter, so damage near the start can show here.
  struct archive_entry* entry = nullptr;
  if (archive_read_open(a.get(), &source, nullptr, ReadSource, nullptr) != ARCHIVE_OK ||
      archive_read_next_header(a.get(), &entry) != ARCHIVE_OK) {
    result.damaged = true;
    result.error = ErrorOf(a.get());
    return result;
  }
  // Without a filter the raw reader would hand out the bytes as they are:
  // the stream only looked like the format at its first bytes.
  if (archive_filter_code(a.get(), 0) == ARCHIVE_FILTER_NONE) {
    result.damaged = true;
    result.error = "no " + std::string(CompressionName(format)) + " header";
    return result;
  }
  std::vector<char> piece(kPiece);
  for (;;) {
    const la_ssize_t n = archive_read_data(a.get(), piece.data(), piece.size());
    if (n == 0) break;
    if (n < 0) {
      result.damaged = true;
      result.error = ErrorOf(a.get());
      break;
    }
    // Counted before the sink is called, so produced includes a piece the sink then refuses.
    result.produced += static_cast<uint64_t>(n);
    if (!sink(std::string_view(piece.data(), static_cast<size_t>(n)))) {
      result.sinkFailed = true;
      break;
    }
    if (poll && poll()) {
      result.aborted = true;
      break;
    }
  }
  return result;
}

}  // namespace tamrix

#include "input/decompressor.h"

#include <archive.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <vector>

#include "input/codec_decoder.h"
#include "platform/shared_library.h"

namespace tamrix {
namespace {

struct Magic {
  std::string_view bytes;
  Compression format;
};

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

// libarchive's functions, taken from its run-time library when the first
// compressed dump is read: a plain dump never pays for loading it and the
// dozen libraries it needs. The types come from its header.
struct Archive {
  decltype(&archive_read_new) readNew = nullptr;
  decltype(&archive_read_free) readFree = nullptr;
  decltype(&archive_read_support_filter_lz4) supportLz4 = nullptr;
  decltype(&archive_read_support_format_raw) supportRaw = nullptr;
  decltype(&archive_read_open) readOpen = nullptr;
  decltype(&archive_read_next_header) nextHeader = nullptr;
  decltype(&archive_read_data_block) readDataBlock = nullptr;
  decltype(&archive_filter_code) filterCode = nullptr;
  decltype(&archive_error_string) errorString = nullptr;
  decltype(&archive_set_error) setError = nullptr;
  std::string failure;  // why the library is not usable; empty once loaded
  void Resolve(SharedLibrary& library) {
    library.Resolve("archive_read_new", readNew);
    library.Resolve("archive_read_free", readFree);
    library.Resolve("archive_read_support_filter_lz4", supportLz4);
    library.Resolve("archive_read_support_format_raw", supportRaw);
    library.Resolve("archive_read_open", readOpen);
    library.Resolve("archive_read_next_header", nextHeader);
    library.Resolve("archive_read_data_block", readDataBlock);
    library.Resolve("archive_filter_code", filterCode);
    library.Resolve("archive_error_string", errorString);
    library.Resolve("archive_set_error", setError);
  }
};

// The compressed bytes, read from the descriptor for libarchive.
struct Source {
  const Archive& api;
  int fd;
  std::vector<char> buffer = std::vector<char>(kPiece);
};

la_ssize_t ReadSource(struct archive* a, void* client, const void** data) {
  auto* source = static_cast<Source*>(client);
  ssize_t n = 0;
  do {
    n = read(source->fd, source->buffer.data(), source->buffer.size());
  } while (n < 0 && errno == EINTR);
  if (n < 0) source->api.setError(a, errno, "read error");
  *data = source->buffer.data();
  return n;
}

std::string ErrorOf(const Archive& api, struct archive* a) {
  const char* text = api.errorString(a);
  return text != nullptr ? text : "damaged data";
}

}  // namespace

Compression DetectCompression(std::string_view head) {
  for (const Magic& magic : kMagics) {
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

namespace {

// lz4, through libarchive's filter: each block it decodes is handed out as
// it comes.
Decompression DecompressWithArchive(int fd, const std::function<bool(std::string_view)>& sink,
                                    const AbortPoll& poll) {
  Decompression result;
  const Archive& api = LoadedOnce<Archive>(TAMRIX_ARCHIVE_LIBRARY);
  if (!api.failure.empty()) {
    result.unavailable = true;
    result.error = api.failure;
    return result;
  }
  const auto release = [&api](struct archive* a) { api.readFree(a); };
  const std::unique_ptr<struct archive, decltype(release)> a(api.readNew(), release);
  Source source{api, fd};
  // A filter that would need an outside program (ARCHIVE_WARN) is refused:
  // nothing is ever run on the user's data.
  if (!a || api.supportLz4(a.get()) != ARCHIVE_OK || api.supportRaw(a.get()) != ARCHIVE_OK) {
    result.damaged = true;
    result.error = "no built-in support for lz4";
    return result;
  }
  struct archive_entry* entry = nullptr;
  if (api.readOpen(a.get(), &source, nullptr, ReadSource, nullptr) != ARCHIVE_OK ||
      api.nextHeader(a.get(), &entry) != ARCHIVE_OK) {
    result.damaged = true;
    result.error = ErrorOf(api, a.get());
    return result;
  }
  // Without a filter the raw reader would hand out the bytes as they are:
  // the stream only looked like the format at its first bytes.
  if (api.filterCode(a.get(), 0) == ARCHIVE_FILTER_NONE) {
    result.damaged = true;
    result.error = "no lz4 header";
    return result;
  }
  for (;;) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    const int status = api.readDataBlock(a.get(), &block, &size, &offset);
    if (status == ARCHIVE_EOF) break;
    if (status < ARCHIVE_OK) {
      result.damaged = true;
      result.error = ErrorOf(api, a.get());
      break;
    }
    result.produced += size;
    if (!sink(std::string_view(static_cast<const char*>(block), size))) {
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

}  // namespace

Decompression Decompress(int fd, Compression format,
                         const std::function<bool(std::string_view)>& sink, const AbortPoll& poll) {
  if (HasCodecDecoder(format)) return DecodeWithCodec(fd, format, sink, poll);
  return DecompressWithArchive(fd, sink, poll);
}

}  // namespace tamrix

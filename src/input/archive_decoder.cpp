#include "input/archive_decoder.h"

#include <archive.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/shared_library.h"

namespace tamrix {
namespace {

constexpr size_t kPiece = 256 * 1024;

// libarchive's functions, taken from its run-time library when the first
// lz4 dump is read: a plain dump never pays for loading it and the dozen
// libraries it needs. The types come from its header.
struct Archive {
  decltype(&archive_read_new) readNew = nullptr;
  decltype(&archive_read_free) readFree = nullptr;
  decltype(&archive_read_support_filter_lz4) supportLz4 = nullptr;
  decltype(&archive_read_support_format_raw) supportRaw = nullptr;
  decltype(&archive_read_support_format_empty) supportEmpty = nullptr;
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
    library.Resolve("archive_read_support_format_empty", supportEmpty);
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

Decompression Damaged(Decompression result, std::string damage) {
  result.end = Decompression::End::Damaged;
  result.damage = std::move(damage);
  return result;
}

}  // namespace

Result<Decompression> DecodeWithArchive(int fd, const ByteSink& sink, const AbortPoll& poll) {
  Decompression result;
  const Archive& api = LoadedOnce<Archive>(TAMRIX_ARCHIVE_LIBRARY);
  if (!api.failure.empty()) return LibraryUnavailable(Compression::Lz4, api.failure);
  const auto release = [&api](struct archive* a) { api.readFree(a); };
  const std::unique_ptr<struct archive, decltype(release)> a(api.readNew(), release);
  Source source{api, fd};
  // A filter that would need an outside program (ARCHIVE_WARN) is refused:
  // nothing is ever run on the user's data.
  // The raw reader takes one byte at least; the empty one, a stream that
  // decompresses to nothing.
  if (!a || api.supportLz4(a.get()) != ARCHIVE_OK || api.supportRaw(a.get()) != ARCHIVE_OK ||
      api.supportEmpty(a.get()) != ARCHIVE_OK) {
    return Damaged(result, "no built-in support for lz4");
  }
  struct archive_entry* entry = nullptr;
  if (api.readOpen(a.get(), &source, nullptr, ReadSource, nullptr) != ARCHIVE_OK) {
    return Damaged(result, ErrorOf(api, a.get()));
  }
  const int header = api.nextHeader(a.get(), &entry);
  if (header != ARCHIVE_OK && header != ARCHIVE_EOF) return Damaged(result, ErrorOf(api, a.get()));
  // Without a filter the raw reader would hand out the bytes as they are:
  // the stream only looked like the format at its first bytes.
  if (api.filterCode(a.get(), 0) == ARCHIVE_FILTER_NONE) return Damaged(result, "no lz4 header");
  if (header == ARCHIVE_EOF) return result;
  for (;;) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    const int status = api.readDataBlock(a.get(), &block, &size, &offset);
    if (status == ARCHIVE_EOF) return result;
    if (status < ARCHIVE_OK) return Damaged(result, ErrorOf(api, a.get()));
    result.produced += size;
    if (Result<void> taken = sink(std::string_view(static_cast<const char*>(block), size));
        !taken) {
      return taken.error();
    }
    if (poll && poll()) {
      result.end = Decompression::End::Aborted;
      return result;
    }
  }
}

}  // namespace tamrix

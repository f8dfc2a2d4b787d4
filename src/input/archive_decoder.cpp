#include "input/archive_decoder.h"

#include <archive.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "input/archive_library.h"

namespace tamrix {
namespace {

constexpr size_t kPiece = 256 * 1024;

// The compressed bytes, read from the descriptor for libarchive.
struct Source {
  const ArchiveLibrary& api;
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

Decompression Damaged(Decompression result, std::string damage) {
  result.end = Decompression::End::Damaged;
  result.damage = std::move(damage);
  return result;
}

}  // namespace

Result<Decompression> DecodeWithArchive(int fd, const ByteSink& sink, const AbortPoll& poll) {
  Decompression result;
  const ArchiveLibrary& api = Libarchive();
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
    return Damaged(result, api.ErrorOf(a.get()));
  }
  const int header = api.nextHeader(a.get(), &entry);
  if (header != ARCHIVE_OK && header != ARCHIVE_EOF) return Damaged(result, api.ErrorOf(a.get()));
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
    if (status < ARCHIVE_OK) return Damaged(result, api.ErrorOf(a.get()));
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

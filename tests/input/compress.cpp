/*
 * Builds one compressed stream in memory: AddFilter picks the codec, the raw format puts no
 * archive container around the bytes, and Require checks the libarchive calls that can fail along
 * the way. Empty text for lz4 bypasses the library.
 */
#include "input/compress.h"

#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace tamrix::fixtures {
namespace {

int AddFilter(struct archive* a, Compression format) {
  switch (format) {
    case Compression::Gzip:
      return archive_write_add_filter_gzip(a);
    case Compression::Bzip2:
      return archive_write_add_filter_bzip2(a);
    case Compression::Xz:
      return archive_write_add_filter_xz(a);
    case Compression::Zstd:
      return archive_write_add_filter_zstd(a);
    case Compression::Lz4:
      return archive_write_add_filter_lz4(a);
    case Compression::None:
      break;
  }
  return archive_write_add_filter_none(a);
}

// A plain function, unlike assert, so the calls passed as ok run in every build.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "cannot compress a fixture: %s\n", what);
  std::abort();
}

// libarchive's lz4 writer crashes on an empty text: the frame the lz4 tool
// writes for one (without its checksum) stands in.
constexpr std::string_view kEmptyLz4("\x04\x22\x4D\x18\x60\x40\x82\0\0\0\0", 11);

}  // namespace

std::string Compress(std::string_view bytes, Compression format) {
  if (bytes.empty() && format == Compression::Lz4) return std::string(kEmptyLz4);
  // The buffer cannot grow, so it leaves room for input that does not shrink: 1000 bytes get
  // 67536.
  std::vector<char> out(bytes.size() * 2 + 65536);
  size_t used = 0;
  struct archive* a = archive_write_new();
  Require(AddFilter(a, format) == ARCHIVE_OK, "filter");
  Require(archive_write_set_format_raw(a) == ARCHIVE_OK, "raw format");
  Require(archive_write_open_memory(a, out.data(), out.size(), &used) == ARCHIVE_OK, "open");
  struct archive_entry* entry = archive_entry_new();
  // The raw writer accepts only a regular file as its entry.
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_pathname(entry, "dump");
  archive_entry_set_size(entry, static_cast<la_int64_t>(bytes.size()));
  Require(archive_write_header(a, entry) == ARCHIVE_OK, "header");
  // A short write and a negative error code both fail this comparison.
  Require(archive_write_data(a, bytes.data(), bytes.size()) == static_cast<la_ssize_t>(bytes.size()),
          "data");
  archive_entry_free(entry);
  // Closing flushes the codec's last bytes, so used is final only after it.
  Require(archive_write_close(a) == ARCHIVE_OK, "close");
  archive_write_free(a);
  return std::string(out.data(), used);
}

}  // namespace tamrix::fixtures

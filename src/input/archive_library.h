// libarchive's functions that read archives and lz4 streams, taken from
// its run-time library when the first archive or lz4 dump is read: a plain dump never pays for
// loading it and the dozen libraries it needs. The types come from its
// header.
#pragma once

#include <archive.h>
#include <archive_entry.h>

#include <string>

#include "platform/shared_library.h"

namespace tamrix {

struct ArchiveLibrary {
  decltype(&archive_read_new) readNew = nullptr;
  decltype(&archive_read_free) readFree = nullptr;
  decltype(&archive_read_support_format_zip) supportZip = nullptr;
  decltype(&archive_read_support_format_7zip) support7zip = nullptr;
  decltype(&archive_read_support_format_rar) supportRar = nullptr;
  decltype(&archive_read_support_format_rar5) supportRar5 = nullptr;
  decltype(&archive_read_support_format_lha) supportLha = nullptr;
  decltype(&archive_read_support_format_cab) supportCab = nullptr;
  decltype(&archive_read_support_format_tar) supportTar = nullptr;
  decltype(&archive_read_open_fd) readOpenFd = nullptr;
  decltype(&archive_read_next_header) nextHeader = nullptr;
  decltype(&archive_read_data) readData = nullptr;
  decltype(&archive_entry_pathname) entryPathname = nullptr;
  decltype(&archive_entry_filetype) entryFiletype = nullptr;
  decltype(&archive_error_string) errorString = nullptr;
  // The lz4 stream's reader.
  decltype(&archive_read_support_filter_lz4) supportLz4 = nullptr;
  decltype(&archive_read_support_format_raw) supportRaw = nullptr;
  decltype(&archive_read_support_format_empty) supportEmpty = nullptr;
  decltype(&archive_read_open) readOpen = nullptr;
  decltype(&archive_read_data_block) readDataBlock = nullptr;
  decltype(&archive_filter_code) filterCode = nullptr;
  decltype(&archive_set_error) setError = nullptr;
  std::string failure;  // why the library is not usable; empty once loaded

  void Resolve(SharedLibrary& library);
  // The library's words for what went wrong on a.
  std::string ErrorOf(struct archive* a) const;
};

// The functions, loaded at the first call and kept for the whole run.
const ArchiveLibrary& Libarchive();

}  // namespace tamrix

/*
 * Fills a table of function pointers from libarchive's run-time library, so that callers reach it
 * through the table. Libarchive hands out the one table, and ErrorOf turns the library's last
 * error on a handle into text.
 */
#include "input/archive_library.h"

namespace tamrix {

// The compiler cannot check a name against its member: the format functions share one type, so two
// swapped names would still build and enable the wrong format.
void ArchiveLibrary::Resolve(SharedLibrary& library) {
  library.Resolve("archive_read_new", readNew);
  library.Resolve("archive_read_free", readFree);
  library.Resolve("archive_read_support_format_zip", supportZip);
  library.Resolve("archive_read_support_format_7zip", support7zip);
  library.Resolve("archive_read_support_format_rar", supportRar);
  library.Resolve("archive_read_support_format_rar5", supportRar5);
  library.Resolve("archive_read_support_format_lha", supportLha);
  library.Resolve("archive_read_support_format_cab", supportCab);
  library.Resolve("archive_read_support_format_tar", supportTar);
  library.Resolve("archive_read_open_fd", readOpenFd);
  library.Resolve("archive_read_next_header", nextHeader);
  library.Resolve("archive_read_data", readData);
  library.Resolve("archive_entry_pathname", entryPathname);
  library.Resolve("archive_entry_filetype", entryFiletype);
  library.Resolve("archive_error_string", errorString);
  library.Resolve("archive_read_support_filter_lz4", supportLz4);
  library.Resolve("archive_read_support_format_raw", supportRaw);
  library.Resolve("archive_read_support_format_empty", supportEmpty);
  library.Resolve("archive_read_open", readOpen);
  library.Resolve("archive_read_data_block", readDataBlock);
  library.Resolve("archive_filter_code", filterCode);
  library.Resolve("archive_set_error", setError);
}

std::string ArchiveLibrary::ErrorOf(struct archive* a) const {
  // The library may have no message to give, and a std::string must not be made from null.
  const char* text = errorString(a);
  return text != nullptr ? text : "damaged data";
}

// Look at failure before calling through the table, as DecodeWithArchive does: the pointers start
// out null.
const ArchiveLibrary& Libarchive() { return LoadedOnce<ArchiveLibrary>(TAMRIX_ARCHIVE_LIBRARY); }

}  // namespace tamrix

// The file that messages are saved to. Writes are buffered; every write,
// the flush and the close are checked, and once one has failed the file
// takes no more output and Close reports the failure.
#pragma once

#include <sys/types.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/file_identity.h"

namespace tamrix {

enum class OpenMode { Append, Overwrite };

class OutputFile {
 public:
  OutputFile() = default;
  // Closes a file still open; the outcome is lost.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens name for writing. Append: an existing file (read and written) is
  // continued behind the end it has once opened; when one of its last 128 bytes is a 0x1A it
  // is first cut at the first such byte. Overwrite: the file is created
  // (mode 0666 less the umask) or emptied. Only regular files and character
  // devices other than terminals are taken. A name that denotes one of the protected files (by
  // device and inode: the message file and the file it was made from,
  // under any path or link) is refused before anything is opened for
  // writing, and so is every other failure. Ignores
  // SIGXFSZ, so that a file-size limit fails a write instead of ending the
  // program. Returns whether the file is open. A file this opening created
  // is removed again when the output fails before anything reached it, so
  // that a failed save leaves no new empty file behind (what a save wrote
  // before it failed stays).
  bool Open(const std::string& name, OpenMode mode, std::span<const FileIdentity> protectedFiles);

  // Queues bytes for writing (bytes of a queue's size or more are written
  // at once, after what is queued, without a copy); false once any write
  // has failed.
  bool Write(std::string_view bytes);

  // Writes what is queued and closes the file. Returns whether the opening
  // and every write since, the last one and the close included, succeeded.
  bool Close();

  bool Failed() const { return failed_; }
  // Fails the output for a reason of the caller's (what was to be written
  // could not be read): nothing more is written, and Close reports it.
  void Fail() { failed_ = true; }

 private:
  // Opens and checks the file; the descriptor or -1. Sets created_.
  int OpenChecked(const std::string& name, OpenMode mode,
                  std::span<const FileIdentity> protectedFiles);
  // Removes the file open as fd when this output created it, it is empty
  // and the name still leads to it.
  void RemoveCreatedIfEmpty(int fd);
  // Writes the queue out; false (and failed_ set) on any error.
  bool Flush();

  int fd_ = -1;
  bool failed_ = false;
  std::string name_;
  bool created_ = false;   // the file did not exist before the opening
  FileIdentity identity_;  // of the file opened
  std::string pending_;    // bytes not yet handed to write()
};

}  // namespace tamrix

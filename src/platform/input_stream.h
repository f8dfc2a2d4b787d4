// The file named on the command line, opened without waiting: a regular
// file, read in place, or a stream (standard input as "-", a pipe, a FIFO,
// a process substitution, a socket or a character device) that is read to
// its end while the caller keeps an eye on the keyboard. A FIFO without a
// writer opens at once and simply has no data yet.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <utility>

#include "platform/file_identity.h"
#include "platform/result.h"
#include "platform/unique_fd.h"

namespace tamrix {

class InputStream {
 public:
  enum class Kind { Regular, Stream };
  // Data: bytes were read; Waiting: none came in time; End: the writer
  // closed (or the file ended).
  enum class Status { Data, Waiting, End };

  // Opens name read-only ("-" is standard input). An error for a missing
  // file, a directory, no access, or standard input when it is the
  // terminal itself (the keys come from there).
  Result<void> Open(const std::string& name);

  Kind kind() const { return kind_; }
  int Descriptor() const { return fd_.get(); }
  const FileIdentity& identity() const { return identity_; }

  // Reads up to size bytes into buffer, waiting at most timeoutMs for them
  // to arrive; got tells how many came. An error for a failed read.
  Result<Status> Read(char* buffer, size_t size, int timeoutMs, size_t& got);

  // True for a pipe or a FIFO, whose bytes the kernel can move into a file
  // without passing them through the program (ScratchFile::AppendFromPipe).
  bool IsPipe() const { return pipe_; }
  // For a pipe: waits at most timeoutMs for bytes to arrive; ready tells
  // how many wait in it (at most its size, which this makes as large as
  // the system lets a user make it, so that the writer waits less often).
  // End when the writer has closed and every byte was taken.
  Result<Status> WaitInPipe(int timeoutMs, size_t& ready);

  // Hands the descriptor over to the caller.
  UniqueFd TakeDescriptor() { return std::move(fd_); }

 private:
  Result<void> OpenChecked(const std::string& name);
  // Waits at most timeoutMs for the stream to be readable: revents, 0 when
  // it did not come to be.
  Result<short> WaitReadable(int timeoutMs);

  UniqueFd fd_;
  Kind kind_ = Kind::Regular;
  bool pipe_ = false;
  FileIdentity identity_;
};

}  // namespace tamrix

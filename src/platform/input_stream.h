// The file named on the command line, opened without waiting: a regular
// file, read in place, or a stream (standard input as "-", a pipe, a FIFO,
// a process substitution, a socket or a character device) that is read to
// its end while the caller keeps an eye on the keyboard. A FIFO without a
// writer opens at once and simply has no data yet.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace tamrix {

class InputStream {
 public:
  enum class Kind { Regular, Stream };
  enum class Status { Data, Waiting, End, Failed };

  InputStream() = default;
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens name read-only ("-" is standard input). False, with error() set,
  // for a missing file, a directory, no access, or standard input when it
  // is the terminal itself (the keys come from there).
  bool Open(const std::string& name);

  Kind kind() const { return kind_; }
  int Descriptor() const { return fd_; }
  dev_t Device() const { return device_; }
  ino_t Inode() const { return inode_; }
  const std::string& error() const { return error_; }

  // Reads up to size bytes into buffer, waiting at most timeoutMs for them
  // to arrive. Data: got bytes were read; Waiting: none came in time; End:
  // the writer closed (or the file ended); Failed: a read error (error()).
  Status Read(char* buffer, size_t size, int timeoutMs, size_t& got);

  // Hands the descriptor over to the caller, who closes it.
  int Release();

 private:
  bool Fail(const std::string& what);

  int fd_ = -1;
  Kind kind_ = Kind::Regular;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  std::string error_;
};

}  // namespace tamrix

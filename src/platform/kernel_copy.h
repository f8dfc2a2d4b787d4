// Copying bytes from one file to another inside the kernel, without
// passing them through the program: copy_file_range, else sendfile.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamrix {

// How far a copy came: the bytes copied, and the errno of a write that
// failed (0 when none did).
struct KernelCopy {
  size_t bytes = 0;
  int error = 0;
};

// Copies size bytes of from, starting at offset, to to at its file
// position, which moves on. Stops early with no error when the kernel can
// copy no more between these two files (another file system, a device) or
// from has fewer bytes left: the caller writes the rest itself. An error
// ends the copy as a failed write would (a full disk, the file-size limit).
KernelCopy CopyInKernel(int from, int64_t offset, int to, size_t size);

}  // namespace tamrix

// Another MessageFile's bytes as a source: a second reader over the same
// file with a buffer and a read position of its own, as each thread of a
// parallel pass needs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "msgbase/byte_source.h"
#include "msgbase/message_file.h"

namespace tamrix {

class SharedSource : public ByteSource {
 public:
  // file must outlive the source.
  explicit SharedSource(MessageFile& file) : file_(file) {}
  ReadResult ReadAt(int64_t offset, char* buffer, size_t size) override {
    return file_.ReadAt(offset, buffer, size);
  }

 private:
  MessageFile& file_;
};

}  // namespace tamrix

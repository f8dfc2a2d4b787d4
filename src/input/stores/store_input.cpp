/*
 * Opens the files of a found store, hands them to the reader for its kind and reports how it went.
 * Failures go two ways: one that leaves nothing to read is returned as an error, while one that
 * spoils only part of the store is noted in StoreDamage and ends up in the result. The lead line
 * goes out before the reader starts, and Finish comes after it unless the rendering was aborted.
 */
#include "input/stores/store_input.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "input/stores/bundle_reader.h"
#include "input/stores/jam_reader.h"
#include "input/stores/msg_folder_reader.h"
#include "input/stores/packet_reader.h"
#include "input/stores/squish_reader.h"
#include "input/stores/store_damage.h"
#include "input/stores/store_file.h"
#include "input/stores/store_rendering.h"
#include "platform/locale_name.h"
#include "platform/unique_fd.h"

namespace tamrix {
namespace {

struct OpenFile {
  UniqueFd fd;
  uint64_t size = 0;
};

// path opened for reading, without waiting (a FIFO put in a base's place
// is refused as not regular).
Result<OpenFile> Open(const std::string& path) {
  OpenFile file;
  file.fd.Reset(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat status {};
  if (!file.fd || fstat(file.fd.get(), &status) != 0) return Error{"cannot open " + path, errno};
  if (!S_ISREG(status.st_mode)) return Error{path + " is not a regular file"};
  file.size = static_cast<uint64_t>(status.st_size);
  return file;
}

// Called once the reader is done, since a failed read shows there only as fewer bytes. If the
// reader has already noted the cut this caused, its words stay first and the read error just adds
// to the count.
void NoteReadError(const StoreFile& file, StoreDamage& damage) {
  if (file.error()) damage.Note(file.error()->Message());
}

class StoreReading {
 public:
  StoreReading(const FoundStore& store, StoreRendering& out, StoreDamage& damage)
      : store_(store), out_(out), damage_(damage) {}

  Result<void> Run() {
    switch (store_.kind) {
      case StoreKind::Packet:
        return Packet();
      case StoreKind::Bundle:
        return Bundle();
      case StoreKind::MessageFolder:
        ReadMessageFolder(store_.path, MessageFilesIn(store_.path), out_, damage_);
        return {};
      case StoreKind::Squish:
        return Squish();
      case StoreKind::Jam:
        return Jam();
    }
    return {};
  }

 private:
  Result<void> Packet() {
    Result<OpenFile> opened = Open(store_.path);
    if (!opened) return opened.error();
    // The StoreFile only borrows the descriptor; opened owns it and, being declared first,
    // outlives it.
    StoreFile packet(opened->fd.get(), opened->size);
    ReadPacket(packet, store_.fileName, out_, damage_);
    NoteReadError(packet, damage_);
    return {};
  }

  Result<void> Bundle() {
    Result<OpenFile> opened = Open(store_.path);
    if (!opened) return opened.error();
    const Result<uint64_t> packets = ReadBundle(opened->fd.get(), out_, damage_);
    if (!packets) return packets.error();
    // A stop can come before the first packet, so a count of 0 is an error only when nothing
    // stopped the rendering.
    if (*packets == 0 && !out_.Stopped()) return Error{"the archive holds no packet"};
    return {};
  }

  Result<void> Squish() {
    Result<OpenFile> opened = Open(store_.path);
    if (!opened) return opened.error();
    StoreFile sqd(opened->fd.get(), opened->size);
    ReadSquishBase(sqd, store_.area, out_, damage_);
    NoteReadError(sqd, damage_);
    return {};
  }

  Result<void> Jam() {
    Result<OpenFile> headers = Open(store_.path);
    if (!headers) return headers.error();
    StoreFile jhr(headers->fd.get(), headers->size);
    // Declared before jdt, so that the descriptor is closed only after the StoreFile using it is
    // gone.
    std::optional<OpenFile> texts;
    if (!store_.textPath.empty()) {
      Result<OpenFile> opened = Open(store_.textPath);
      if (opened) texts = std::move(*opened);
      // A text file that cannot be opened is damage, not an error: the reader still gets the
      // headers.
      if (!opened) damage_.Note(opened.error().Message());
    }
    std::optional<StoreFile> jdt;
    // Built in place, because a StoreFile can be neither copied nor moved.
    if (texts) jdt.emplace(texts->fd.get(), texts->size);
    ReadJamBase(jhr, jdt ? &*jdt : nullptr, store_.area, out_, damage_);
    NoteReadError(jhr, damage_);
    if (jdt) NoteReadError(*jdt, damage_);
    return {};
  }

  const FoundStore& store_;
  StoreRendering& out_;
  StoreDamage& damage_;
};

}  // namespace

Result<RenderedStore> RenderStore(const FoundStore& store, const ByteSink& sink,
                                  const AbortPoll& poll) {
  StoreRendering out(sink, poll);
  StoreDamage damage;
  out.Lead(std::string(StoreKindName(store.kind)) + " " + LocaleNameToCp866(store.fileName));
  if (const Result<void> read = StoreReading(store, out, damage).Run(); !read) return read.error();
  RenderedStore rendered;
  rendered.aborted = out.Aborted();
  // An aborted rendering gets no Finish and no damage summary.
  if (rendered.aborted) return rendered;
  if (const Result<void> finished = out.Finish(); !finished) return finished.error();
  rendered.damage = damage.Summary();
  return rendered;
}

}  // namespace tamrix

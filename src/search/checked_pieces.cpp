/*
 * Maps a long run of lines piece by piece and hands out the stretches that can be written
 * unchanged. A worker thread runs Check and queues its results in ready_, from which Next takes
 * them in order; without a worker, Next calls Check itself. Only one thread ever runs Check, so
 * offset_, linesLeft_ and size_ need no lock.
 */
#include "search/checked_pieces.h"

#include <algorithm>
#include <utility>

#include "search/plain_lines.h"

namespace tamrix {
namespace {

// The pieces that are mapped and checked: small at first, so that a
// message of a few kilobytes maps no more, larger up to the most (with
// those ahead, what the process holds mapped at a time).
constexpr size_t kFirstPiece = 64 * 1024;
constexpr size_t kMostPiece = 1024 * 1024;

}  // namespace

CheckedPieces::CheckedPieces(const MessageFile& file, int64_t offset, int64_t maxLines,
                             const ThreadStarter& starter)
    : file_(file), offset_(offset), linesLeft_(maxLines), size_(kFirstPiece), group_(starter) {
  worker_ = group_.Start(1, [this](const AbortPoll&) { Work(); }) > 0;
}

std::optional<CheckedPiece> CheckedPieces::Check() {
  const int64_t left = file_.Size() - offset_;
  if (linesLeft_ <= 0 || left <= 0) return std::nullopt;
  auto mapping = std::make_unique<MappedPiece>(
      file_.Descriptor(), offset_,
      static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(size_))));
  CheckedPiece piece;
  const std::string_view bytes = mapping->Bytes();
  const bool read =
      ReadMapped(bytes, [&] { piece.bytes = PlainLines(bytes, linesLeft_, piece.lines); });
  if (!read || piece.bytes == 0) return std::nullopt;
  piece.mapping = std::move(mapping);
  // Advances by the bytes accepted, not those mapped, so a line cut off by the mapping's end
  // starts the next piece.
  offset_ += static_cast<int64_t>(piece.bytes);
  linesLeft_ -= piece.lines;
  // Pieces grow 64, 128, 256, 512 KB, then stay at 1 MB from the fifth on.
  size_ = std::min(2 * size_, kMostPiece);
  return piece;
}

void CheckedPieces::Work() {
  for (;;) {
    // Waiting before the check, not after it, keeps finished mappings in the queue to kAhead.
    if (!group_.WaitUntil([this] { return ready_.size() < kAhead; }) || group_.Stopping()) return;
    std::optional<CheckedPiece> piece = Check();
    group_.Publish([&] {
      if (piece) {
        ready_.push_back(std::move(*piece));
      } else {
        checked_ = true;
      }
    });
    if (!piece) return;
  }
}

std::optional<CheckedPiece> CheckedPieces::Next() {
  if (ended_) return std::nullopt;
  std::optional<CheckedPiece> piece;
  if (!worker_) {
    piece = Check();
  } else if (group_.Await([this] { return !ready_.empty() || checked_; }, AbortPoll{})) {
    group_.Publish([&] {
      // Empty here means the checks ended; pieces queued before that are still handed out first.
      if (ready_.empty()) return;
      piece = std::move(ready_.front());
      ready_.pop_front();
    });
  }
  ended_ = !piece;
  return piece;
}

}  // namespace tamrix

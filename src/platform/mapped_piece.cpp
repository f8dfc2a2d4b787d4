#include "platform/mapped_piece.h"

#include <sys/mman.h>
#include <unistd.h>

#include <csetjmp>
#include <csignal>

namespace tamrix {
namespace {

// The bytes a ReadMapped on this thread reads, and where a fault in them
// goes back to.
struct Guard {
  const char* begin;
  const char* end;
  sigjmp_buf back;
};

thread_local Guard* tGuard = nullptr;
// The SIGBUS action that ReadMapped's own stands in for.
struct sigaction gBefore {};

void OnBusError(int, siginfo_t* info, void*) {
  const Guard* guard = tGuard;
  const char* at = static_cast<const char*>(info->si_addr);
  if (guard != nullptr && at >= guard->begin && at < guard->end) siglongjmp(tGuard->back, 1);
  // Not a page of the bytes: with the action before back in place, the
  // faulting access is made again and reaches it.
  sigaction(SIGBUS, &gBefore, nullptr);
}

size_t PageSize() {
  static const size_t kPage = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return kPage;
}

}  // namespace

MappedPiece::MappedPiece(int fd, int64_t offset, size_t size) {
  if (size == 0 || offset < 0) return;
  const size_t lead = static_cast<size_t>(offset) % PageSize();
  void* mapping = mmap(nullptr, lead + size, PROT_READ, MAP_SHARED, fd, offset - static_cast<int64_t>(lead));
  if (mapping == MAP_FAILED) return;
  mapping_ = mapping;
  length_ = lead + size;
  bytes_ = std::string_view(static_cast<const char*>(mapping) + lead, size);
}

MappedPiece::~MappedPiece() {
  if (mapping_ != nullptr) munmap(mapping_, length_);
}

bool ReadMapped(std::string_view bytes, const std::function<void()>& look) {
  Guard guard{bytes.data(), bytes.data() + bytes.size(), {}};
  struct sigaction ours {};
  ours.sa_sigaction = OnBusError;
  ours.sa_flags = SA_SIGINFO;
  sigemptyset(&ours.sa_mask);
  sigaction(SIGBUS, &ours, &gBefore);
  // The mask is saved and restored with the jump, so SIGBUS is taken
  // again afterwards.
  const bool faulted = sigsetjmp(guard.back, 1) != 0;
  if (!faulted) {
    tGuard = &guard;
    look();
  }
  tGuard = nullptr;
  sigaction(SIGBUS, &gBefore, nullptr);
  return !faulted;
}

}  // namespace tamrix

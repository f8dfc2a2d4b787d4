/*
 * Prepares the dump and opens file over it, turning the ways this can end into a bool and a note.
 */
#include "app/open_dump.h"

#include <utility>

namespace tamrix {

bool OpenDump(DumpInput& input, MessageFile& file, const AbortPoll& poll, std::string& note) {
  note.clear();
  switch (input.Prepare(poll)) {
    case DumpInput::Outcome::Aborted:
      return false;
    case DumpInput::Outcome::Failed:
      note = input.error();
      return false;
    case DumpInput::Outcome::Ready:
      break;
  }
  PreparedDump dump = input.TakePrepared();
  // Copied out first, since dump is moved into Open.
  std::string damage = dump.damage;
  if (!file.Open(std::move(dump))) {
    note = "cannot be read";
    return false;
  }
  note = std::move(damage);
  return true;
}

}  // namespace tamrix

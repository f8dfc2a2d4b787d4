// Every file of the fuzz corpora run through the check of its fuzz target,
// so that each build replays them (the findings of fuzzing stay fixed).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "robustness/decoder_check.h"
#include "robustness/dump_input_check.h"
#include "robustness/find_check.h"
#include "robustness/loader_check.h"
#include "robustness/settings_check.h"
#include "robustness/store_check.h"
#include "robustness/viewer_input.h"
#include "support/temp_dir.h"

namespace tamrix::robustness {
namespace {

using Check = std::function<std::string(std::string_view, const testing::TempDir&)>;

// Runs the check on each regular file directly in the target's folder, without going into
// subfolders. An empty string from the check means success, and anything else is reported with the
// file's path while the loop goes on to the next file.
void Replay(const std::string& target, const Check& check) {
  const std::filesystem::path folder =
      std::filesystem::path(TAMRIX_SOURCE_DIR) / "fuzz/corpus" / target;
  // A missing folder ends the replay here, before the iterator would throw on it.
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  // One scratch folder serves all files of a target, so a check must not depend on finding it
  // empty.
  testing::TempDir scratch;
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    if (!item.is_regular_file()) continue;
    ++files;
    EXPECT_EQ(check(testing::ReadFile(item.path().string()), scratch), "") << item.path();
  }
  // Without this a folder with no files would pass without having checked anything.
  EXPECT_GT(files, 0) << "no seed in " << folder;
}

TEST(CorpusReplay, Loader) { Replay("loader", CheckLoaderInput); }

TEST(CorpusReplay, Settings) { Replay("settings", CheckSettings); }

TEST(CorpusReplay, FindFolded) {
  // The check needs no scratch folder, so the lambda drops that argument to fit the common
  // signature.
  Replay("find_folded", [](std::string_view input, const testing::TempDir&) {
    return CheckFindFoldedInput(input);
  });
}

TEST(CorpusReplay, KeyDecoder) {
  Replay("key_decoder", [](std::string_view input, const testing::TempDir&) {
    return CheckKeyDecoderInput(input);
  });
}

TEST(CorpusReplay, Viewer) { Replay("viewer", CheckViewerInput); }

TEST(CorpusReplay, DumpInput) { Replay("dump_input", CheckDumpInput); }

TEST(CorpusReplay, PacketReader) { Replay("packet_reader", CheckPacketInput); }

TEST(CorpusReplay, StoredMessage) { Replay("stored_message", CheckStoredMessageInput); }

TEST(CorpusReplay, SquishReader) { Replay("squish_reader", CheckSquishInput); }

TEST(CorpusReplay, JamReader) { Replay("jam_reader", CheckJamInput); }

TEST(CorpusReplay, BundleReader) { Replay("bundle_reader", CheckBundleInput); }

}  // namespace
}  // namespace tamrix::robustness

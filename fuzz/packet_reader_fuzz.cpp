// libFuzzer target: see robustness/store_check.h for the input and the properties.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_main.h"
#include "robustness/store_check.h"
#include "support/temp_dir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tamrix::testing::TempDir scratch;  // one folder for the whole run
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tamrix::fuzzing::Require(tamrix::robustness::CheckPacketInput(input, scratch));
  return 0;
}

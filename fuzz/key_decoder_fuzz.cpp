// libFuzzer target: see robustness/decoder_check.h for the input and the properties.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_main.h"
#include "robustness/decoder_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  tamrix::fuzzing::Require(tamrix::robustness::CheckKeyDecoderInput(input));
  return 0;
}

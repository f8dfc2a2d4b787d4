// The generated dumps the benchmarks run on: gen_dump.py --messages N
// --seed 1, as bench/run.sh writes them into $TAMRIX_DUMP_DIR, or else made
// once in the bench build directory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef TAMRIX_SOURCE_DIR
#define TAMRIX_SOURCE_DIR "."
#endif
#ifndef TAMRIX_BENCH_DIR
#define TAMRIX_BENCH_DIR "."
#endif

namespace tamrix {

// The path of the dump of that many messages; empty when it cannot be made.
inline std::string BenchDump(int messages) {
  const char* given = std::getenv("TAMRIX_DUMP_DIR");
  const std::filesystem::path dir = given != nullptr ? given : TAMRIX_BENCH_DIR "/dumps";
  const std::filesystem::path path = dir / ("dump_" + std::to_string(messages) + ".msg");
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path.string();
  std::filesystem::create_directories(dir, error);
  std::string script = TAMRIX_SOURCE_DIR "/../shared/tools/gen_dump.py";
  if (!std::filesystem::exists(script, error)) script = TAMRIX_SOURCE_DIR "/bench/gen_dump.py";
  const std::string part = path.string() + ".part";
  const std::string command = "python3 '" + script + "' --messages " + std::to_string(messages) +
                              " --seed 1 --out '" + part + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::filesystem::rename(part, path, error);
  return error ? std::string() : path.string();
}

}  // namespace tamrix

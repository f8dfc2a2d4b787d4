// The generated dumps the benchmarks run on: gen_dump.py --messages N
// --seed 1, as bench/run.sh writes them into $TAMRIX_DUMP_DIR, or else made
// once in the bench build directory, and one long message
// (gen_long_message.py).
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

// The path of the generated dump called name in the dumps folder, made
// first by the python script with the arguments (and --out) when it is not
// there; empty when it cannot be made.
inline std::string GeneratedDump(const std::string& name, const std::string& script,
                                 const std::string& arguments) {
  const char* given = std::getenv("TAMRIX_DUMP_DIR");
  const std::filesystem::path dir = given != nullptr ? given : TAMRIX_BENCH_DIR "/dumps";
  const std::filesystem::path path = dir / name;
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path.string();
  std::filesystem::create_directories(dir, error);
  const std::string part = path.string() + ".part";
  const std::string command = "python3 '" + script + "' " + arguments + " --out '" + part + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::filesystem::rename(part, path, error);
  return error ? std::string() : path.string();
}

// The dump of that many messages.
inline std::string BenchDump(int messages) {
  std::error_code error;
  std::string script = TAMRIX_SOURCE_DIR "/../shared/tools/gen_dump.py";
  if (!std::filesystem::exists(script, error)) script = TAMRIX_SOURCE_DIR "/bench/gen_dump.py";
  return GeneratedDump("dump_" + std::to_string(messages) + ".msg", script,
                       "--messages " + std::to_string(messages) + " --seed 1");
}

// The dump of one message of that many body lines.
inline std::string BenchLongMessage(int lines) {
  return GeneratedDump("long_" + std::to_string(lines) + ".msg",
                       TAMRIX_SOURCE_DIR "/bench/gen_long_message.py",
                       "--lines " + std::to_string(lines));
}

}  // namespace tamrix

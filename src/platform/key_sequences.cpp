#include "platform/key_sequences.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace tamrix {
namespace {

struct NamedKey {
  const char* capability;
  PcKey key;
};
// clang-format off
constexpr std::array<NamedKey, 30> kNamedKeys = {{
    {"kcuu1", pc::kUp},         {"kcud1", pc::kDown},
    {"kcub1", pc::kLeft},       {"kcuf1", pc::kRight},
    {"khome", pc::kHome},       {"kend", pc::kEnd},
    {"kpp", pc::kPgUp},         {"knp", pc::kPgDn},
    {"ka1", pc::kHome},         {"ka3", pc::kPgUp},       // the keypad's corners
    {"kc1", pc::kEnd},          {"kc3", pc::kPgDn},
    {"kfnd", pc::kHome},        {"kslt", pc::kEnd},       // Find and Select, where Home and End are
    {"kdch1", pc::kDelete},     {"kbs", pc::kBackspace},
    {"kent", pc::kEnter},       {"kcbt", pc::kShiftTab},
    {"kcbt2", pc::kShiftTab},   // TERM=linux
    {"kf1", pc::kF1},           {"kf6", pc::kF6},         {"kf7", pc::kF7},
    {"kf3", pc::kF3},           {"kf15", pc::kShiftF3},   // Shift-F3 is F15 in terminfo
    {"kLFT5", pc::kCtrlLeft},   {"kRIT5", pc::kCtrlRight},
    {"kHOM5", pc::kCtrlHome},   {"kEND5", pc::kCtrlEnd},
    {"kNXT5", pc::kCtrlPgDn},   {"kPRV5", pc::kCtrlPgUp},
}};

// Sequences that terminals send but their entry may lack.
struct FallbackKey {
  const char* sequence;
  PcKey key;
};
constexpr std::array<FallbackKey, 47> kFallbackKeys = {{
    // xterm family; screen's entry lacks them
    {"\033[1;5D", pc::kCtrlLeft}, {"\033[1;5C", pc::kCtrlRight},
    {"\033[1;5H", pc::kCtrlHome}, {"\033[1;5F", pc::kCtrlEnd},
    {"\033[6;5~", pc::kCtrlPgDn}, {"\033[5;5~", pc::kCtrlPgUp},
    // older xterm
    {"\033O5D", pc::kCtrlLeft},   {"\033O5C", pc::kCtrlRight},
    // rxvt
    {"\033Od", pc::kCtrlLeft},    {"\033Oc", pc::kCtrlRight},
    {"\033[7^", pc::kCtrlHome},   {"\033[8^", pc::kCtrlEnd},
    {"\033[7~", pc::kHome},       {"\033[8~", pc::kEnd},
    // tmux and screen, when TERM says xterm
    {"\033[1~", pc::kHome},       {"\033[4~", pc::kEnd},
    {"\033[H", pc::kHome},        {"\033[F", pc::kEnd},
    {"\033OH", pc::kHome},        {"\033OF", pc::kEnd},
    // cursor keys in either cursor-key mode
    {"\033[A", pc::kUp},          {"\033[B", pc::kDown},
    {"\033[C", pc::kRight},       {"\033[D", pc::kLeft},
    {"\033OA", pc::kUp},          {"\033OB", pc::kDown},
    {"\033OC", pc::kRight},       {"\033OD", pc::kLeft},
    // keypad 7, 9, 1, 3 and Enter in keypad mode, as xterm's entry has them
    {"\033Ow", pc::kHome},        {"\033Oy", pc::kPgUp},
    {"\033Oq", pc::kEnd},         {"\033Os", pc::kPgDn},
    {"\033OM", pc::kEnter},
    {"\033[5~", pc::kPgUp},       {"\033[6~", pc::kPgDn},
    {"\033[3~", pc::kDelete},     {"\033[Z", pc::kShiftTab},
    {"\033OP", pc::kF1},          {"\033[11~", pc::kF1},  // rxvt, PuTTY
    {"\033[[A", pc::kF1},                                // Linux console
    {"\033[17~", pc::kF6},        {"\033[18~", pc::kF7},
    {"\033OR", pc::kF3},          {"\033[13~", pc::kF3},  // rxvt, PuTTY
    {"\033[[C", pc::kF3},                                 // Linux console
    {"\033[1;2R", pc::kShiftF3},  {"\033[25~", pc::kShiftF3},  // xterm; rxvt, Linux
}};
// clang-format on

}  // namespace

std::vector<KeySequence> TerminalKeySequences(const CapabilityLookup& capability) {
  std::vector<KeySequence> sequences;
  const auto known = [&sequences](std::string_view bytes) {
    return std::any_of(sequences.begin(), sequences.end(),
                       [bytes](const KeySequence& s) { return s.bytes == bytes; });
  };
  for (const NamedKey& named : kNamedKeys) {
    const char* bytes = capability(named.capability);
    if (bytes != nullptr && *bytes != '\0' && !known(bytes)) sequences.push_back({bytes, named.key});
  }
  for (const FallbackKey& fallback : kFallbackKeys) {
    if (!known(fallback.sequence)) sequences.push_back({fallback.sequence, fallback.key});
  }
  return sequences;
}

}  // namespace tamrix

/*
 * Splits fuzz bytes into a page choice, a cut position and a dump, then checks the dump in two
 * stages. CheckPieces compares conversion and detection in two pieces with the whole, without a
 * file. Then the dump is written to the scratch folder and prepared, and CheckPrepared judges the
 * result if it is ready. The first failure found is returned as text.
 */
#include "robustness/dump_input_check.h"

#include <array>
#include <optional>

#include "input/code_page_detector.h"
#include "input/dump_input.h"
#include "msgbase/settings.h"
#include "platform/text_converter.h"
#include "support/prepared_image.h"

namespace tamrix::robustness {
namespace {

// The order matters: the first input byte is an index into this array, so moving an entry changes
// what existing inputs test.
constexpr std::array<CodePage, 4> kPages = {CodePage::Cp866, CodePage::Cp1251, CodePage::Koi8r,
                                            CodePage::Utf8};

std::string CheckPieces(std::string_view dump, size_t cut) {
  for (const CodePage page : kPages) {
    TextConverter whole;
    TextConverter pieces;
    if (!whole.Open(std::string(CodePageName(page)), "CP866") ||
        !pieces.Open(std::string(CodePageName(page)), "CP866")) {
      return "no conversion from " + std::string(CodePageName(page));
    }
    std::string out;
    pieces.Convert(dump.substr(0, cut), out);
    // The last argument marks the end of the input, so that a character left incomplete there is
    // dealt with as in the whole conversion.
    pieces.Convert(dump.substr(cut), out, true);
    if (out != whole.ConvertWhole(dump)) {
      return "pieces differ from the whole from " + std::string(CodePageName(page));
    }
  }
  CodePageDetector detector(kDefaultSeparator);
  detector.Add(dump.substr(0, cut));
  detector.Add(dump.substr(cut));
  if (detector.Result() != DetectCodePage(dump, kDefaultSeparator)) {
    return "the page detected in pieces differs from the whole's";
  }
  return "";
}

std::string CheckPrepared(DumpInput& input, std::string_view dump, std::optional<CodePage> named) {
  const std::string viewed = testing::ReadPreparedImage(input.TakePrepared());
  if (input.RendersStore()) {
    if (!input.Copied() || input.codePage() != CodePage::Cp866)
      return "a store not rendered as it is";
    return "";
  }
  if (input.compression() != DetectCompression(dump)) return "compression not the one shown";
  // What follows compares with the bytes of the dump itself, which says nothing about compressed
  // content.
  if (input.compression() != Compression::None) return "";
  // Detected as the dump is opened: its separator lines left out.
  const CodePage expected = named ? *named : DetectCodePage(dump, kDefaultSeparator);
  if (input.codePage() != expected) return "code page not the one named or detected";
  if (expected == CodePage::Cp866) {
    if (input.Copied()) return "a CP866 file was copied";
    if (viewed != dump) return "a CP866 file was changed";
  } else if (viewed.size() > dump.size()) {
    return "conversion made the dump longer";
  }
  return "";
}

}  // namespace

std::string CheckDumpInput(std::string_view input, const testing::TempDir& scratch) {
  if (input.size() < 2) return "";
  const auto choice = static_cast<uint8_t>(input[0]);
  const std::optional<CodePage> named =
      choice < kPages.size() ? std::optional<CodePage>(kPages[choice]) : std::nullopt;
  const std::string_view dump = input.substr(2);
  // The remainder by size + 1 allows a cut at either end as well: for 10 bytes, 25 gives 25 % 11 =
  // 3. An empty dump is cut at 0.
  const std::string pieces = CheckPieces(dump, static_cast<uint8_t>(input[1]) % (dump.size() + 1));
  if (!pieces.empty()) return pieces;

  DumpInput prepared;
  if (!prepared.Open(scratch.Write("dump", dump), named, kDefaultSeparator)) {
    return "the dump did not open";
  }
  const Result<DumpInput::Outcome> outcome = prepared.Prepare({});
  // A failure is a valid outcome for arbitrary bytes, as long as it has a message.
  if (!outcome) return outcome.error().Message().empty() ? "failed without a reason" : "";
  if (*outcome == DumpInput::Outcome::Ready) return CheckPrepared(prepared, dump, named);
  return "aborted without an abort";
}

}  // namespace tamrix::robustness

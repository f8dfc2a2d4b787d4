/*
 * Cross-checks the message reader and the loader by working out each result a second, simpler way.
 * Split turns the dump into lines with offsets, ScanModel turns those lines into the expected
 * entries, and the functions ending in Failure each compare one aspect and return an empty string
 * on agreement. CheckLoaderOn runs them in a fixed order, because the later ones rely on the
 * message count and file order that EntryFailure has established. CheckLoader does this for a file
 * on disk and for a copy in memory against one model, and CheckLoaderInput takes the settings from
 * the first bytes of a raw input.
 */
#include "robustness/loader_check.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "msgbase/field_value.h"
#include "msgbase/loader.h"
#include "msgbase/message_file.h"
#include "msgbase/message_list.h"
#include "support/held_copy.h"

namespace tamrix::robustness {
namespace {

// The text is a view into the dump, so the dump must outlive the model built from it.
struct Line {
  int64_t start;
  std::string_view text;  // whole, without its line end
};

struct Model {
  std::vector<Line> lines;
  int64_t end = 0;  // the first 0x1A, or the size
  // An index past the last line maps to the end, so a message that runs out of lines still gets
  // valid offsets.
  int64_t Offset(size_t k) const { return k < lines.size() ? lines[k].start : end; }
};

// A line end closes its line and opens no new one: "a\r\n" is one line, while "a\n\rb" is three,
// "a" at 0, an empty one at 2 and "b" at 3. A last line without a line end counts too.
Model Split(std::string_view bytes) {
  Model model;
  // Without a 0x1A, find gives npos and the minimum picks the size.
  model.end = static_cast<int64_t>(std::min(bytes.find('\x1A'), bytes.size()));
  const size_t end = static_cast<size_t>(model.end);
  size_t pos = 0;
  while (pos < end) {
    size_t stop = pos;
    while (stop < end && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
    model.lines.push_back({static_cast<int64_t>(pos), bytes.substr(pos, stop - pos)});
    pos = stop + 1;
    if (stop < end && bytes[stop] == '\r' && pos < end && bytes[pos] == '\n') ++pos;
  }
  return model;
}

std::string_view Cut(std::string_view text) { return text.substr(0, MessageFile::kMaxLine); }

// An empty separator matches every line; one longer than kMaxLine matches none, since the line is
// cut before the comparison.
bool IsSeparatorLine(std::string_view line, std::string_view separator) {
  return Cut(line).starts_with(separator);
}

struct ModelEntry {
  int64_t startPos, headerPos, bodyPos;
  int32_t bodyLines, totalLines;
};

// The entries a scan of the model's lines gives, as the format defines them.
std::vector<ModelEntry> ScanModel(const Model& model, const Settings& settings) {
  const size_t n = model.lines.size();
  size_t k = std::min<size_t>(settings.leadLines, n);
  std::vector<ModelEntry> entries;
  // Clamping to n lets a message break off anywhere in its header; the offsets it has not reached
  // then all equal the end.
  const auto advance = [&](size_t lines) { k = std::min(k + lines, n); };
  // The body runs at least once, so even an empty dump, or one with nothing after its lead lines,
  // gives one entry. Each round moves at least one line while lines remain, which ends the loop.
  do {
    ModelEntry entry{};
    entry.startPos = model.Offset(k);
    advance(1);
    entry.headerPos = model.Offset(k);
    advance(settings.headerLines + 1u);
    entry.bodyPos = model.Offset(k);
    int body = 0;
    while (k < n) {
      // Counted before the test, so body includes the separator line that stops the scan. That
      // line is not consumed, as the next entry starts on it.
      ++body;
      if (IsSeparatorLine(model.lines[k].text, settings.separator)) break;
      ++k;
    }
    // With headerLines 4 and three body lines before the next separator, body is 4, bodyLines 2
    // and totalLines 9: the separator, five lines up to the body and three of body. A last message
    // with the same lines has no separator to count, so it gets 1 and 8.
    entry.bodyLines = body - 2;
    entry.totalLines = settings.headerLines + 2 + body - 1;
    entries.push_back(entry);
  } while (k < n);
  return entries;
}

// The first pass reads straight through and compares offsets as well as text; the second compares
// text after seeks. A successful run leaves the file at its start.
std::string ReaderFailure(MessageFile& file, const Model& model) {
  for (size_t pass = 0; pass < 2; ++pass) {
    // The second pass seeks back to every third line and reads on from there.
    for (size_t k = 0; k < model.lines.size(); ++k) {
      if (pass == 1 && k % 3 == 0) file.Seek(model.lines[k].start);
      if (pass == 0 && file.Tell() != model.lines[k].start) {
        return "line " + std::to_string(k) + " starts at " + std::to_string(file.Tell()) +
               ", expected " + std::to_string(model.lines[k].start);
      }
      if (file.AtEnd()) return "AtEnd before line " + std::to_string(k);
      // Only the text is cut: the following line must still start after the whole of a long line.
      if (file.ReadLine() != Cut(model.lines[k].text))
        return "line " + std::to_string(k) + " differs";
    }
    // Reading at the end must give an empty line and leave the offset where it was, so Tell is
    // asked after the extra ReadLine.
    if (!file.AtEnd() || !file.ReadLine().empty() || file.Tell() != model.end) {
      return "the end of the file is not where it should be";
    }
    file.Seek(0);
  }
  return {};
}

// Checks the rules that hold for entries of whatever dump before comparing with the model, so that
// a broken rule is named in the failure rather than reported as a plain difference.
std::string EntryFailure(const MessageList& messages, const std::vector<ModelEntry>& expected,
                         const Model& model, const Settings& settings) {
  if (messages.Count() != static_cast<int>(expected.size())) {
    return std::to_string(messages.Count()) + " messages, the model has " +
           std::to_string(expected.size());
  }
  for (int i = 0; i < messages.Count(); ++i) {
    const MessageEntry& e = messages.At(i);
    const std::string which = "message " + std::to_string(i);
    if (e.startPos < 0 || e.bodyPos > model.end) return which + " lies outside the file";
    if (e.headerPos < e.startPos || e.bodyPos < e.headerPos)
      return which + ": offsets out of order";
    // A separator line takes at least its line end or some text, so the two offsets can only
    // coincide when no line is left.
    if (e.headerPos == e.startPos && e.startPos != model.end)
      return which + ": empty separator line";
    if (i > 0 && e.startPos <= messages.At(i - 1).startPos) return which + " is out of file order";
    // The links, which the loader makes when it took the subjects, are checked below.
    if (e.flags != 0 || (!messages.LinksMade() && (e.prevInThread != -1 || e.nextInThread != -1))) {
      return which + ": not fresh";
    }
    const ModelEntry& m = expected[static_cast<size_t>(i)];
    if (e.startPos != m.startPos || e.headerPos != m.headerPos || e.bodyPos != m.bodyPos ||
        e.bodyLines != m.bodyLines || e.TotalLines(settings.headerLines) != m.totalLines) {
      return which + " differs from the model";
    }
  }
  return {};
}

// The lines of each message but the last run up to the next one's separator line.
std::string TilingFailure(const MessageList& messages, const Model& model,
                          const Settings& settings) {
  // Turns an offset back into a line number. The end offset lies beyond the start of each line and
  // so gives the number of lines.
  const auto index = [&](int64_t offset) {
    return static_cast<size_t>(
        std::lower_bound(model.lines.begin(), model.lines.end(), offset,
                         [](const Line& l, int64_t o) { return l.start < o; }) -
        model.lines.begin());
  };
  // At(0) needs a message to exist. EntryFailure has already matched the count with the model,
  // which has at least one entry.
  if (index(messages.At(0).startPos) != std::min<size_t>(settings.leadLines, model.lines.size())) {
    return "the first message does not start after the lead lines";
  }
  for (int i = 0; i + 1 < messages.Count(); ++i) {
    // The unsigned difference cannot wrap, because EntryFailure has found the start offsets
    // strictly rising.
    const size_t lines = index(messages.At(i + 1).startPos) - index(messages.At(i).startPos);
    const int32_t total = messages.At(i).TotalLines(settings.headerLines);
    if (lines != static_cast<size_t>(total)) {
      return "message " + std::to_string(i) + " covers " + std::to_string(lines) +
             " lines, totalLines " + std::to_string(total);
    }
  }
  return {};
}

// The loader's thread links agree with the field values read back: each
// message is linked to the nearest earlier and later message of the same
// subject value.
std::string LinkFailure(const MessageList& messages, MessageFile& file,
                        const Settings& settings) {
  // When the subject line lies outside the header block, the loader must make no links at all.
  if (FieldLineIndex(FieldKind::Subj, settings) > settings.headerLines) {
    return messages.LinksMade() ? "links from subjects beyond the header block" : "";
  }
  if (!messages.LinksMade()) return "links missing";
  std::vector<std::string> values;
  for (int i = 0; i < messages.Count(); ++i) {
    values.push_back(FieldValue(FieldKind::Subj, messages.At(i), file, settings));
  }
  // Holds the latest message seen for each subject value. For the values A, B, A the third message
  // finds index 0 here, so previous becomes -1, -1, 0 and next becomes 2, -1, -1.
  std::map<std::string, int32_t> latest;
  std::vector<int32_t> next(values.size(), -1);
  std::vector<int32_t> previous(values.size(), -1);
  for (int32_t i = 0; i < static_cast<int32_t>(values.size()); ++i) {
    // Despite its name, last is the map position of the value; first tells whether the value was
    // newly inserted.
    const auto [last, first] = latest.try_emplace(values[static_cast<size_t>(i)], i);
    if (!first) {
      previous[static_cast<size_t>(i)] = last->second;
      next[static_cast<size_t>(last->second)] = i;
      last->second = i;
    }
  }
  for (int i = 0; i < messages.Count(); ++i) {
    const MessageEntry& e = messages.At(i);
    if (e.prevInThread != previous[static_cast<size_t>(i)] ||
        e.nextInThread != next[static_cast<size_t>(i)]) {
      return "message " + std::to_string(i) + ": links " + std::to_string(e.prevInThread) + ", " +
             std::to_string(e.nextInThread) + " do not match the subjects";
    }
  }
  return {};
}

// The loader's From and To keys are those its key table gives the field
// values read back.
std::string FieldKeyFailure(const MessageList& messages, MessageFile& file,
                            const Settings& settings) {
  // Both fields must lie in the block: if either is outside, keys for neither are expected.
  const bool inBlock = FieldLineIndex(FieldKind::From, settings) <= settings.headerLines &&
                       FieldLineIndex(FieldKind::To, settings) <= settings.headerLines;
  if (messages.HasFieldKeys() != inBlock) {
    return "From and To keys missing or from beyond the block";
  }
  if (!inBlock) return {};
  const FieldKeys& keys = messages.FieldKeyTable();
  for (int i = 0; i < messages.Count(); ++i) {
    for (const FieldKind kind : {FieldKind::From, FieldKind::To}) {
      const std::string value = FieldValue(kind, messages.At(i), file, settings);
      const uint32_t number = keys.NumberOf(value);
      // A value without a number in the table is expected to carry its hash as key instead.
      const uint32_t key = number != FieldKeys::kNoKey ? number : FieldKeys::HashKey(value);
      if (messages.FieldKeyOf(kind, i) != key) {
        return "message " + std::to_string(i) + ": a From or To key does not match its value";
      }
    }
  }
  return {};
}

std::string CheckLoaderOn(MessageFile& file, const Settings& settings, const Model& model) {
  if (std::string failure = ReaderFailure(file, model); !failure.empty())
    return "reader: " + failure;
  file.Seek(0);
  MessageList messages;
  // The callback never asks for an abort, so a true result is a failure in itself.
  if (LoadMessages(file, settings, messages, [] { return false; })) return "an abort was reported";
  if (std::string failure = EntryFailure(messages, ScanModel(model, settings), model, settings);
      !failure.empty()) {
    return failure;
  }
  if (std::string failure = TilingFailure(messages, model, settings); !failure.empty()) {
    return failure;
  }
  if (std::string failure = FieldKeyFailure(messages, file, settings); !failure.empty()) {
    return failure;
  }
  return LinkFailure(messages, file, settings);
}

}  // namespace

std::string CheckLoader(const Settings& settings, std::string_view dump,
                        const testing::TempDir& scratch) {
  const Model model = Split(dump);
  // The model is built once, so both ways of opening the dump are held to the same expectation.
  for (const bool held : {false, true}) {
    MessageFile file;
    if (held) {
      file.Open(testing::HeldCopy(dump));
    } else if (!file.Open(scratch.Write("loader.msg", dump))) {
      return "cannot open the dump";
    }
    if (std::string failure = CheckLoaderOn(file, settings, model); !failure.empty()) {
      return (held ? "held in memory: " : "") + failure;
    }
  }
  return {};
}

// Inputs too short for the three leading bytes count as passed, since they describe no settings.
std::string CheckLoaderInput(std::string_view input, const testing::TempDir& scratch) {
  if (input.size() < 3) return {};
  Settings settings;
  settings.headerLines = static_cast<uint8_t>(input[0]);
  settings.leadLines = static_cast<uint8_t>(input[1]);
  // A third byte of 19 asks for 2 separator bytes, and the dump then starts at index 5. If fewer
  // bytes remain than asked for, the separator takes them all and the dump is empty.
  const size_t length = std::min<size_t>(static_cast<uint8_t>(input[2]) % 17, input.size() - 3);
  settings.separator = std::string(input.substr(3, length));
  return CheckLoader(settings, input.substr(3 + length), scratch);
}

}  // namespace tamrix::robustness

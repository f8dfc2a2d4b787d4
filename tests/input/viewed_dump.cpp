/*
 * Gives tests the viewer's reading of a dump and a quick way to make one. Render collects a
 * store's output in memory and passes it to ViewDump, which loads it as the program would and
 * reads each message's lines back.
 */
#include "input/viewed_dump.h"

#include <gtest/gtest.h>

#include <memory>

#include "msgbase/loader.h"
#include "msgbase/message_file.h"
#include "support/memory_source.h"

namespace tamrix::fixtures {

std::vector<ViewedMessage> ViewDump(const std::string& dump) {
  MessageFile file;
  file.Open(std::make_unique<testing::MemorySource>(dump));
  const Settings settings;
  MessageList messages;
  LoadMessages(file, settings, messages, {});
  std::vector<ViewedMessage> viewed;
  for (int i = 0; i < messages.Count(); ++i) {
    const MessageEntry& entry = messages.At(i);
    ViewedMessage message;
    // The header and the body are sought separately because lines may lie between them, such as
    // the date, that belong to neither.
    file.Seek(entry.headerPos);
    for (int line = 0; line < settings.headerLines; ++line)
      message.header.push_back(file.ReadLine());
    file.Seek(entry.bodyPos);
    for (int line = 0; line < entry.bodyLines; ++line) message.body.push_back(file.ReadLine());
    viewed.push_back(std::move(message));
  }
  return viewed;
}

RenderedStore Render(const std::function<void(StoreRendering&, StoreDamage&)>& read) {
  RenderedStore rendered;
  StoreRendering out(
      [&rendered](std::string_view piece) -> Result<void> {
        rendered.dump += piece;
        return {};
      },
      {});
  StoreDamage damage;
  out.Lead("test store");
  read(out, damage);
  // Finish must come before the dump is viewed, as output may be held back until then.
  EXPECT_TRUE(out.Finish());
  rendered.damage = damage.Summary();
  rendered.messages = ViewDump(rendered.dump);
  return rendered;
}

}  // namespace tamrix::fixtures

#include "app/usage.h"

#include <string>

#include "platform/system_services.h"
#include "ui/title_bar.h"

namespace tamrix {

void ShowUsage() {
  WriteConsole(std::string(kBanner) + "\n" +
               "Usage: TAMRIX.EXE <filename>\n"
               "       filemask not supported now\n"
               "\n");
}

}  // namespace tamrix

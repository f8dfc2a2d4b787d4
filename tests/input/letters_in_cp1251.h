// CP1251 dumps as tools that convert a CP866 dump's letters write them.
#pragma once

#include <string>
#include <string_view>

namespace tamrix::fixtures {

// cp866 with every byte that CP1251 can hold converted into it, and every
// other one (box drawing, the separator's '─' among them) left as it was.
std::string LettersInCp1251(std::string_view cp866);

}  // namespace tamrix::fixtures

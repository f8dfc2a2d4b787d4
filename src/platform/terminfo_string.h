// A terminfo string capability with up to two numeric parameters (cup,
// hpa, csr and the like), expanded without the padding that only old
// hardware needs. The common form (text, %i, %p1%d, %p2%d, %%) is expanded
// here directly; any other goes through the terminfo library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamrix {

// The capability without its padding ("$<5>", "$<2*/>").
std::string WithoutPadding(std::string_view capability);

class TerminfoString {
 public:
  TerminfoString() = default;
  explicit TerminfoString(std::string_view capability);

  bool empty() const { return capability_.empty(); }
  // Appends the capability expanded for the parameters.
  void Append(std::string& out, int first, int second = 0) const;
  // The length of that expansion (found without expanding the common form).
  size_t Length(int first, int second = 0) const;
  std::string Expand(int first, int second = 0) const;

 private:
  // A piece of the common form: text, or parameter 1 or 2 (text empty).
  struct Piece {
    std::string text;
    int parameter = 0;
  };
  bool Compile();

  std::string capability_;
  std::vector<Piece> pieces_;
  bool compiled_ = false;
  int increment_ = 0;  // 1 after %i: both parameters count from 1
};

}  // namespace tamrix

// A FidoNet address (zone:net/node.point) as the stores keep it in binary
// fields, and as their kludges write it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamrix {

struct FidoAddress {
  uint16_t zone = 0;
  uint16_t net = 0;
  uint16_t node = 0;
  uint16_t point = 0;

  // True when every part is 0: the store says nothing.
  bool Empty() const { return zone == 0 && net == 0 && node == 0 && point == 0; }
  // "2:5020/1.3"; without "zone:" when the zone is 0, without ".point"
  // when the point is 0; empty for an empty address.
  std::string Text() const;
};

// Four 16-bit little-endian fields at offset: zone, net, node, point.
FidoAddress AddressAt(std::string_view bytes, size_t offset);

// Where a message's text gives a zone or a point, it overrides the
// header's: "^AINTL dest orig" gives both zones, "^AFMPT n" the origin's
// point, "^ATOPT n" the destination's. Kludge lines are looked for at the
// start of any line of the text.
void ApplyAddressKludges(std::string_view text, FidoAddress& origin, FidoAddress& destination);

}  // namespace tamrix

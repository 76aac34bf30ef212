#pragma once
// The mix: when no family answers what the device shows, one draw r in [0, 1) picks a kind of line
// by weight. The kinds are laid end to end in table order; r picks the first whose running total
// of weights, over the whole, is above it:
//
//   0      0.40     0.58         0.80  0.86   0.93    0.98  1
//   |gesture|touch |    wait     |lock | set  |setraw |garb.|
//
// A running total over the whole is exactly the threshold a literal would be (40 / 100 is the
// double nearest 0.40), so a seed draws what it drew when the thresholds were written out.

#include <cstddef>
#include <vector>

namespace ombrel::sim {

// The index of the weight that r picks (the last one for r at or past the end).
std::size_t pickShare(const std::vector<int>& weights, double r);

} // namespace ombrel::sim

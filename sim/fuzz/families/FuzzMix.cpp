/*
 * Turns a draw r in [0, 1) into the index of a weighted share, comparing r with each running total
 * over the weight sum.
 */
#include "sim/fuzz/families/FuzzMix.h"

#include <numeric>

namespace ombrel::sim {

std::size_t pickShare(const std::vector<int>& weights, double r)
{
    const double total = std::accumulate(weights.begin(), weights.end(), 0);
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        // For weights 40, 18 and 42, r = 0.5 passes 40/100 but falls under 58/100, so index 1 is
        // picked.
        if (r < running / total)
            return i;
    }
    // Only r at or past the last share's end, or an empty list, reaches here; an empty list yields
    // 0.
    return weights.empty() ? 0 : weights.size() - 1;
}

} // namespace ombrel::sim

// The fuzzer's alphabet: its families in the order they are asked what the device shows, which is
// also the order of their shares in the mix. The order is the stream's: a family moved or added
// before another changes what every seed makes, so a new family goes last unless it should.
#include "sim/fuzz/families/FuzzFamily.h"
#include "sim/fuzz/families/FuzzMix.h"

#include <ostream>

namespace ombrel::sim {

FuzzFamily touchFamily();
FuzzFamily settingsAppFamily();
FuzzFamily socialFamily();
FuzzFamily panelFamily();
FuzzFamily noteFamily();
FuzzFamily keypadFamily();
FuzzFamily cameraFamily();
FuzzFamily notificationFamily();
FuzzFamily quickActionFamily();
FuzzFamily waitFamily();
FuzzFamily deviceEventFamily();
FuzzFamily settingsFamily();
FuzzFamily policyFamily();

const std::vector<FuzzFamily>& fuzzFamilies()
{
    static const std::vector<FuzzFamily> families {
        touchFamily(),        // a gesture begun goes on first
        settingsAppFamily(),
        socialFamily(),
        panelFamily(),
        noteFamily(),
        keypadFamily(),
        cameraFamily(),
        notificationFamily(),
        quickActionFamily(),
        waitFamily(),
        deviceEventFamily(),
        settingsFamily(),
        policyFamily(),
    };
    return families;
}

const std::vector<std::size_t>& fuzzOpenings()
{
    static const std::vector<std::size_t> openings {
        fuzzFamilyIndex("notes"),
        fuzzFamilyIndex("panels"),
        fuzzFamilyIndex("socialSheets"),
        fuzzFamilyIndex("quickActions"),
        fuzzFamilyIndex("settingsApp"),
        fuzzFamilyIndex("policies"),
    };
    return openings;
}

std::size_t fuzzFamilyIndex(std::string_view name)
{
    const std::vector<FuzzFamily>& families = fuzzFamilies();
    std::size_t i = 0;
    while (i < families.size() && families[i].name != name)
        ++i;
    return i;
}

MixPick pickFromMix(const std::vector<FuzzFamily>& families, double r)
{
    std::vector<MixPick> kinds;
    std::vector<int> weights;
    for (std::size_t i = 0; i < families.size(); ++i)
        for (const MixShare& share : families[i].mix) {
            kinds.push_back({ i, &share });
            weights.push_back(share.weight);
        }
    return kinds.empty() ? MixPick {} : kinds[pickShare(weights, r)];
}

void listFuzzFamilies(std::ostream& out)
{
    for (const FuzzFamily& family : fuzzFamilies()) {
        out << family.name << ": " << family.lines;
        const char* separator = "; mix";
        for (const MixShare& share : family.mix) {
            out << separator << ' ' << share.what << ' ' << share.weight << '%';
            separator = ",";
        }
        out << '\n';
    }
}

} // namespace ombrel::sim

/*
 * Makes fuzzed lines from a FuzzContext seeded per sequence: queued lines come first, then
 * families whose answer hook accepts the current device state, then a random family picked by its
 * mix share. SequenceEnding queues the fixed ending on its first call and hands it out one line
 * per call.
 */
#include "sim/fuzz/FuzzEvents.h"

#include "sim/fuzz/families/FuzzFamily.h"

namespace ombrel::sim {

EventGenerator::EventGenerator(std::uint64_t seed, std::optional<std::string> passcode, bool fixedSettings)
    : m_context(seed, std::move(passcode), fixedSettings)
{
    // With fixed settings the families' opening hooks are skipped.
    if (fixedSettings) {
        m_context.gesturesBound = true; // whatever the settings bind, the header's gestures come often
        return;
    }
    const std::vector<FuzzFamily>& families = fuzzFamilies();
    for (std::size_t i : fuzzOpenings()) {
        // The context's family is set before each opening hook, so what it does is credited to
        // that family.
        m_context.family = i;
        families[i].open(m_context);
    }
}

std::string EventGenerator::next(const host::Device& device)
{
    FuzzContext& c = m_context;
    // A queued line goes out before any family is consulted.
    if (auto line = c.takeQueued())
        return *line;
    const std::vector<FuzzFamily>& families = fuzzFamilies();
    for (std::size_t i = 0; i < families.size(); ++i) {
        const FuzzFamily& family = families[i];
        if (!family.answer)
            continue;
        // A family without odds is always asked; odds of nothing, or a lost draw, skip it.
        if (family.odds) {
            std::optional<double> odds = family.odds(c, device);
            if (!odds || !c.chance(*odds))
                continue;
        }
        c.family = i;
        // An answer hook may decline, and the next family is tried.
        if (auto line = family.answer(c, device))
            return *line;
    }
    MixPick pick = pickFromMix(families, c.uniform(0, 1));
    // With fixed settings, a pick of a family that changes settings becomes a wait line, credited
    // to "waits".
    if (c.fixedSettings && families[pick.family].changesSettings) {
        c.family = fuzzFamilyIndex("waits");
        return waitLine(c, device);
    }
    c.family = pick.family;
    return pick.share->line(c, device);
}

const char* EventGenerator::lastFamily() const
{
    const std::vector<FuzzFamily>& families = fuzzFamilies();
    return m_context.family < families.size() ? families[m_context.family].name : "?";
}

std::optional<std::string> SequenceEnding::next(std::optional<EventGenerator::Point> finger)
{
    // The first call queues the whole ending; later calls drain it, and once it is empty every
    // call answers nothing.
    if (!m_started) {
        m_started = true;
        // The finger lifted where it was, the animations left to end; then a person unlocks (the
        // check does what a person would), locks again and finds one lock view.
        if (finger)
            m_queue.push_back("up " + numberText(finger->x) + ' ' + numberText(finger->y));
        for (const char* line : { "wait 1", "check settled", "check unlockable", "lock", "wait 1", "check relocked" })
            m_queue.push_back(line);
    }
    if (m_queue.empty())
        return std::nullopt;
    std::string line = m_queue.front();
    m_queue.pop_front();
    return line;
}

} // namespace ombrel::sim

// The invariants and the fuzzer's families as tables, through the command: `--list-invariants`
// names every invariant once with its sentence, and a violation is reported under the listed name;
// `--list-families` gives the mix's shares, which the draw realises at the thresholds CI's seed
// depends on; a campaign's summary counts its lines by family.

#include "sim/fuzz/families/FuzzMix.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <sstream>

namespace ombrel {
namespace {

using testing::ombrel;
using testing::Result;

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The names scenario files, violation files and tests know the invariants by.
const std::map<int, std::string> kInvariantNames = { { 1, "passcode" }, { 2, "launch" }, { 3, "crash" }, { 4, "settled" },
    { 5, "settings" }, { 6, "relocked" }, { 7, "leaks" }, { 8, "unlockable" }, { 9, "parked" }, { 10, "panel actions" },
    { 11, "restarted" }, { 12, "quick actions" }, { 13, "quick note" }, { 14, "notes store" }, { 15, "status bar" },
    { 16, "locked actions" }, { 17, "lock badge" } };

struct Listed {
    int number = 0;
    std::string name, moment, sentence;
};

std::vector<Listed> listedInvariants()
{
    Result result = ombrel({ "fuzz", "--list-invariants" });
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<Listed> listed;
    const std::regex form("([0-9]+) ([a-z ]+) \\(([^)]+)\\): (.+)");
    for (const std::string& line : linesOf(result.out)) {
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, form)) << line;
        if (!m.empty())
            listed.push_back({ std::stoi(m[1]), m[2], m[3], m[4] });
    }
    return listed;
}

TEST(FuzzTablesTest, ListInvariantsNamesEachNumberOnceWithItsSentence)
{
    std::vector<Listed> listed = listedInvariants();
    ASSERT_EQ(listed.size(), kInvariantNames.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].number, int(i + 1)) << "by number, each once";
        EXPECT_EQ(listed[i].name, kInvariantNames.at(int(i + 1)));
        EXPECT_GT(listed[i].sentence.size(), 40u) << listed[i].name << ": the sentence that says what holds";
    }
    // No two say the same thing.
    for (std::size_t i = 0; i < listed.size(); ++i)
        for (std::size_t j = i + 1; j < listed.size(); ++j)
            EXPECT_NE(listed[i].sentence, listed[j].sentence);
}

// Every invariant checked on the phone, made to fail after boot, is reported with the number and
// name the listing gives it (7, the leak check, is only ever seen from outside a child).
TEST(FuzzTablesTest, AViolationIsReportedUnderTheListedName)
{
    testing::TempDeviceRoot folder;
    const std::string root = folder.folder() + "/device";
    ASSERT_EQ(ombrel({ "init", "--root", root }).status, 0);
    for (const Listed& invariant : listedInvariants()) {
        if (invariant.moment == "by the fuzzer")
            continue;
        const std::string inject = std::to_string(invariant.number) + ":lockScreenShown";
        ::setenv("OMBREL_FUZZ_INJECT", inject.c_str(), 1);
        Result result = ombrel({ "run", "--root", root, "--seed", "1", "-" }, "invariants\nwait 1\n");
        ::unsetenv("OMBREL_FUZZ_INJECT");
        EXPECT_EQ(result.status, 1) << inject;
        const std::string text = "invariant " + std::to_string(invariant.number) + " (" + invariant.name + "): injected failure";
        EXPECT_NE(result.err.find(text), std::string::npos) << inject << '\n' << result.err;
    }
}

// A violation file says what the broken invariant holds, in the listing's words.
TEST(FuzzTablesTest, AViolationFileSaysWhatMustHold)
{
    testing::TempDeviceRoot folder;
    ::setenv("OMBREL_FUZZ_INJECT", "2:lockScreenShown", 1);
    Result result = ombrel({ "fuzz", "--out", folder.folder(), "--seed", "4", "--sequences", "1", "--max-events", "3" });
    ::unsetenv("OMBREL_FUZZ_INJECT");
    ASSERT_EQ(result.status, 1) << result.err;
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(folder.folder()))
        if (entry.path().extension() == ".scn") {
            std::ifstream in(entry.path());
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    EXPECT_NE(text.find("# ombrel fuzz: invariant 2 (launch): injected failure"), std::string::npos) << text;
    EXPECT_NE(text.find("\n# what must hold: " + listedInvariants().at(1).sentence + "\n"), std::string::npos) << text;
}

struct Share {
    std::string family, what;
    int weight = 0;
};

struct Alphabet {
    std::vector<std::string> families;
    std::vector<Share> mix;
};

Alphabet listedFamilies()
{
    Result result = ombrel({ "fuzz", "--list-families" });
    EXPECT_EQ(result.status, 0) << result.err;
    Alphabet listed;
    const std::regex share("([a-z-]+) ([0-9]+)%");
    for (const std::string& line : linesOf(result.out)) {
        const std::string family = line.substr(0, line.find(':'));
        listed.families.push_back(family);
        const std::size_t at = line.find("; mix ");
        if (at == std::string::npos)
            continue;
        const std::string shares = line.substr(at + 6);
        for (std::sregex_iterator it(shares.begin(), shares.end(), share), end; it != end; ++it)
            listed.mix.push_back({ family, (*it)[1], std::stoi((*it)[2]) });
    }
    return listed;
}

// The shares the listing gives, drawn as a campaign draws them: each kind of line comes in its
// share of many draws, and the thresholds between them fall where the seeds of CI's campaign have
// always found them.
TEST(FuzzTablesTest, TheMixDrawsEachKindOfLineInItsShare)
{
    std::vector<Share> mix = listedFamilies().mix;
    std::vector<int> weights;
    int total = 0;
    for (const Share& s : mix) {
        weights.push_back(s.weight);
        total += s.weight;
    }
    ASSERT_EQ(total, 100);

    std::mt19937_64 random(20261211);
    constexpr int kDraws = 200000;
    std::vector<int> drawn(mix.size());
    for (int i = 0; i < kDraws; ++i)
        ++drawn[sim::pickShare(weights, std::uniform_real_distribution<double>(0, 1)(random))];
    for (std::size_t i = 0; i < mix.size(); ++i)
        EXPECT_NEAR(double(drawn[i]) / kDraws, mix[i].weight / 100.0, 0.005) << mix[i].family << ' ' << mix[i].what;

    struct Case {
        double r;
        const char* what;
    } cases[] = { { 0, "gesture" }, { std::nextafter(0.40, 0.0), "gesture" }, { 0.40, "touch" }, { std::nextafter(0.58, 0.0), "touch" },
        { 0.58, "wait" }, { 0.80, "lock" }, { 0.86, "set" }, { 0.93, "setraw" }, { 0.98, "garbage-settings" },
        { std::nextafter(1.0, 0.0), "garbage-settings" } };
    for (const Case& c : cases)
        EXPECT_EQ(mix.at(sim::pickShare(weights, c.r)).what, c.what) << c.r;
}

class FuzzFamilyCountTest : public ::testing::Test {
protected:
    // The summary's count of lines by family, and the campaign's count of events.
    std::map<std::string, std::size_t> campaign(std::vector<std::string> options, std::size_t& events)
    {
        std::vector<std::string> arguments { "fuzz", "--out", m_folder.folder() + "/out", "--jobs", "2", "--seed", "11", "--sequences",
            "12", "--max-events", "40" };
        arguments.insert(arguments.end(), options.begin(), options.end());
        Result result = ombrel(arguments);
        EXPECT_EQ(result.status, 0) << result.err;
        std::smatch m;
        EXPECT_TRUE(std::regex_match(result.out, m, std::regex("12 sequences, ([0-9]+) events, 0 violations\n"))) << result.out;
        events = m.empty() ? 0 : std::stoul(m[1]);
        std::map<std::string, std::size_t> counts;
        EXPECT_TRUE(std::regex_search(result.err, m, std::regex("lines by family: ([^\n]*)\n"))) << result.err;
        const std::string line = m.empty() ? std::string() : std::string(m[1]);
        const std::regex count("([A-Za-z]+) ([0-9]+)");
        for (std::sregex_iterator it(line.begin(), line.end(), count), end; it != end; ++it)
            EXPECT_TRUE(counts.emplace((*it)[1], std::stoul((*it)[2])).second) << "each family once: " << line;
        return counts;
    }
    testing::TempDeviceRoot m_folder;
};

TEST_F(FuzzFamilyCountTest, TheSummaryCountsEveryLineByTheFamilyThatMadeIt)
{
    const std::vector<std::string> families = listedFamilies().families;
    std::size_t events = 0;
    std::map<std::string, std::size_t> counts = campaign({}, events);
    std::size_t sum = 0;
    for (const std::string& family : families) {
        ASSERT_TRUE(counts.count(family)) << family;
        sum += counts[family];
    }
    EXPECT_GT(counts["ending"], 0u);
    EXPECT_EQ(sum + counts["ending"], events) << "every line played is counted once";
    EXPECT_EQ(counts.size(), families.size() + 1);
    for (const char* family : { "touches", "waits", "panels", "deviceEvents", "settings" })
        EXPECT_GT(counts[family], 0u) << family;
}

// With the settings fixed, no family changes them: the settings draws play waits, and nothing is
// chosen at the start.
TEST_F(FuzzFamilyCountTest, FixedSettingsLeaveTheSettingsFamiliesSilent)
{
    const std::string root = m_folder.folder() + "/device";
    ASSERT_EQ(ombrel({ "init", "--root", root }).status, 0);
    std::size_t events = 0;
    std::map<std::string, std::size_t> counts
        = campaign({ "--settings", root + "/var/mobile/Library/Preferences/com.qx.ombrel.plist" }, events);
    for (const char* family : { "settings", "settingsApp", "policies" })
        EXPECT_EQ(counts[family], 0u) << family;
    EXPECT_GT(counts["waits"], 0u);
}

} // namespace
} // namespace ombrel

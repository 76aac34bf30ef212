// The layers of the tree, checked on every source file: a folder includes only the folders below
// it (and itself). The platform knows nothing above it, the host nothing of the system it loads,
// and a plug-in nothing of the lock view it lives beside; the system's floor (core/) stands on the
// platform alone.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Layer {
    const char* folder;                 // relative to the source root
    std::vector<const char*> mayInclude; // folder prefixes, relative to the source root
};

// Folders not listed here (sim/, tests/, bench/, fuzz/) may include anything.
const std::vector<Layer> kLayers = {
    { "platform/runtime/", { "platform/runtime/" } },
    { "platform/foundation/", { "platform/runtime/", "platform/foundation/" } },
    { "platform/quartz/", { "platform/runtime/", "platform/foundation/", "platform/quartz/" } },
    { "platform/uikit/", { "platform/runtime/", "platform/foundation/", "platform/quartz/", "platform/uikit/" } },
    { "platform/services/", { "platform/" } },
    { "host/", { "platform/", "host/" } },
    { "settings/", { "platform/", "settings/" } },
    { "core/", { "platform/", "core/" } },
    { "lockview/", { "platform/", "settings/", "core/", "lockview/" } },
    { "widgets/", { "platform/", "settings/", "core/", "lockview/", "widgets/" } },
    // The hook table installs every module's methods, the quick actions and the restyling among them.
    { "springboard/", { "platform/", "settings/", "core/", "lockview/", "widgets/", "appearance/", "springboard/" } },
    { "appearance/", { "platform/", "settings/", "core/", "lockview/", "appearance/" } },
    { "plugins/", { "platform/", "settings/", "plugins/" } },
    { "prefs/", { "platform/", "settings/", "prefs/" } },
};

// Names of the loaded system that the host must not know: it gets them in its boot options.
const std::vector<const char*> kSystemNamesHostMustNotSpell = { "\"OmbrelView\"", "com.qx.ombrel" };

fs::path sourceRoot() { return OMBREL_SOURCE_TREE; }

bool isSource(const fs::path& p)
{
    std::string ext = p.extension().string();
    return ext == ".h" || ext == ".cpp" || ext == ".c";
}

// The quoted includes of a file, with their line numbers.
std::vector<std::pair<int, std::string>> quotedIncludes(const fs::path& file)
{
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::pair<int, std::string>> out;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::smatch m;
        if (std::regex_search(line, m, include))
            out.emplace_back(n, m[1]);
    }
    return out;
}

std::vector<fs::path> sourcesUnder(const fs::path& folder)
{
    std::vector<fs::path> out;
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && isSource(entry.path()))
            out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

bool allowed(const Layer& layer, const std::string& include)
{
    return std::any_of(layer.mayInclude.begin(), layer.mayInclude.end(), [&](const char* prefix) { return include.starts_with(prefix); });
}

TEST(Layers, EveryFolderIncludesOnlyTheFoldersBelowIt)
{
    fs::path root = sourceRoot();
    ASSERT_TRUE(fs::is_regular_file(root / "platform/runtime/Runtime.h")) << "no source tree at " << root;
    int checked = 0;
    for (const Layer& layer : kLayers) {
        for (const fs::path& file : sourcesUnder(root / layer.folder)) {
            ++checked;
            for (const auto& [line, include] : quotedIncludes(file))
                EXPECT_TRUE(allowed(layer, include)) << fs::relative(file, root).string() << ":" << line << " includes " << include;
        }
    }
    EXPECT_GT(checked, 100) << "the layer table found too few sources to check";
}

TEST(Layers, TheHostDoesNotSpellTheSystemsNames)
{
    fs::path root = sourceRoot();
    ASSERT_TRUE(fs::is_directory(root / "host/lockscreen")) << "no source tree at " << root;
    for (const fs::path& file : sourcesUnder(root / "host")) {
        std::ifstream in(file);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n)
            for (const char* name : kSystemNamesHostMustNotSpell)
                EXPECT_EQ(line.find(name), std::string::npos) << fs::relative(file, root).string() << ":" << n << " spells " << name;
    }
}

// The checker itself: a file that breaks a layer is found.
TEST(Layers, AnInclusionUpwardsIsFound)
{
    const Layer& platform = kLayers.front();
    EXPECT_TRUE(allowed(platform, "platform/runtime/Ref.h"));
    EXPECT_FALSE(allowed(platform, "platform/uikit/View.h"));
    const Layer& host = *std::find_if(kLayers.begin(), kLayers.end(), [](const Layer& l) { return std::string(l.folder) == "host/"; });
    for (const char* upwards : { "settings/SettingsStore.h", "lockview/OmbrelView.h", "core/Hook.h", "core/Services.h" })
        EXPECT_FALSE(allowed(host, upwards)) << upwards;
    const Layer& plugins = *std::find_if(kLayers.begin(), kLayers.end(), [](const Layer& l) { return std::string(l.folder) == "plugins/"; });
    EXPECT_FALSE(allowed(plugins, "lockview/OmbrelView.h"));
}

} // namespace

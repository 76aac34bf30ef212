// `snapshot FILE` lines and `ombrel snapshot`, through the command as a person runs it.
#include "tests/render/PngFile.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using ombrel::testing::ombrel;

// Members are built in declaration order: folder refers to the path of temporary, declared above
// it, and root is built from folder, so reordering these fields would read them before they exist.
struct Snapshot : ::testing::Test {
    ombrel::testing::TemporaryFolder temporary { "ombrel-snapshot" };
    const std::string& folder = temporary.path();
    std::string root = folder + "/device";
    void init(const std::string& profile)
    {
        auto made = ombrel({ "init", "--root", root, "--profile", profile });
        ASSERT_EQ(made.status, 0) << made.err;
    }
    std::string scenario(const std::string& text)
    {
        std::string path = folder + "/scenario.txt";
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before ombrel reads it; each call overwrites the same scenario.txt.
        std::ofstream(path) << text;
        return path;
    }
    std::string setting(const std::string& key) { return ombrel({ "settings", "--root", root, "get", key }).out; }
};

TEST_F(Snapshot, LineWritesThePictureOfTheScreenAndTheRunGoesOn)
{
    // Both profiles give a picture 640 pixels wide; only the height differs, 960 against 1136.
    for (auto [profile, height] : { std::pair { "iphone4s-5.1.1", 960 }, std::pair { "iphone5-6.1", 1136 } }) {
        std::filesystem::remove_all(root);
        init(profile);
        // The folders made/here do not exist yet, so the snapshot step has to make them.
        std::string file = folder + "/made/here/" + profile + ".png";
        // The expect step after the snapshot still runs and passes, so writing a picture does not
        // end the run.
        auto run = ombrel({ "run", "--root", root, scenario("wait 0.5\nsnapshot " + file + "\nexpect locked yes\n") });
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("lockScreenShown"), std::string::npos); // the trace as ever
        auto picture = rendertest::readPng(file);
        ASSERT_TRUE(picture) << profile;
        EXPECT_EQ(picture->width, 640);
        EXPECT_EQ(picture->height, height);
    }
}

TEST_F(Snapshot, LineThatCannotWriteFailsTheStep)
{
    init("iphone5-6.1");
    std::ofstream(folder + "/file") << "x"; // a file where a folder would have to be
    // A folder cannot be made at file/, so the step fails with status 1 and the error names the
    // scenario file and its line.
    auto run = ombrel({ "run", "--root", root, scenario("snapshot " + folder + "/file/a.png\n") });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("scenario.txt:1"), std::string::npos) << run.err;
    // A snapshot line with no file is a usage error, status 2, not a failed step.
    auto bad = ombrel({ "run", "--root", root, scenario("snapshot\n") });
    EXPECT_EQ(bad.status, 2) << bad.err;
}

TEST_F(Snapshot, CommandIsQuietAndStopsAtTheMoment)
{
    init("iphone5-6.1");
    std::string before = setting("kApp0");
    std::string file = folder + "/out/at.png";
    // The run is cut at 1 s of a 3 s wait, so the set step never runs; stdout stays empty.
    auto run = ombrel({ "snapshot", "--root", root, "--at", "1", scenario("wait 3\nset kApp0 com.apple.weather\n"), file });
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("at 1 s"), std::string::npos) << run.err; // the wait was cut at the moment
    EXPECT_EQ(setting("kApp0"), before);                             // a step after it did not run
    ASSERT_TRUE(rendertest::readPng(file));

    // Without --at the whole scenario runs, and the picture is taken at its end, 3 s, after the
    // set step.
    auto whole = ombrel({ "snapshot", "--root", root, scenario("wait 3\nset kApp0 com.apple.weather\n"), file });
    EXPECT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.err.find("at 3 s"), std::string::npos) << whole.err;
    EXPECT_EQ(setting("kApp0"), "\"com.apple.weather\"\n");
}

TEST_F(Snapshot, CommandRunsOnToALaterMomentAndKeepsRunExitCodes)
{
    init("iphone4s-5.1.1");
    std::string file = folder + "/late.png";
    auto late = ombrel({ "snapshot", "--root", root, "--at", "2.5", scenario("wait 1\n"), file });
    EXPECT_EQ(late.status, 0) << late.err;
    EXPECT_NE(late.err.find("at 2.5 s"), std::string::npos) << late.err;

    // Removing the picture first lets the check below prove that the failing run wrote one.
    std::filesystem::remove(file);
    auto failed = ombrel({ "snapshot", "--root", root, "--stock", scenario("expect locked no\n"), file });
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(std::filesystem::exists(file)); // the moment it stopped, to show why

    // Status 2 for a negative moment, an unknown step and a missing root; the last two write no
    // picture.
    EXPECT_EQ(ombrel({ "snapshot", "--root", root, "--at", "-1", scenario("wait 1\n"), file }).status, 2);
    EXPECT_EQ(ombrel({ "snapshot", "--root", root, scenario("jump 1\n"), folder + "/no.png" }).status, 2);
    EXPECT_EQ(ombrel({ "snapshot", "--root", folder + "/nothing", scenario("wait 1\n"), folder + "/no.png" }).status, 2);
    EXPECT_FALSE(std::filesystem::exists(folder + "/no.png"));
}

} // namespace

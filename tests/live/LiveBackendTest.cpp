// The live phone and its Settings application as the page drives them: frames come while someone
// watches and stop when nothing moves, touches unlock the phone, the phone's buttons act, a
// respring goes on in a new SpringBoard, and the pane beside it shows and changes settings.
#include "sim/live/LiveBackend.h"
#include "tests/support/CommandRunner.h"
#include "tests/support/TempDeviceRoot.h"

#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <lz4.h>
#include <png.h>
#include <mutex>

namespace {

using nlohmann::json;
using ombrel::sim::live::LiveBackend;
using LiveFrame = ombrel::sim::page::Frame;

// What the listeners heard, waited for with generous limits (never timed: a limit only ends a hang).
struct Heard {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<LiveFrame> frames;
    std::vector<json> messages;

    template<class F>
    bool waitFor(F&& done, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [&] { return done(); });
    }
    bool traced(const std::string& event) { return count(event) > 0; }
    // How many such events (a notification by its name) the trace has had.
    std::size_t count(const std::string& event, const std::string& name = {})
    {
        std::size_t n = 0;
        for (const json& m : messages)
            if (m.value("type", "") == "trace")
                for (const json& e : m["events"])
                    n += e.value("event", "") == event && (name.empty() || e.value("name", "") == name);
        return n;
    }
};

// A command's answer, waited for (the backend answers from its own threads).
json ask(LiveBackend& backend, const json& message)
{
    auto answered = std::make_shared<std::promise<json>>();
    std::future<json> answer = answered->get_future();
    backend.command(message, [answered](json reply) { answered->set_value(std::move(reply)); });
    if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return { { "ok", false }, { "error", "the test's patience ran out" } };
    return answer.get();
}

class LivePhone : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = folder.folder() + "/device";
        ASSERT_EQ(ombrel::testing::ombrel({ "init", "--root", root }).status, 0);
        backend = std::make_unique<LiveBackend>(ombrel::sim::live::LiveOptions { root, library(), ombrel::testing::ombrelPath() });
        backend->listen(
            [this](const LiveFrame& f) {
                std::lock_guard lock(heard.mutex);
                heard.frames.push_back(f);
                heard.changed.notify_all();
            },
            [this](const json& m) {
                std::lock_guard lock(heard.mutex);
                heard.messages.push_back(m);
                heard.changed.notify_all();
            });
        std::optional<std::string> failed = backend->start();
        ASSERT_FALSE(failed) << *failed;
    }
    json touch(const char* phase, double x, double y, std::uint32_t seq = 0)
    {
        json message { { "type", "touch" }, { "phase", phase }, { "x", x }, { "y", y } };
        if (seq)
            message["seq"] = seq;
        return ask(*backend, message);
    }
    bool frameTook(std::uint32_t seq)
    {
        return heard.waitFor([&] { return !heard.frames.empty() && heard.frames.back().input == seq; });
    }
    virtual std::string library() const { return OMBREL_LIBRARY_PATH; }

    ombrel::testing::TempDeviceRoot folder;
    std::string root;
    Heard heard;
    std::unique_ptr<LiveBackend> backend;
};

TEST_F(LivePhone, AWatchedPhoneUnlocksUnderAFinger)
{
    ASSERT_TRUE(heard.waitFor([&] { return !heard.frames.empty(); })) << "the first frame";
    backend->watchers(1);
    const LiveFrame& first = heard.frames.front();
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 1136);
    ASSERT_TRUE(first.bytes);
    EXPECT_EQ(first.bytes->substr(1, 3), "PNG");

    // The thumb dragged onto the unlock button and let go, as a mouse would.
    EXPECT_EQ(touch("down", 160, 568 - 78)["ok"], true);
    for (double x = 180; x <= 275; x += 20)
        touch("move", x, 568 - 78);
    touch("move", 275, 568 - 78);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    touch("up", 275, 568 - 78);
    EXPECT_TRUE(heard.waitFor([&] { return heard.traced("unlocked"); })) << "the phone unlocks in real time";
    // A loaded machine renders fewer frames as the icons move, and the last may still be on its way
    // when the trace tells of the unlock: waited for, not counted at that moment.
    EXPECT_TRUE(heard.waitFor([&] { return heard.frames.size() > 3; })) << "frames while the icons moved";

    // A bad command is answered, and changes nothing.
    json refused = ask(*backend, { { "type", "button" }, { "name", "fly" } });
    EXPECT_EQ(refused["ok"], false);
    EXPECT_NE(refused.value("error", "").find("unknown button"), std::string::npos);
    json locked = ask(*backend, { { "type", "button" }, { "name", "lock" } });
    EXPECT_EQ(locked["ok"], true);
    EXPECT_TRUE(heard.waitFor([&] {
        for (auto it = heard.messages.rbegin(); it != heard.messages.rend(); ++it)
            if (it->value("type", "") == "state")
                return it->value("locked", false);
        return false;
    }));
}

// RGBA bytes of a frame, as its rectangle holds them.
std::vector<unsigned char> decoded(const LiveFrame& frame, int& width, int& height)
{
    if (frame.format == ombrel::sim::page::FrameFormat::Rgba || frame.format == ombrel::sim::page::FrameFormat::RgbaLz4) {
        width = frame.w;
        height = frame.h;
        std::vector<unsigned char> bytes(std::size_t(frame.w) * std::size_t(frame.h) * 4);
        if (frame.format == ombrel::sim::page::FrameFormat::Rgba) {
            if (frame.bytes->size() != bytes.size())
                return {};
            return std::vector<unsigned char>(frame.bytes->begin(), frame.bytes->end());
        }
        if (LZ4_decompress_safe(frame.bytes->data(), reinterpret_cast<char*>(bytes.data()), int(frame.bytes->size()), int(bytes.size()))
            != int(bytes.size()))
            return {};
        return bytes;
    }
    const std::string& png = *frame.bytes;
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        return {};
    width = int(image.width);
    height = int(image.height);
    return bytes;
}

// The page's way of showing frames: a keyframe, then each change's rectangle drawn over it. After
// a drag the screen so made is the phone's own: a keyframe asked for at rest shows the same pixels.
TEST_F(LivePhone, ChangesDrawnOverTheKeyframeMakeThePhonesScreen)
{
    backend->watchers(1);
    ASSERT_TRUE(heard.waitFor([&] { return !heard.frames.empty(); }));
    ASSERT_TRUE(heard.frames.front().key());
    std::uint32_t seq = 0;
    touch("down", 160, 568 - 78, ++seq);
    for (double x = 170; x <= 230; x += 15)
        touch("move", x, 568 - 78, ++seq);
    ASSERT_TRUE(frameTook(seq)) << "a frame tells that the last move was taken";
    // At rest, the thumb moved a little: a small change, sent as plain pixels.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    touch("move", 236, 568 - 78, ++seq);
    ASSERT_TRUE(frameTook(seq));
    // A touch that changes nothing is still answered, by a frame without a rectangle.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    touch("move", 236, 568 - 78, ++seq);
    ASSERT_TRUE(frameTook(seq));
    EXPECT_EQ(heard.frames.back().w, 0);
    std::uint64_t before = 0;
    {
        std::lock_guard lock(heard.mutex);
        before = heard.frames.back().number;
    }
    backend->requestKeyframe();
    ASSERT_TRUE(heard.waitFor([&] { return heard.frames.back().number > before && heard.frames.back().key(); }));

    std::lock_guard lock(heard.mutex);
    int width = 0, height = 0;
    std::vector<unsigned char> screen;
    bool sawPlainChange = false, sawLz4Change = false;
    for (std::size_t i = 0; i + 1 < heard.frames.size(); ++i) {
        const LiveFrame& f = heard.frames[i];
        SCOPED_TRACE("frame " + std::to_string(f.number));
        if (f.key()) {
            screen = decoded(f, width, height);
            ASSERT_FALSE(screen.empty());
            continue;
        }
        ASSERT_EQ(f.base, heard.frames[i - 1].number) << "each change follows the frame before it";
        if (f.w == 0)
            continue;
        int w = 0, h = 0;
        std::vector<unsigned char> piece = decoded(f, w, h);
        ASSERT_EQ(w, f.w);
        ASSERT_EQ(h, f.h);
        ASSERT_LE(f.x + f.w, width);
        ASSERT_LE(f.y + f.h, height);
        sawPlainChange = sawPlainChange || f.format == ombrel::sim::page::FrameFormat::Rgba;
        sawLz4Change = sawLz4Change || f.format == ombrel::sim::page::FrameFormat::RgbaLz4;
        for (int y = 0; y < h; ++y)
            std::copy_n(piece.begin() + std::ptrdiff_t(y) * w * 4, w * 4, screen.begin() + (std::ptrdiff_t(f.y + y) * width + f.x) * 4);
    }
    EXPECT_TRUE(sawPlainChange) << "a thumb's move changes a small part of the screen, sent as plain pixels";
    EXPECT_TRUE(sawLz4Change) << "the row of icons coming up changes much of it, sent as LZ4";
    int keyWidth = 0, keyHeight = 0;
    EXPECT_TRUE(decoded(heard.frames.back(), keyWidth, keyHeight) == screen);
}

TEST_F(LivePhone, ARespringGoesOnInANewSpringBoard)
{
    backend->watchers(1);
    ASSERT_TRUE(heard.waitFor([&] { return !heard.frames.empty(); }));
    EXPECT_EQ(ask(*backend, { { "type", "button" }, { "name", "restart" } })["ok"], true);
    ASSERT_TRUE(heard.waitFor([&] { return heard.traced("springBoardRestarted"); }));
    const std::uint64_t before = heard.frames.back().number;
    // The new SpringBoard takes touches and draws frames numbered after the old one's.
    EXPECT_TRUE(heard.waitFor([&] { return heard.frames.back().number > before; }));
    EXPECT_EQ(touch("down", 160, 568 - 78)["ok"], true);
    touch("up", 160, 568 - 78);
}

TEST_F(LivePhone, ThePaneBesideThePhoneShowsAndChangesSettings)
{
    ASSERT_TRUE(heard.waitFor([&] {
        for (const json& m : heard.messages)
            if (m.value("type", "") == "pane")
                return true;
        return false;
    })) << "the pane's first page";
    json shown = ask(*backend, { { "type", "pane" }, { "action", "show" }, { "path", { "Ombrel", "Track & Icons" } } });
    EXPECT_EQ(shown["ok"], true);
    json slid = ask(*backend, 
        { { "type", "pane" }, { "action", "slide" }, { "path", { "Ombrel", "Track & Icons" } }, { "row", "Thumb Size" }, { "value", 90.0 } });
    EXPECT_EQ(slid["ok"], true) << slid.dump();
    json missing = ask(*backend, { { "type", "pane" }, { "action", "tap" }, { "path", { "Ombrel" } }, { "row", "Nowhere" } });
    EXPECT_EQ(missing["ok"], false);
    // The last page the pane showed, as a new client would get it.
    bool paneSeen = false;
    for (const json& m : backend->currentState())
        if (m.value("type", "") == "pane") {
            paneSeen = true;
            EXPECT_EQ(m["page"]["title"], "Ombrel");
        }
    EXPECT_TRUE(paneSeen);
    // The setting reached the file the phone reads at its next lock.
    ombrel::testing::Result got = ombrel::testing::ombrel({ "settings", "--root", root, "get", "kTrackSize" });
    EXPECT_EQ(got.out, "90.0\n");
}

// A library that crashes SpringBoard at every lock (tests/springboard/ThrowingReplacement.cpp): the
// page's phone crashes as it starts, three times, then comes up in safe mode with the stock lock
// screen, which a finger unlocks, and the pane beside it shows the banner.
class LiveCrashLoop : public LivePhone {
protected:
    std::string library() const override { return OMBREL_CRASHING_LIBRARY; }
};

TEST_F(LiveCrashLoop, EndsInSafeModeWithTheStockSliderAndTheBanner)
{
    backend->watchers(1);
    ASSERT_TRUE(heard.waitFor([&] { return heard.count("safeMode") > 0; })) << "safe mode";
    EXPECT_TRUE(heard.waitFor([&] { return heard.count("springBoardCrashed") == 3; }));
    ASSERT_TRUE(heard.waitFor([&] { return heard.traced("lockScreenShown"); })) << "the stock lock screen";
    // The stock knob slid to the end of its bar.
    EXPECT_EQ(touch("down", 62, 568 - 48)["ok"], true);
    for (double x = 80; x <= 300; x += 20)
        touch("move", x, 568 - 48);
    touch("up", 300, 568 - 48);
    EXPECT_TRUE(heard.waitFor([&] { return heard.traced("unlocked"); }));
    EXPECT_EQ(heard.count("springBoardCrashed"), 3u);

    EXPECT_EQ(ask(*backend, { { "type", "pane" }, { "action", "show" }, { "path", { "Ombrel" } } })["ok"], true);
    bool banner = false;
    for (const json& m : backend->currentState())
        if (m.value("type", "") == "pane" && !m["page"]["sections"].empty())
            banner = m["page"]["sections"][0].value("header", "") == "Safe Mode";
    EXPECT_TRUE(banner);
}

} // namespace

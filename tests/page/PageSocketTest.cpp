// The page's WebSocket as clients see it: what a client gets on connecting, frames as binary
// messages, slow and vanishing clients, the watcher count and the server stopping under clients.

#include "tests/page/PageFixture.h"

#include <algorithm>
#include <thread>

namespace ombrel::page_testing {
namespace {

using nlohmann::json;

json textOf(const PageClient::Message& message)
{
    EXPECT_TRUE(message.text);
    return message.text ? json::parse(message.data) : json();
}

TEST_F(PageFixture, AClientGetsHelloThenTheStateThenTheNewestFrame)
{
    startServer();
    backend.setState({{{"type", "state"}, {"locked", true}}, {{"type", "pane"}, {"page", {{"title", "Ombrel"}}}}});
    backend.emitFrame(makeFrame(6));
    backend.emitFrame(makeFrame(7, 100, 640, 960));

    PageClient first(port);
    const json hello = textOf(*first.read());
    EXPECT_EQ(hello["type"], "hello");
    EXPECT_EQ(hello["driver"], true);
    EXPECT_EQ(hello["clients"], 1);
    EXPECT_EQ(textOf(*first.read()), backend.currentState()[0]);
    EXPECT_EQ(textOf(*first.read()), backend.currentState()[1]);
    const auto frame = first.read();
    ASSERT_TRUE(frame && !frame->text);
    const auto png = *makeFrame(7, 100).bytes;
    // Number 7, a keyframe (base 0), no input yet, 640 by 960 pixels, the rectangle the whole
    // screen, a PNG, big-endian; then the PNG bytes as they were.
    EXPECT_EQ(frame->data, std::string("\0\0\0\x07\0\0\0\0\0\0\0\0\x02\x80\x03\xc0\0\0\0\0\x02\x80\x03\xc0\0\0", 26) + png);

    PageClient second(port);
    const json secondHello = second.readType("hello");
    EXPECT_EQ(secondHello["driver"], false);
    EXPECT_EQ(secondHello["clients"], 2);
    const json told = first.readType("driver");
    EXPECT_EQ(told["driver"], true);
    EXPECT_EQ(told["clients"], 2);
}

TEST_F(PageFixture, FrameHeadersAreBigEndianAndOnlyNewerFramesAreSent)
{
    startServer();
    auto client = connect();
    // The number wraps at 32 bits; sizes beyond 16 bits are clamped.
    backend.emitFrame(makeFrame((std::uint64_t(1) << 32) + 0x01020304, 8, 0x0a0b, 70000));
    const auto wrapped = client->read();
    ASSERT_TRUE(wrapped && !wrapped->text);
    EXPECT_EQ(wrapped->data.substr(0, 26), std::string("\x01\x02\x03\x04\0\0\0\0\0\0\0\0\x0a\x0b\xff\xff\0\0\0\0\x0a\x0b\xff\xff\0\0", 26));

    backend.emitFrame(makeFrame((std::uint64_t(1) << 32) + 0x01020305));
    backend.emitFrame(makeFrame(3)); // older than what the client has: never sent
    backend.emitFrame(makeFrame((std::uint64_t(1) << 32) + 0x01020306));
    std::vector<std::uint32_t> seen;
    while (seen.empty() || seen.back() != 0x01020306) {
        const auto frame = client->readFrame();
        ASSERT_TRUE(frame);
        seen.push_back(frame->number);
    }
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1], seen[i]);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 3u), 0);
}

// Reads frames until `last`, checking each is newer than the one before; how many came.
std::size_t framesUntil(PageClient& client, std::uint32_t last)
{
    std::size_t count = 0;
    std::uint32_t previous = 0;
    while (true) {
        const auto frame = client.readFrame();
        if (!frame) {
            ADD_FAILURE() << "the connection ended before frame " << last;
            return count;
        }
        EXPECT_GT(frame->number, previous);
        EXPECT_EQ(frame->pixels, *makeFrame(frame->number, frame->pixels.size()).bytes);
        previous = frame->number;
        ++count;
        if (frame->number == last)
            return count;
    }
}

TEST_F(PageFixture, ASlowClientGetsOnlyTheNewestFramesAndHoldsUpNobody)
{
    startServer();
    // Its kernel holds 64 KB for it, the server's at most a few MB: far less than the 24 MB sent.
    auto slow = connect(64 * 1024);
    auto fast = connect();
    constexpr std::uint32_t kFrames = 48;
    constexpr std::size_t kFrameBytes = 512 * 1024;
    // The phone's thread emits them all while the slow client reads nothing: it is never held up.
    std::thread phone([&] {
        for (std::uint32_t n = 1; n <= kFrames; ++n)
            backend.emitFrame(makeFrame(n, kFrameBytes));
    });
    phone.join();
    EXPECT_GT(framesUntil(*fast, kFrames), 0u);
    // Now the slow one reads: newer frames only, ending with the newest, many skipped.
    EXPECT_LT(framesUntil(*slow, kFrames), kFrames);
}

// Frames after a keyframe only hold what changed: each client gets them as an unbroken thread,
// where every change follows the frame it came after, or waits for a keyframe.
void expectUnbrokenThread(const std::vector<ReceivedFrame>& frames)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(frames[i].number));
        if (i == 0) {
            EXPECT_EQ(frames[i].base, 0u) << "a client starts with a keyframe";
            continue;
        }
        if (frames[i].base != 0) {
            EXPECT_EQ(frames[i].base, frames[i - 1].number);
        }
        EXPECT_GT(frames[i].number, frames[i - 1].number);
    }
}

std::vector<ReceivedFrame> framesThrough(PageClient& client, std::uint32_t last)
{
    std::vector<ReceivedFrame> frames;
    while (frames.empty() || frames.back().number != last) {
        auto frame = client.readFrame();
        if (!frame) {
            ADD_FAILURE() << "the connection ended before frame " << last;
            break;
        }
        frames.push_back(std::move(*frame));
    }
    return frames;
}

TEST_F(PageFixture, ANewcomerGetsTheKeyframeAndTheChangesSinceInOrder)
{
    startServer();
    backend.emitFrame(makeFrame(1));
    backend.emitFrame(makeChange(2, 1));
    backend.emitFrame(makeFrame(3));
    backend.emitFrame(makeChange(4, 3));
    backend.emitFrame(makeChange(5, 4));
    auto client = connect();
    const std::vector<ReceivedFrame> frames = framesThrough(*client, 5);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].number, 3u);
    EXPECT_EQ(frames[2].x, 5u);
    EXPECT_EQ(frames[2].w, 10u);
    EXPECT_EQ(frames[2].format, 1u);
    EXPECT_EQ(frames[2].pixels, *makeChange(5, 4).bytes);
    expectUnbrokenThread(frames);
    EXPECT_EQ(backend.keyframeRequests(), 0u);
}

TEST_F(PageFixture, AChangeToAFrameTheClientLacksIsHeldBackUntilAKeyframe)
{
    startServer();
    auto client = connect();
    ASSERT_TRUE(backend.waitForWatchers(1));
    backend.emitFrame(makeFrame(1));
    backend.emitFrame(makeChange(3, 2)); // frame 2 never came
    backend.emitFrame(makeChange(4, 3));
    ASSERT_TRUE(backend.waitForKeyframeRequests(1));
    backend.emitFrame(makeFrame(5));
    backend.emitFrame(makeChange(6, 5));
    const std::vector<ReceivedFrame> frames = framesThrough(*client, 6);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].number, 5u);
    expectUnbrokenThread(frames);
    EXPECT_EQ(backend.keyframeRequests(), 1u) << "one request while waiting";
}

// Neither client reads while the phone emits (16 MB at once): both fall behind, neither sees a torn
// picture.
TEST_F(PageFixture, AClientThatFallsBehindOnChangesWaitsForAKeyframe)
{
    startServer();
    auto slow = connect(64 * 1024);
    auto fast = connect();
    ASSERT_TRUE(backend.waitForWatchers(2));
    constexpr std::uint32_t kChanges = 64;
    constexpr std::size_t kChangeBytes = 256 * 1024;
    std::thread phone([&] {
        backend.emitFrame(makeFrame(1, kChangeBytes));
        for (std::uint32_t n = 2; n <= kChanges; ++n)
            backend.emitFrame(makeChange(n, n - 1, kChangeBytes));
    });
    phone.join();
    ASSERT_TRUE(backend.waitForKeyframeRequests(1));
    backend.emitFrame(makeFrame(kChanges + 1));
    const std::vector<ReceivedFrame> fastFrames = framesThrough(*fast, kChanges + 1);
    expectUnbrokenThread(fastFrames);
    const std::vector<ReceivedFrame> slowFrames = framesThrough(*slow, kChanges + 1);
    expectUnbrokenThread(slowFrames);
    EXPECT_LT(slowFrames.size(), std::size_t(kChanges)) << "changes it could not take were let go";
}

TEST_F(PageFixture, AClientThatLetsItsMessagesPileUpIsDropped)
{
    ombrel::sim::page::ServerOptions options;
    options.maxQueuedMessages = 8;
    startServer(options);
    auto slow = connect(64 * 1024);
    ASSERT_TRUE(backend.waitForWatchers(1));
    constexpr std::size_t kMessages = 200;
    const std::string filler(64 * 1024, 'x');
    for (std::size_t n = 0; n < kMessages; ++n)
        backend.emitMessage({{"type", "trace"}, {"events", {{{"event", "filler"}, {"n", n}, {"text", filler}}}}});
    const auto [frames, texts] = slow->readToEnd();
    EXPECT_LT(texts, kMessages);
    if (slow->ended() == websocket::error::closed) {
        // Closed with a word when it read far enough to take the close frame, else cut.
        const auto& reason = slow->closeReason().reason;
        EXPECT_NE(std::string(reason.data(), reason.size()).find("too slow"), std::string::npos);
    }
    EXPECT_TRUE(backend.waitForWatchers(0));
    // The server goes on serving.
    auto next = connect();
    backend.emitMessage({{"type", "trace"}, {"events", json::array()}});
    EXPECT_FALSE(next->readType("trace").is_null());
}

TEST_F(PageFixture, BackendMessagesReachEveryClientEvenWithBytesThatAreNotUtf8)
{
    startServer();
    auto a = connect();
    auto b = connect();
    // A bulletin as another program sent it: its bytes go out replaced, and nothing breaks.
    backend.emitMessage({{"type", "trace"}, {"events", {{{"event", "bulletinShown"}, {"message", "caf\xe9"}}}}});
    for (auto* client : {a.get(), b.get()}) {
        const json trace = client->readType("trace");
        ASSERT_FALSE(trace.is_null());
        EXPECT_EQ(trace["events"][0]["event"], "bulletinShown");
        EXPECT_EQ(trace["events"][0]["message"], "caf\xef\xbf\xbd");
    }
}

TEST_F(PageFixture, AClientGoneMidFrameIsCleanedUpWithoutHarmToOthers)
{
    startServer();
    auto gone = connect(16 * 1024);
    auto stays = connect();
    ASSERT_TRUE(backend.waitForWatchers(2));
    // Frames far larger than what the kernel holds: the server is mid-write to `gone`.
    for (std::uint32_t n = 1; n <= 4; ++n)
        backend.emitFrame(makeFrame(n, 4 * 1024 * 1024));
    gone->closeAbruptly();
    ASSERT_TRUE(backend.waitForWatchers(1));
    EXPECT_GT(framesUntil(*stays, 4), 0u);
    backend.emitFrame(makeFrame(5, 1024));
    EXPECT_EQ(stays->readFrame()->number, 5u);
    // And the one that stays now drives.
    stays->sendText(R"({"type":"touch","phase":"down","x":10,"y":20})");
    EXPECT_EQ(stays->readType("reply")["ok"], true);
    EXPECT_EQ(backend.commands().size(), 1u);
}

TEST_F(PageFixture, TheBackendHearsHowManyWatchAsClientsComeAndGo)
{
    startServer();
    auto a = connect();
    ASSERT_TRUE(backend.waitForWatchers(1));
    auto b = connect();
    ASSERT_TRUE(backend.waitForWatchers(2));
    a->closeNicely();
    ASSERT_TRUE(backend.waitForWatchers(1));
    b->closeAbruptly();
    ASSERT_TRUE(backend.waitForWatchers(0));
    EXPECT_EQ(backend.watcherCounts(), (std::vector<std::size_t>{1, 2, 1, 0}));
}

TEST_F(PageFixture, StoppingWithClientsConnectedEndsTheirConnectionsAndLetsTheBackendGo)
{
    startServer();
    auto idle = connect();
    auto stuck = connect(16 * 1024);
    ASSERT_TRUE(backend.waitForWatchers(2));
    backend.emitFrame(makeFrame(1, 8 * 1024 * 1024)); // `stuck` takes none of it
    server->stop();
    EXPECT_EQ(backend.listenerCount(), 0u);
    EXPECT_EQ(backend.watcherCounts().back(), 0u);
    idle->readToEnd();
    stuck->readToEnd();
    EXPECT_TRUE(idle->ended());
    EXPECT_TRUE(stuck->ended());
    // A second stop, and the destructor's, do nothing.
    server->stop();
}

TEST_F(PageFixture, HandshakesFromOtherSitesOtherPathsOrPastTheLimitAreRefused)
{
    ombrel::sim::page::ServerOptions options;
    options.maxClients = 2;
    startServer(options);
    const std::string self = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(handshakeStatus(port, "/ws", "http://elsewhere.example"), 403u);
    EXPECT_EQ(handshakeStatus(port, "/elsewhere", ""), 404u);
    auto a = connect();
    EXPECT_EQ(handshakeStatus(port, "/ws", self), 101u);
    // The handshake's client came and went.
    ASSERT_TRUE(backend.waitForCounts([](const auto& counts) { return counts == std::vector<std::size_t>{1, 2, 1}; }));
    auto b = connect();
    EXPECT_EQ(handshakeStatus(port, "/ws", ""), 503u);
}

TEST_F(PageFixture, StartRefusesAnAddressItCannotUse)
{
    ombrel::sim::page::ServerOptions options;
    options.address = "not an address";
    ombrel::sim::page::Server bad(backend, options);
    EXPECT_TRUE(std::holds_alternative<std::string>(bad.start()));
    startServer();
    options.address = "127.0.0.1";
    options.port = port; // taken
    ombrel::sim::page::Server second(backend, options);
    EXPECT_TRUE(std::holds_alternative<std::string>(second.start()));
}

} // namespace
} // namespace ombrel::page_testing

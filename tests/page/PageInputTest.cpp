// Input from the page's clients: only good messages from the driver reach the phone; bad ones,
// floods and watchers' input are refused to that client alone and change nothing.

#include "tests/page/PageFixture.h"

#include <chrono>
#include <thread>

namespace ombrel::page_testing {
namespace {

using nlohmann::json;

// A valid driver touch, sent after refusals to show that the connection still works and input
// still reaches the phone.
const char* const kTouch = R"({"type":"touch","phase":"down","x":10,"y":20})";

TEST_F(PageFixture, EachFormOfInputReachesThePhoneAsSentAndItsAnswerComesBack)
{
    startServer();
    auto driver = connect();
    // Edge values that must be accepted: a move at x -1000 and y 10000 (the bad cases put y
    // -1000.5 outside the range), a seq of 4294967295 (4294967296 is refused), a non-ASCII title,
    // a newline in a bulletin's message and an empty path.
    const json messages[] = {
        {{"type", "touch"}, {"phase", "down"}, {"x", 160}, {"y", 520.5}},
        {{"type", "touch"}, {"phase", "move"}, {"x", -1000}, {"y", 10000}},
        {{"type", "touch"}, {"phase", "up"}, {"x", 0}, {"y", 0}},
        {{"type", "touch"}, {"phase", "cancel"}, {"x", 1}, {"y", 1}},
        {{"type", "touch"}, {"phase", "move"}, {"x", 1}, {"y", 1}, {"seq", 4294967295u}},
        {{"type", "button"}, {"name", "lock"}},
        {{"type", "button"}, {"name", "home"}},
        {{"type", "button"}, {"name", "restart"}},
        {{"type", "button"}, {"name", "keypad-dismiss"}},
        {{"type", "button"}, {"name", "passcode"}, {"code", "0123"}},
        {{"type", "button"}, {"name", "bulletin"}, {"app", "com.apple.MobileSMS"}, {"title", "Zoë"}, {"message", "line one\nline two"}},
        {{"type", "button"}, {"name", "media"}, {"on", true}},
        {{"type", "button"}, {"name", "charging"}, {"on", false}},
        {{"type", "pane"}, {"action", "show"}, {"path", json::array()}},
        {{"type", "pane"}, {"action", "tap"}, {"path", {"Ombrel"}}, {"row", "Font"}},
        {{"type", "pane"}, {"action", "slide"}, {"path", {"Ombrel", "Track & Icons"}}, {"row", "Thumb Size"}, {"value", 90}},
        {{"type", "pane"}, {"action", "type"}, {"path", {"Ombrel"}}, {"row", "Clock Offset"}, {"value", "12"}},
    };
    int id = 0;
    // Taken by value, so adding the id below leaves the array untouched and `sent` keeps the form
    // without it.
    for (json message : messages) {
        SCOPED_TRACE(message.dump());
        const json sent = message;
        // Ids run 1, 2, 3 and so on, matching the number of commands the phone should have seen
        // after each message.
        message["id"] = ++id;
        driver->sendText(message.dump());
        const json reply = driver->readType("reply");
        EXPECT_EQ(reply["id"], id);
        EXPECT_EQ(reply["ok"], true);
        // An assert, since back() below would compare the wrong command if one were missing or
        // extra.
        ASSERT_EQ(backend.commands().size(), static_cast<std::size_t>(id));
        EXPECT_EQ(backend.commands().back(), sent); // the id is the page's, not the phone's
    }
    // The phone's refusal comes back as it said it, with the client's id.
    backend.setAnswer({{"ok", false}, {"error", "no keypad up"}, {"type", "mine"}});
    driver->sendText(R"({"type":"button","name":"passcode","code":"1234","id":"p1"})");
    EXPECT_EQ(driver->readType("reply"), (json{{"type", "reply"}, {"id", "p1"}, {"ok", false}, {"error", "no keypad up"}}));
}

// Until `done`; false after a minute (against hangs, not timing).
template<class F>
bool waitUntil(F&& done)
{
    // 6000 sleeps of 10 ms cap the wait at a minute; the last call to done() decides, so a
    // condition met during the final sleep still counts.
    for (int i = 0; i < 6000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return done();
}

// The server never waits for the phone's answer: a Settings page slow to answer holds up no touch,
// and an answer that comes after its client (or the server) has gone goes nowhere.
TEST_F(PageFixture, ASlowAnswerHoldsUpNoTouch)
{
    startServer();
    auto driver = connect();
    // Answers to pane commands are held until releaseAnswers, while the touch's answer is not.
    backend.holdAnswers("pane");
    driver->sendText(R"({"type":"pane","action":"show","path":[],"id":"slow"})");
    driver->sendText(R"({"type":"touch","phase":"down","x":1,"y":2,"id":"touch"})");
    // The touch, sent second, is answered first, so the held pane answer blocks nothing behind it.
    EXPECT_EQ(driver->readType("reply")["id"], "touch");
    EXPECT_EQ(backend.commands().size(), 2u) << "both reached the phone, in order";
    EXPECT_EQ(backend.commands()[0]["type"], "pane");
    backend.releaseAnswers();
    EXPECT_EQ(driver->readType("reply")["id"], "slow");

    backend.holdAnswers("pane");
    driver->sendText(R"({"type":"pane","action":"show","path":[]})");
    // Three commands: the two above and this pane. Waiting for it makes its answer truly pending
    // when the client goes.
    ASSERT_TRUE(waitUntil([&] { return backend.commands().size() == 3; }));
    driver->closeAbruptly();
    // The server has dropped the client before the held answer is let go.
    ASSERT_TRUE(backend.waitForWatchers(0));
    backend.releaseAnswers(); // to no one
    // A fresh client still gets its hello, so the answer with no one to take it left the server
    // working.
    auto next = connect();
    backend.holdAnswers("pane");
    next->sendText(R"({"type":"pane","action":"show","path":[]})");
    ASSERT_TRUE(waitUntil([&] { return backend.commands().size() == 4; }));
    // The server is stopped and destroyed with an answer still held; releasing it afterwards must
    // not reach the freed server.
    server->stop();
    server.reset();
    backend.releaseAnswers(); // after the server has gone
}

TEST_F(PageFixture, BadInputGetsAnErrorAndReachesNothing)
{
    startServer();
    auto driver = connect();
    auto watcher = connect();
    // Two watchers before any bad input, so watcherCounts at the end, still {1, 2}, shows the
    // refusals changed no count.
    ASSERT_TRUE(backend.waitForWatchers(2));
    struct Case {
        std::string text;
        json request; // the type echoed, when the message named one of ours
        std::string error;
    };
    // 1000 nested arrays: refused as "not a JSON object", the same error as a shallow array gets.
    const std::string deep = std::string(1000, '[') + std::string(1000, ']');
    // Just over 5000 bytes: past the 4096-byte limit but answered with an error, unlike the 100 KB
    // message in the next test, which ends the connection.
    const std::string huge = R"({"type":"touch","phase":"down","x":1,"y":2,"pad":")" + std::string(5000, 'p') + "\"}";
    std::string manyPages = R"({"type":"pane","action":"show","path":[)";
    // Seventeen titles, one past the limit of 16, joined by commas, with none before the first.
    for (int i = 0; i < 17; ++i)
        manyPages += std::string(i ? "," : "") + "\"Page\"";
    manyPages += "]}";
    // "request" echoes the type only when it is one the server knows; for no type, a non-string
    // type or an unknown one it stays null.
    const Case cases[] = {
        {"not json", nullptr, "not JSON"},
        {"", nullptr, "not JSON"},
        {R"({"type":"touch","phase":"down","x":1,"y":2)", nullptr, "not JSON"},
        {"[1,2]", nullptr, "not a JSON object"},
        {R"("touch")", nullptr, "not a JSON object"},
        {deep, nullptr, "not a JSON object"},
        {huge, nullptr, "message too large (at most 4096 bytes)"},
        {R"({"phase":"down","x":1,"y":2})", nullptr, "no type"},
        {R"({"type":7})", nullptr, "no type"},
        {R"({"type":"fly"})", nullptr, "unknown type"},
        {R"({"type":"touch","phase":"down","x":"abc","y":2})", "touch", "x: not a number"},
        {R"({"type":"touch","phase":"down","x":"NaN","y":2})", "touch", "x: not a number"},
        {R"({"type":"touch","phase":"down","x":1e300,"y":2})", "touch", "x: out of range"},
        {R"({"type":"touch","phase":"down","x":1,"y":-1000.5})", "touch", "y: out of range"},
        {R"({"type":"touch","phase":"down","x":true,"y":2})", "touch", "x: not a number"},
        {R"({"type":"touch","phase":"down","x":null,"y":2})", "touch", "x: not a number"},
        {R"({"type":"touch","phase":"down","x":1})", "touch", "missing field y"},
        {R"({"type":"touch","phase":"hover","x":1,"y":2})", "touch", "phase: not down, move, up or cancel"},
        {R"({"type":"touch","phase":"down","x":{"a":[1,{"b":[2]}]},"y":2})", "touch", "x: not a number"},
        {R"({"type":"touch","phase":"down","x":1,"y":2,"z":3})", "touch", "unknown field z"},
        {R"({"type":"touch","phase":"down","x":1,"y":2,"seq":-1})", "touch", "seq: out of range"},
        {R"({"type":"touch","phase":"down","x":1,"y":2,"seq":4294967296})", "touch", "seq: out of range"},
        {R"({"type":"touch","phase":"down","x":1,"y":2,"seq":1.5})", "touch", "seq: not a whole number"},
        {R"({"type":"touch","phase":"down","x":1,"y":2,"seq":"7"})", "touch", "seq: not a whole number"},
        {R"({"type":"keyframe","x":1})", "keyframe", "unknown field x"},
        {R"({"type":"drawn"})", "drawn", "missing field number"},
        {R"({"type":"drawn","number":-3})", "drawn", "number: out of range"},
        {R"({"type":"touch","phase":"down","x":1,"y":2,"id":{"a":1}})", "touch", "id: not a short string or an integer"},
        {R"({"type":"button"})", "button", "missing field name"},
        {R"({"type":"button","name":"explode"})", "button", "unknown name"},
        {R"({"type":"button","name":"lock","code":"1"})", "button", "unknown field code"},
        {R"({"type":"button","name":"passcode"})", "button", "missing field code"},
        {R"({"type":"button","name":"passcode","code":"12a4"})", "button", "code: not digits"},
        {R"({"type":"button","name":"passcode","code":1234})", "button", "code: not text"},
        {R"({"type":"button","name":"passcode","code":"12345678901234567"})", "button", "code: longer than 16 bytes"},
        {R"({"type":"button","name":"bulletin","app":"a","title":"b"})", "button", "missing field message"},
        {R"({"type":"button","name":"bulletin","app":"a","title":"b\u0001","message":""})", "button", "title: holds control characters"},
        {R"({"type":"button","name":"media","on":"yes"})", "button", "on: not true or false"},
        {R"({"type":"pane","action":"delete","path":[]})", "pane", "unknown action"},
        {R"({"type":"pane","action":"show","path":"Ombrel"})", "pane", "path: not a list"},
        {manyPages, "pane", "path: more than 16 pages"},
        {R"({"type":"pane","action":"show","path":["Ombrel",3]})", "pane", "path: a page title not text"},
        {R"({"type":"pane","action":"show","path":[""]})", "pane", "path: an empty page title"},
        {R"({"type":"pane","action":"tap","path":[]})", "pane", "missing field row"},
        {R"({"type":"pane","action":"tap","path":[],"row":")" + std::string(300, 'r') + "\"}", "pane", "row: longer than 256 bytes"},
        {R"({"type":"pane","action":"slide","path":[],"row":"Size","value":"5"})", "pane", "value: not a number"},
        {R"({"type":"drive","now":true})", "drive", "unknown field now"},
    };
    // Errors are read one per case, in order, so each error is matched to the message that caused
    // it.
    for (const Case& c : cases) {
        // Trimmed to 120 characters so the deep and huge cases do not flood the trace.
        SCOPED_TRACE(c.text.substr(0, 120));
        driver->sendText(c.text);
        const json error = driver->readType("error");
        EXPECT_EQ(error["error"], c.error);
        EXPECT_EQ(error["request"], c.request);
    }
    // Input is text; bytes that are not UTF-8 in a binary message are refused the same way.
    driver->sendBinary(std::string(R"({"type":"touch","phase":"down","x":1,"y":2,"t":"\xff"})"));
    EXPECT_EQ(driver->readType("error")["error"], "input is text: JSON objects");
    // Not one of the bad messages, text or binary, reached the phone.
    EXPECT_TRUE(backend.commands().empty());
    EXPECT_EQ(backend.watcherCounts(), (std::vector<std::size_t>{1, 2}));
    // Nothing changed: the watcher still watches, the driver still drives.
    driver->sendText(kTouch);
    EXPECT_EQ(driver->readType("reply")["ok"], true);
    EXPECT_EQ(backend.commands().size(), 1u);
}

TEST_F(PageFixture, TextThatIsNotUtf8OrFarTooLargeEndsOnlyThatConnection)
{
    startServer();
    struct Case {
        std::string text;
        websocket::close_code code;
    };
    // Text that is not UTF-8 ends the connection with bad_payload, and a 100 KB message ends it
    // with too_big.
    const Case cases[] = {
        {"{\"type\":\"touch\",\"phase\":\"d\xc3\x28wn\",\"x\":1,\"y\":2}", websocket::close_code::bad_payload},
        {R"({"type":"button","name":"bulletin","app":"a","title":"b","message":")" + std::string(100 * 1024, 'm') + "\"}",
         websocket::close_code::too_big},
    };
    // Connected before the senders and used at the end to show that only each sender's connection
    // ended.
    auto other = connect();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        // A fresh sender for each case, since each case ends its connection.
        auto sender = connect();
        // The server may end the connection on a message far too large before it has all of it.
        const beast::error_code written = sender->sendTextTheServerMayCut(c.text);
        // Success, a broken pipe or a reset are all accepted, as the server may close before
        // reading the whole message.
        EXPECT_TRUE(!written || written == asio::error::broken_pipe || written == asio::error::connection_reset)
            << written.message();
        // Reading to the end takes in the close frame, so closeReason holds the server's code.
        sender->readToEnd();
        // The server's close frame came with its code (the server may be gone before our reply).
        EXPECT_EQ(sender->closeReason().code, c.code);
    }
    EXPECT_TRUE(backend.commands().empty());
    other->sendText(kTouch);
    EXPECT_EQ(other->readType("reply")["ok"], true);
}

TEST_F(PageFixture, AFloodIsRefusedPastTheBurstWithOneError)
{
    ombrel::sim::page::ServerOptions options;
    // A burst of 500 with the clock frozen means exactly 500 tokens for the whole test; the queue
    // limit is raised so the answers piling up for this client stay under it.
    options.inputBurst = 500;
    options.inputPerSecond = 500;
    options.maxQueuedMessages = 100000;
    const auto frozen = std::chrono::steady_clock::now();
    options.clock = [frozen] { return frozen; }; // no token comes back during the test
    startServer(options);
    auto driver = connect();
    // 600 messages, 100 past the burst.
    for (int n = 0; n < 600; ++n)
        driver->sendText(json({{"type", "touch"}, {"phase", "move"}, {"x", n}, {"y", 1}}).dump());
    std::size_t replies = 0, errors = 0;
    // Stops at 501: 500 replies and one error; the other 99 messages get nothing, so reading on
    // would only wait.
    while (replies + errors < 501) {
        const auto message = driver->read();
        ASSERT_TRUE(message);
        const json text = json::parse(message->data);
        if (text["type"] == "reply")
            ++replies;
        if (text["type"] == "error") {
            ++errors;
            EXPECT_EQ(text["error"], "too many messages: slow down");
        }
    }
    EXPECT_EQ(replies, 500u);
    EXPECT_EQ(errors, 1u);
    // The error answered the 501st message; the rest of the flood is dropped in silence and the
    // clock stands still, so nothing more can reach the phone.
    EXPECT_EQ(backend.commands().size(), 500u);
    // The commands that passed are the first 500, x 0 to 499, in order.
    EXPECT_EQ(backend.commands().back()["x"], 499);
}

TEST_F(PageFixture, WatchersInputIsRefusedAndTheDriverIsHandedOnOrTakenOver)
{
    startServer();
    auto a = connect();
    auto b = connect();
    auto c = connect();
    ASSERT_TRUE(backend.waitForWatchers(3));

    // b connected second, so it watches and its touch is refused with the type echoed.
    b->sendText(kTouch);
    json refused = b->readType("error");
    EXPECT_EQ(refused["error"], "watching: another client drives");
    EXPECT_EQ(refused["request"], "touch");
    // The refusal echoes the id as well as the type.
    c->sendText(R"({"type":"pane","action":"show","path":[],"id":4})");
    refused = c->readType("error");
    EXPECT_EQ(refused["request"], "pane");
    EXPECT_EQ(refused["id"], 4);
    EXPECT_TRUE(backend.commands().empty());
    // What a watcher has drawn paces nothing; the driver's does. Neither is answered.
    c->sendText(R"({"type":"drawn","number":9})");
    a->sendText(R"({"type":"drawn","number":7,"id":"d"})");
    // Asking for a keyframe changes nothing on the phone: watchers may.
    c->sendText(R"({"type":"keyframe","id":5})");
    EXPECT_EQ(c->readType("reply"), (json{{"type", "reply"}, {"id", 5}, {"ok", true}}));
    // One request, c's, even though c only watches.
    EXPECT_EQ(backend.keyframeRequests(), 1u);
    // The wait is needed because the driver's drawn message gets no answer; only the driver's 7 is
    // there, and the watcher's 9 is not.
    ASSERT_TRUE(waitUntil([&] { return !backend.framesDrawn().empty(); }));
    EXPECT_EQ(backend.framesDrawn(), std::vector<std::uint32_t>{7});
    EXPECT_TRUE(backend.commands().empty());

    // The driver goes: the oldest of the others drives, and everyone is told.
    a->closeAbruptly();
    json told = b->readType("driver");
    EXPECT_EQ(told, (json{{"type", "driver"}, {"driver", true}, {"clients", 2}}));
    told = c->readType("driver");
    EXPECT_EQ(told, (json{{"type", "driver"}, {"driver", false}, {"clients", 2}}));
    b->sendText(kTouch);
    EXPECT_EQ(b->readType("reply")["ok"], true);
    EXPECT_EQ(backend.commands().size(), 1u);

    // A watcher asks to drive and takes over.
    c->sendText(R"({"type":"drive","id":7})");
    EXPECT_EQ(c->readType("reply"), (json{{"type", "reply"}, {"id", 7}, {"ok", true}}));
    // b is told that it no longer drives.
    EXPECT_EQ(b->readType("driver")["driver"], false);
    b->sendText(kTouch);
    EXPECT_EQ(b->readType("error")["error"], "watching: another client drives");
    c->sendText(kTouch);
    EXPECT_EQ(c->readType("reply")["ok"], true);
    // Two commands: b's touch while it drove and c's after it took over.
    EXPECT_EQ(backend.commands().size(), 2u);
}

} // namespace
} // namespace ombrel::page_testing

/*
 * Keeps the connected clients and the driver, and routes traffic both ways. received checks each
 * message against the client's flood bucket and checkInput, then handles drive, drawn and keyframe
 * itself and passes other input from the driver to the backend. frame and message fan backend
 * output out to every client. joined and left keep m_clients and m_driver in step and tell the
 * backend how many are watching. Backend replies return through the shared Link, so a reply that
 * arrives after the hub is destroyed finds null pointers instead of a freed hub.
 */
#include "sim/page/Hub.h"

#include "sim/page/Client.h"
#include "sim/page/InputCheck.h"

#include <algorithm>

namespace ombrel::sim::page {

namespace {

using nlohmann::json;

constexpr int kProtocolVersion = 1;

// Backend texts may hold bytes that are not UTF-8 (a bulletin as another program sent it): they go
// out replaced, never as an exception on the server's thread.
std::shared_ptr<const std::string> textOf(const json& message)
{
    // dump(-1, ...) writes compact JSON on one line. The shared string lets message hand one copy
    // to every client.
    return std::make_shared<const std::string>(message.dump(-1, ' ', false, json::error_handler_t::replace));
}

} // namespace

Hub::Hub(asio::io_context& io, Backend& backend, ServerOptions options)
    : m_backend(backend), m_options(std::move(options)), m_link(std::make_shared<Link>())
{
    m_link->io = &io;
    m_link->hub = this;
}

Hub::~Hub()
{
    // Because this runs under the mutex, a reply callback on a backend thread either posts before
    // this point or sees null and drops its answer.
    std::lock_guard lock(m_link->mutex);
    m_link->io = nullptr;
    m_link->hub = nullptr;
}

TokenBucket::Clock::time_point Hub::now() const
{
    // A clock set in the options replaces the steady clock for every bucket reading.
    return m_options.clock ? m_options.clock() : TokenBucket::Clock::now();
}

TokenBucket Hub::newBucket() const
{
    return TokenBucket(m_options.inputBurst, m_options.inputPerSecond, now());
}

void Hub::send(Client& client, const json& message)
{
    client.sendText(textOf(message));
}

void Hub::refuse(Client& client, const std::string& error, const json& request, const json& id)
{
    json message{{"type", "error"}, {"error", error}, {"request", request}};
    // A null id stays out of the message, so a client that sent no id gets no id field back.
    if (!id.is_null())
        message["id"] = id;
    send(client, message);
}

void Hub::announceDriver(const Client* except)
{
    for (const auto& client : m_clients) {
        // except skips the client that joined has just greeted, since its hello already carries
        // the same facts.
        if (client.get() != except)
            send(*client, {{"type", "driver"}, {"driver", client.get() == m_driver}, {"clients", m_clients.size()}});
    }
}

void Hub::joined(const std::shared_ptr<Client>& client)
{
    m_clients.push_back(client);
    // The first client into an empty hub drives.
    if (!m_driver)
        m_driver = client.get();
    send(*client, {{"type", "hello"},
                   {"version", kProtocolVersion},
                   {"driver", m_driver == client.get()},
                   {"clients", m_clients.size()},
                   {"maxMessageBytes", kMaxInputBytes}});
    for (const json& state : m_backend.currentState())
        send(*client, state);
    for (const Frame& frame : m_backend.currentFrames())
        client->offerFrame(frame);
    announceDriver(client.get());
    // Tells the backend the new count, for example 2 after a second client joins.
    m_backend.watchers(m_clients.size());
}

void Hub::left(Client& client)
{
    const auto found = std::find_if(m_clients.begin(), m_clients.end(), [&](const auto& c) { return c.get() == &client; });
    if (found == m_clients.end())
        return;
    m_clients.erase(found);
    if (m_driver == &client)
        m_driver = m_clients.empty() ? nullptr : m_clients.front().get();
    // nullptr means everyone left is told, including a newly chosen driver.
    announceDriver(nullptr);
    m_backend.watchers(m_clients.size());
}

void Hub::received(Client& client, const std::string& data, bool text)
{
    // The flood guard comes first, so a flood costs no parsing; one error tells of it, the rest of
    // the flood is dropped without a word (answering each would flood the client in turn).
    if (!client.bucket().take(now())) {
        // Only the first refused message of a run is answered. flooding resets at the next message
        // the bucket lets through.
        if (!client.flooding())
            refuse(client, "too many messages: slow down", nullptr, nullptr);
        client.flooding() = true;
        return;
    }
    client.flooding() = false;
    if (!text) {
        refuse(client, "input is text: JSON objects", nullptr, nullptr);
        return;
    }
    auto checked = checkInput(data);
    if (const auto* refusal = std::get_if<InputRefusal>(&checked)) {
        refuse(client, refusal->error, refusal->request, refusal->id);
        return;
    }
    const Input& input = std::get<Input>(checked);
    if (input.type == "drive") {
        if (m_driver != &client) {
            m_driver = &client;
            announceDriver(nullptr);
        }
        send(client, {{"type", "reply"}, {"id", input.id}, {"ok", true}});
        return;
    }
    if (input.type == "drawn") {
        // Only the driver's pace counts; never answered (it comes with every frame).
        if (m_driver == &client)
            m_backend.frameDrawn(input.message["number"].get<std::uint32_t>());
        return;
    }
    if (input.type == "keyframe") {
        // Anyone may ask: it changes nothing on the phone.
        m_backend.requestKeyframe();
        send(client, {{"type", "reply"}, {"id", input.id}, {"ok", true}});
        return;
    }
    if (m_driver != &client) {
        refuse(client, "watching: another client drives", input.type, input.id);
        return;
    }
    // The answer comes back by way of the server's thread, to the client if it is still there.
    std::weak_ptr<Client> weak = client.weak_from_this();
    auto reply = [link = m_link, weak, id = input.id](json answer) {
        std::lock_guard lock(link->mutex);
        // The hub has been destroyed, so there is no io_context to post to.
        if (!link->io)
            return;
        asio::post(*link->io, [link, weak, id, answer = std::move(answer)]() mutable {
            auto client = weak.lock();
            // Checked again when the posted work runs, since the client or the hub may have gone
            // after the post.
            if (client && link->hub)
                link->hub->answer(*client, id, std::move(answer));
        });
    };
    try {
        m_backend.command(input.message, reply);
    } catch (const std::exception& error) {
        // When the backend throws, the client still gets an answer, through the same path as a
        // normal reply.
        reply({{"ok", false}, {"error", std::string("the phone failed: ") + error.what()}});
    }
}

void Hub::answer(Client& client, const json& id, json answer)
{
    // A reply that is not an object, such as null, cannot take type and id fields, so it becomes a
    // failure.
    if (!answer.is_object())
        answer = {{"ok", false}, {"error", "the phone gave no answer"}};
    // Set after the backend's own fields, so any type or id the backend wrote is overwritten.
    answer["type"] = "reply";
    answer["id"] = id;
    send(client, answer);
}

void Hub::keyframeWanted()
{
    m_backend.requestKeyframe();
}

void Hub::frame(const Frame& frame)
{
    for (const auto& client : m_clients)
        client->offerFrame(frame);
}

void Hub::message(const json& message)
{
    const auto text = textOf(message);
    for (const auto& client : m_clients)
        client->sendText(text);
}

void Hub::closeAll()
{
    // The backend hears of zero watchers only if someone was watching.
    const bool watched = !m_clients.empty();
    for (const auto& client : m_clients)
        client->closeNow();
    m_clients.clear();
    m_driver = nullptr;
    if (watched)
        m_backend.watchers(0);
}

} // namespace ombrel::sim::page

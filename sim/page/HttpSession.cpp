/*
 * Serves one TCP connection as a loop of read, answer and write. read arms a fresh parser with
 * size limits and a timeout. onRead either hands a WebSocket upgrade to upgrade or builds a
 * response with answer. write sends that response and then reads the next request, unless the
 * response asks to close. Every async handler captures shared_from_this, so the session lives only
 * while an operation of its own is pending. An accepted upgrade moves the stream into a Client,
 * and this session starts no further reads.
 */
#include "sim/page/HttpSession.h"

#include "sim/page/Client.h"
#include "sim/page/Hub.h"
#include "sim/page/StaticFiles.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace ombrel::sim::page {

namespace {

constexpr std::chrono::seconds kReadTimeout{30};
// A request for a file has no business being large.
constexpr std::uint32_t kMaxHeaderBytes = 8 * 1024;
// A body beyond this ends the read with an error, which onRead answers by letting the connection
// drop.
constexpr std::uint64_t kMaxBodyBytes = 16 * 1024;
constexpr std::string_view kSocketPath = "/ws";

std::string_view view(beast::string_view text)
{
    return {text.data(), text.size()};
}

std::string_view pathOf(std::string_view target)
{
    // Drops any query or fragment, so "/ws?x=1" gives "/ws". When neither mark is present, npos
    // keeps the whole target.
    return target.substr(0, target.find_first_of("?#"));
}

// Browsers send Origin with every WebSocket handshake; a page of another site would name itself
// there. Clients that are not browsers send none.
bool sameOrigin(const http::request<http::string_body>& request)
{
    const auto origin = request.find(http::field::origin);
    if (origin == request.end())
        return true;
    return view(origin->value()) == "http://" + std::string(view(request[http::field::host]));
}

std::optional<std::string> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The stream check above only catches a failed open; bad() catches a read that fails partway.
    if (in.bad())
        return std::nullopt;
    return std::move(bytes).str();
}

} // namespace

HttpSession::HttpSession(tcp::socket socket, Hub& hub, const std::filesystem::path& wwwFolder, std::size_t maxQueued)
    : m_stream(std::move(socket)), m_hub(hub), m_wwwFolder(wwwFolder), m_maxQueued(maxQueued)
{
}

void HttpSession::read()
{
    // A parser serves one message only, so each request gets a new one, and its limits must be set
    // before reading starts.
    m_parser.emplace();
    m_parser->header_limit(kMaxHeaderBytes);
    m_parser->body_limit(kMaxBodyBytes);
    m_stream.expires_after(kReadTimeout);
    http::async_read(m_stream, m_buffer, *m_parser, [self = shared_from_this()](beast::error_code error, std::size_t) {
        self->onRead(error);
    });
}

void HttpSession::onRead(beast::error_code error)
{
    // The peer closed cleanly between requests, so the sending side is shut as well.
    if (error == http::error::end_of_stream) {
        beast::error_code ignored;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        return;
    }
    if (error)
        return; // a timeout, a malformed or oversized request: the connection just ends
    // release hands the parsed message over; the next read emplaces a new parser.
    Request request = m_parser->release();
    if (websocket::is_upgrade(request)) {
        upgrade(std::move(request));
        return;
    }
    write(std::make_shared<Response>(answer(request)));
}

void HttpSession::upgrade(Request request)
{
    // Each refusal turns keep-alive off, so write shuts the socket after sending instead of
    // reading again.
    auto refuse = [&](http::status status, std::string_view why) {
        auto response = std::make_shared<Response>(status, request.version());
        response->set(http::field::content_type, "text/plain; charset=utf-8");
        response->body() = std::string(why) + "\n";
        response->keep_alive(false);
        response->prepare_payload();
        write(response);
    };
    if (pathOf(view(request.target())) != kSocketPath)
        return refuse(http::status::not_found, "not found");
    if (!sameOrigin(request))
        return refuse(http::status::forbidden, "another site's page may not connect");
    if (m_hub.full())
        return refuse(http::status::service_unavailable, "too many clients");
    // The stream moves into the Client, which gets its own flood bucket; this session then owns no
    // usable socket.
    auto client = std::make_shared<Client>(std::move(m_stream), m_hub, m_maxQueued, m_hub.newBucket());
    client->accept(std::move(request));
}

HttpSession::Response HttpSession::answer(const Request& request) const
{
    Response response(http::status::ok, request.version());
    response.keep_alive(request.keep_alive());
    response.set(http::field::server, "ombrel");
    auto plain = [&](http::status status, std::string_view text) {
        response.result(status);
        response.set(http::field::content_type, "text/plain; charset=utf-8");
        response.body() = std::string(text) + "\n";
    };

    const bool head = request.method() == http::verb::head;
    if (request.method() != http::verb::get && !head) {
        plain(http::status::method_not_allowed, "method not allowed");
        response.set(http::field::allow, "GET, HEAD");
    } else if (pathOf(view(request.target())) == kSocketPath) {
        plain(http::status::upgrade_required, "WebSocket only");
        response.set(http::field::upgrade, "websocket");
    } else if (const StaticFile file = findStaticFile(m_wwwFolder, view(request.target())); file.status != 200) {
        // findStaticFile's status becomes the response's: 400 reads "bad request", and any other
        // non-200 status reads "not found".
        plain(static_cast<http::status>(file.status), file.status == 400 ? "bad request" : "not found");
    } else if (auto bytes = fileBytes(file.path)) {
        response.set(http::field::content_type, std::string(file.contentType));
        // The page changes under a developer's hands; a browser asks again rather than guess.
        response.set(http::field::cache_control, "no-cache");
        response.body() = std::move(*bytes);
    } else {
        plain(http::status::not_found, "not found");
    }
    response.set("X-Content-Type-Options", "nosniff");
    // prepare_payload sets Content-Length from the body, which the HEAD case below relies on.
    response.prepare_payload();
    if (head) {
        // The length of what GET would send, without the bytes.
        const auto length = response.body().size();
        // For a 1200-byte file, HEAD sends no body but keeps Content-Length at 1200.
        response.body().clear();
        response.content_length(length);
    }
    return response;
}

void HttpSession::write(std::shared_ptr<Response> response)
{
    // The response is captured so it outlives the asynchronous write, which reads from it until
    // done.
    http::async_write(m_stream, *response, [self = shared_from_this(), response](beast::error_code error, std::size_t) {
        if (error)
            return;
        // need_eof holds for HTTP/1.0 without keep-alive and for every refusal made in upgrade.
        if (response->need_eof()) {
            beast::error_code ignored;
            self->m_stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        self->read();
    });
}

} // namespace ombrel::sim::page

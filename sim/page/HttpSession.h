#pragma once
// One HTTP connection: the page's files by GET and HEAD, or its upgrade to a WebSocket client at
// /ws (same origin only, so another site open in the browser cannot drive the phone).

#include "sim/page/Beast.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace ombrel::sim::page {

class Hub;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, Hub& hub, const std::filesystem::path& wwwFolder, std::size_t maxQueued);
    void run() { read(); }

private:
    using Request = http::request<http::string_body>;
    using Response = http::response<http::string_body>;

    void read();
    void onRead(beast::error_code error);
    void upgrade(Request request);
    Response answer(const Request& request) const;
    void write(std::shared_ptr<Response> response);

    beast::tcp_stream m_stream;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    Hub& m_hub;
    const std::filesystem::path& m_wwwFolder;
    std::size_t m_maxQueued;
};

} // namespace ombrel::sim::page

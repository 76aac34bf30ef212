#pragma once
// Boost.Beast and Boost.Asio under short names, for the server's own files only.

// Asio's coroutine support uses std::exchange without including <utility> (Boost 1.74, C++20).
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace ombrel::sim::page {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

} // namespace ombrel::sim::page

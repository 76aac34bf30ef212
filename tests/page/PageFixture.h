#pragma once
// A page server on a free port of 127.0.0.1, with the fake phone behind it.

#include "sim/page/Server.h"
#include "tests/page/FakeBackend.h"
#include "tests/page/PageClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace ombrel::page_testing {

class PageFixture : public ::testing::Test {
protected:
    void startServer(ombrel::sim::page::ServerOptions options = {})
    {
        if (options.wwwFolder.empty())
            options.wwwFolder = OMBREL_PAGE_WWW_DIR;
        server = std::make_unique<ombrel::sim::page::Server>(backend, options);
        auto started = server->start();
        ASSERT_TRUE(std::holds_alternative<std::uint16_t>(started)) << std::get<std::string>(started);
        port = std::get<std::uint16_t>(started);
    }

    // A client that has had its hello (and so is counted among the watchers).
    std::unique_ptr<PageClient> connect(int receiveBuffer = 0)
    {
        auto client = std::make_unique<PageClient>(port, receiveBuffer);
        EXPECT_FALSE(client->readType("hello").is_null());
        return client;
    }

    void TearDown() override
    {
        if (server)
            server->stop();
    }

    FakeBackend backend;
    std::unique_ptr<ombrel::sim::page::Server> server;
    std::uint16_t port = 0;
};

} // namespace ombrel::page_testing

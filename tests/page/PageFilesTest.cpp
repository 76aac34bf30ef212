// The page's files over HTTP: what is in the page's folder, with its type; nothing outside it.

#include "tests/page/PageFixture.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <map>

namespace ombrel::page_testing {
namespace {

namespace fs = std::filesystem;

// The text of folder/secret; each refused target checks that the answer's body never holds it, so
// a target that escaped the page's folder fails even if its status happened to match.
const std::string kSecret = "what no page may show";

// Each test builds a page folder on disk in SetUp and starts the server on it, so the files exist
// before any request.
class PageFiles : public PageFixture {
protected:
    void SetUp() override
    {
        // folder/www is the page; folder/secret is what a target climbing out would reach.
        fs::create_directories(folder / "www/sub");
        // The map holds "sub/notes.txt", and an ofstream does not create folders, which is why
        // www/sub is created first.
        for (const auto& [name, bytes] : files)
            std::ofstream(folder / ("www/" + name), std::ios::binary) << bytes;
        // The secret sits beside www, one level above the served folder, where "/../secret" would
        // land if dot segments were followed.
        std::ofstream(folder / "secret") << kSecret;
        // A link inside the served folder that points outside it; the refusal cases expect 404 for
        // "/escape".
        fs::create_symlink(folder / "secret", folder / "www/escape");
        ombrel::sim::page::ServerOptions options;
        // The server is given www, not the temporary folder itself, so the secret and the link's
        // target are outside what it serves.
        options.wwwFolder = folder / "www";
        startServer(options);
    }

    ombrel::testing::TemporaryFolder folder{"ombrel-page"};
    // The keys are paths under www and double as the expected bodies; screen.png is built with an
    // explicit length of 10 so its embedded zero bytes are kept and the body comparison covers
    // binary content.
    const std::map<std::string, std::string> files{
        {"index.html", "<!doctype html><title>page</title>"},
        {"page.css", "body { margin: 0; }"},
        {"page.js", "\"use strict\";"},
        {"screen.png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
        {"icon.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"},
        {"sub/notes.txt", "notes"},
        {"data.bin", "\x01\x02"},
    };
};

TEST_F(PageFiles, ServesEachFileWithItsTypeByGetAndHead)
{
    struct Case {
        std::string target;
        std::string file;
        std::string type;
    };
    // "/" serves index.html; the query and fragment are dropped; "%70" decodes to "p"; a doubled
    // slash reaches the same file; a file with no known extension gets application/octet-stream.
    const Case cases[] = {
        {"/", "index.html", "text/html; charset=utf-8"},
        {"/index.html", "index.html", "text/html; charset=utf-8"},
        {"/page.css", "page.css", "text/css; charset=utf-8"},
        {"/page.js", "page.js", "text/javascript; charset=utf-8"},
        {"/page.js?v=2#top", "page.js", "text/javascript; charset=utf-8"},
        {"/%70age.js", "page.js", "text/javascript; charset=utf-8"},
        {"/screen.png", "screen.png", "image/png"},
        {"/icon.svg", "icon.svg", "image/svg+xml"},
        {"/sub/notes.txt", "sub/notes.txt", "text/plain; charset=utf-8"},
        {"/sub//notes.txt", "sub/notes.txt", "text/plain; charset=utf-8"},
        {"/data.bin", "data.bin", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto get = httpRequest(port, http::verb::get, c.target);
        EXPECT_EQ(get.status, 200u);
        EXPECT_EQ(get.contentType, c.type);
        EXPECT_EQ(get.body, files.at(c.file));
        const auto head = httpRequest(port, http::verb::head, c.target);
        EXPECT_EQ(head.status, 200u);
        EXPECT_EQ(head.contentType, c.type);
        // HEAD sends the length of the body it leaves out: for page.css, "body { margin: 0; }" is
        // 19 bytes, so "19".
        EXPECT_EQ(head.contentLength, std::to_string(files.at(c.file).size()));
        EXPECT_EQ(head.body, "");
    }
}

TEST_F(PageFiles, RefusesTargetsThatLeaveTheFolderOrAreNotPlainPaths)
{
    struct Case {
        std::string target;
        unsigned status;
    };
    // 404 goes to plain paths that name nothing servable: dot segments (even "/./index.html",
    // whose file exists), a link, a folder, a missing file. 400 goes to targets that are not plain
    // paths: encoded slashes or backslashes, an encoded zero byte, malformed escapes, the absolute
    // form and a target without a leading slash.
    const Case cases[] = {
        {"/../secret", 404},
        {"/sub/../../secret", 404},
        {"/sub/..", 404},
        {"/./index.html", 404},
        {"/%2e%2e/secret", 404},
        {"/%2E%2E/secret", 404},
        {"/..%2fsecret", 400},
        {"/sub%2F..%2F..%2Fsecret", 400},
        {"/%5c..%5csecret", 400},
        {"/index.html%00.png", 400},
        {"/%zz", 400},
        {"/index.html%2", 400},
        {"/escape", 404},                      // a symbolic link to the secret
        {"//etc/passwd", 404},                 // stays inside: there is no such file there
        {"http://127.0.0.1/index.html", 400},  // the absolute form
        {"index.html", 400},
        {"/missing.html", 404},
        {"/sub", 404},                         // a folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const auto answer = httpRequest(port, http::verb::get, c.target);
        EXPECT_EQ(answer.status, c.status);
        // Checked whatever the status, so no error page leaks the secret either.
        EXPECT_EQ(answer.body.find(kSecret), std::string::npos);
    }
}

TEST_F(PageFiles, OtherMethodsAreNotAllowedAndTheSocketOnlyUpgrades)
{
    // Every verb but GET and HEAD gets 405, with an Allow header naming the two.
    for (http::verb method : {http::verb::post, http::verb::put, http::verb::delete_, http::verb::options, http::verb::patch}) {
        // The verb is traced as its enum's number.
        SCOPED_TRACE(static_cast<int>(method));
        const auto answer = httpRequest(port, method, "/index.html");
        EXPECT_EQ(answer.status, 405u);
        EXPECT_EQ(answer.allow, "GET, HEAD");
    }
    // A plain GET on the socket's path, without an upgrade, gets 426.
    EXPECT_EQ(httpRequest(port, http::verb::get, "/ws").status, 426u);
}

// Uses the base fixture, so startServer falls back to OMBREL_PAGE_WWW_DIR, the page that ships.
TEST_F(PageFixture, ServesTheRealPage)
{
    startServer();
    const auto page = httpRequest(port, http::verb::get, "/");
    EXPECT_EQ(page.status, 200u);
    EXPECT_NE(page.body.find("<canvas id=\"screen\""), std::string::npos);
    for (const auto& [target, type] : {std::pair{"/page.js", "text/javascript; charset=utf-8"}, std::pair{"/page.css", "text/css; charset=utf-8"}}) {
        const auto file = httpRequest(port, http::verb::get, target);
        EXPECT_EQ(file.status, 200u) << target;
        EXPECT_EQ(file.contentType, type) << target;
    }
}

} // namespace
} // namespace ombrel::page_testing

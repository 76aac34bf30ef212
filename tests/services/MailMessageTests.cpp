// A composed mail written as a MIME message, read back by Python's email package (as a mail
// program would read it): headers, body and every attachment's name, type and bytes, whatever the
// texts hold.
#include "platform/services/MailMessage.h"
#include "platform/services/MessageUI.h"
#include "tests/support/PythonMail.h"
#include "tests/support/TemporaryFolder.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using services::MailAttachment;
using services::OutgoingMail;

// What Python's parser makes of the message (its modern policy, which decodes encoded words).
nlohmann::json parsed(const std::string& message)
{
    // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
    // before Python opens the file; binary mode keeps the CRLF bytes exactly as composed.
    ombrel::testing::TemporaryFolder folder("ombrel-mail");
    const std::string path = folder / "mail.eml";
    std::ofstream(path, std::ios::binary) << message;
    return ombrel::testing::mailReadByPython(path);
}

// Each byte becomes two lowercase digits, high half first: 0xAB gives c >> 4 = 10 → 'a' and c & 15
// = 11 → 'b'. Attachments are compared with the reader's result as this text, so zero bytes and
// line breaks compare like any other byte.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes)
        out += { digits[c >> 4], digits[c & 15] };
    return out;
}

// 768 bytes, every value from 0 to 255 three times in order, so NUL, CR and LF all appear and any
// encoding that is not binary-safe shows up in the comparison.
std::string allBytes()
{
    std::string bytes;
    for (int k = 0; k < 3 * 256; ++k)
        bytes += char(k % 256);
    return bytes;
}

// Each case is composed, parsed by Python and checked header by header, then for its body, its
// attachments and the length and ending of every line.
TEST(MailMessage, PythonReadsBackWhatWasComposed)
{
    struct Case {
        const char* what;
        OutgoingMail mail;
        std::string subject; // as read back
    } cases[] = {
        { "plain, no attachment", { "Ombrel <ombrel@example.com>", { "support@example.com" }, "Bug report", "It crashed.\nTwice.", false, {}, 1358242860 },
            "Bug report" },
        { "beyond ASCII", { "Zo\u00eb <zoe@example.com>", { "\u00c9mile <emile@example.com>" }, "Caf\u00e9 \u2615 \u65e5\u672c\u8a9e", "R\u00e9sum\u00e9 \U0001F642", false,
                              { { "caf\u00e9 \u00e0 8\n\"log\".txt", "text/plain", "x" } }, 0 },
            "Caf\u00e9 \u2615 \u65e5\u672c\u8a9e" },
        { "a line break in the subject starts no header", { "a@example.com", { "b@example.com" }, "Hi\r\nBcc: evil@example.com", "body", false, {}, 0 },
            "Hi\r\nBcc: evil@example.com" },
        { "binary, empty and odd attachments", { "a@example.com", { "b@example.com", "c@example.com" }, "Logs", "<p>see</p>", true,
                                                   { { allBytes(), "application/octet-stream", "log.bin" }, { "", "text/plain", "empty.txt" },
                                                       { "ab", "not a type", "ab.dat" } }, 0 },
            "Logs" },
        { "a long subject folds", { "a@example.com", { "b@example.com" }, std::string(2000, 's'), "", false, {}, 0 }, std::string(2000, 's') },
    };
    for (const auto& c : cases) {
        // If the parser gives back no object, the whole message is printed after the case name.
        const std::string message = services::mimeMessage(c.mail);
        nlohmann::json j = parsed(message);
        ASSERT_TRUE(j.is_object()) << c.what << "\n" << message;
        EXPECT_EQ(j["defects"], 0) << c.what;
        // A subject's line break survives only as text, and no Bcc header came of it.
        std::string subject = j["subject"];
        // Where the subject holds a line break, it is not compared exactly; the case passes if no
        // header dump mentions Bcc and the injected text is still inside the subject.
        if (c.mail.subject.find('\n') != std::string::npos) {
            EXPECT_EQ(j["headers"].dump().find("Bcc"), std::string::npos) << c.what;
            EXPECT_NE(subject.find("Bcc: evil@example.com"), std::string::npos) << c.what;
        } else {
            EXPECT_EQ(subject, c.subject) << c.what;
        }
        EXPECT_EQ(j["to"].size(), c.mail.to.size()) << c.what;
        std::string body = j["body"];
        std::string expectedBody = c.mail.body;
        // Only the first expectedBody.size() bytes are compared, so anything the reader adds after
        // the composed body passes; an empty body always passes here.
        EXPECT_EQ(body.substr(0, expectedBody.size()), expectedBody) << c.what;
        EXPECT_EQ(j["bodyType"], c.mail.html ? "text/html" : "text/plain") << c.what;
        // ASSERT rather than EXPECT, so the loop below never indexes past the attachments the
        // reader found.
        ASSERT_EQ(j["attachments"].size(), c.mail.attachments.size()) << c.what;
        for (std::size_t k = 0; k < c.mail.attachments.size(); ++k) {
            const MailAttachment& a = c.mail.attachments[k];
            EXPECT_EQ(j["attachments"][k]["name"], a.fileName) << c.what;
            EXPECT_EQ(j["attachments"][k]["hex"], hex(a.bytes)) << c.what;
            // A declared type that is not a MIME type is expected back as
            // application/octet-stream; every other type must come back unchanged.
            EXPECT_EQ(j["attachments"][k]["type"], a.mimeType == "not a type" ? "application/octet-stream" : a.mimeType) << c.what;
        }
        // Lines within the limit, each ending in CRLF.
        std::size_t start = 0;
        // Every line must end in CRLF, including the last, or find fails the ASSERT. end - start
        // excludes the CRLF, so the 2000-character subject passes only if it is folded into lines
        // of at most 998 bytes.
        while (start < message.size()) {
            std::size_t end = message.find("\r\n", start);
            ASSERT_NE(end, std::string::npos) << c.what;
            EXPECT_LE(end - start, 998u) << c.what;
            start = end + 2;
        }
    }
}

// The Date header is built from the mail's own timestamp in +0000, not from the clock, so two
// calls on the same mail must give identical bytes.
TEST(MailMessage, TheSameMailGivesTheSameBytes)
{
    OutgoingMail mail { "a@example.com", { "b@example.com" }, "Logs", "body", false, { { "x", "text/plain", "log.txt" } }, 1358242860 };
    EXPECT_EQ(services::mimeMessage(mail), services::mimeMessage(mail));
    EXPECT_NE(services::mimeMessage(mail).find("Date: Tue, 15 Jan 2013 09:41:00 +0000\r\n"), std::string::npos);
}

} // namespace

#pragma once
// A composed mail as the message it would go out as: RFC 5322 headers and MIME parts, lines ending
// in CRLF. The body is the first part (text/plain or text/html, UTF-8, base64); each attachment a
// part of its own (its type, its file name, base64). Header texts beyond ASCII are encoded words,
// file names beyond ASCII RFC 2231 parameters; line breaks in a header text never start a header of
// their own. Everything the writer does not get from the mail (sender, date, boundary) is passed
// in, so the same mail always gives the same bytes.

#include <string>
#include <vector>

namespace services {

struct MailAttachment;

struct OutgoingMail {
    std::string from;                 // "Name <address>" or an address
    std::vector<std::string> to;
    std::string subject;
    std::string body;
    bool html = false;
    std::vector<MailAttachment> attachments;
    double date = 0;                  // seconds since 1970, UTC
};

std::string mimeMessage(const OutgoingMail&);

// The text as base64 in lines of 76 characters, each ending in CRLF.
std::string base64Lines(const std::string& bytes);

} // namespace services

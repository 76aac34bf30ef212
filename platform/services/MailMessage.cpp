#include "platform/services/MailMessage.h"
#include "platform/services/MessageUI.h"

#include <cstdint>
#include <ctime>
#include <functional>

namespace services {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::string& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16 | std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 | std::uint8_t(bytes[i + 2]);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    if (std::size_t rest = bytes.size() - i) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16 | (rest == 2 ? std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

bool plainHeaderText(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c > 0x7e)
            return false;
    return true;
}

// A header text as it may stand in a header: as it is when it is plain printable ASCII, else as
// encoded words of whole UTF-8 characters (a line break in it is only text then).
std::string headerText(const std::string& text)
{
    // Plain text stays as it is while it fits a header line; longer text folds as encoded words.
    if (plainHeaderText(text) && text.size() <= 900)
        return text;
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        // At most 45 bytes a word (60 characters of base64), never splitting a character.
        std::size_t end = std::min(text.size(), start + 45);
        while (end < text.size() && end > start + 1 && (std::uint8_t(text[end]) & 0xC0) == 0x80)
            --end;
        if (!out.empty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

// A file name as a MIME parameter: quoted when plain, else RFC 2231 percent-encoded UTF-8.
std::string fileNameParameter(const char* name, const std::string& fileName)
{
    bool plain = plainHeaderText(fileName) && fileName.find_first_of("\"\\") == std::string::npos;
    if (plain)
        return std::string(name) + "=\"" + fileName + "\"";
    std::string out = std::string(name) + "*=UTF-8''";
    static const char hex[] = "0123456789ABCDEF";
    for (unsigned char c : fileName) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_')
            out += char(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// A MIME type as it may stand in a header; anything else is sent as plain bytes.
std::string contentType(const std::string& mimeType)
{
    auto slash = mimeType.find('/');
    bool ok = slash != std::string::npos && slash > 0 && slash + 1 < mimeType.size();
    for (unsigned char c : mimeType)
        ok = ok && c > 0x20 && c < 0x7f && c != '"' && c != ';' && c != '\\';
    return ok ? mimeType : "application/octet-stream";
}

std::string dateHeader(double seconds)
{
    std::time_t t = std::time_t(seconds);
    std::tm utc {};
    gmtime_r(&t, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    return text;
}

std::string joinedAddresses(const std::vector<std::string>& addresses)
{
    std::string out;
    for (const std::string& a : addresses) {
        if (!out.empty())
            out += ",\r\n ";
        out += headerText(a);
    }
    return out;
}

// A boundary that the parts cannot hold: base64 never has "=_", and the headers are ours.
std::string boundaryFor(const OutgoingMail& mail)
{
    std::size_t h = std::hash<std::string> {}(mail.subject + mail.body);
    for (const MailAttachment& a : mail.attachments)
        h = h * 31 + std::hash<std::string> {}(a.bytes);
    char text[48];
    std::snprintf(text, sizeof text, "=_ombrel_%016zx", h);
    return text;
}

std::string part(const std::string& type, const std::string& extraHeaders, const std::string& bytes)
{
    return "Content-Type: " + type + "\r\nContent-Transfer-Encoding: base64\r\n" + extraHeaders + "\r\n" + base64Lines(bytes);
}

} // namespace

std::string base64Lines(const std::string& bytes)
{
    std::string encoded = base64(bytes), out;
    for (std::size_t i = 0; i < encoded.size(); i += 76)
        out += encoded.substr(i, 76) + "\r\n";
    return out;
}

std::string mimeMessage(const OutgoingMail& mail)
{
    std::string out;
    out += "From: " + headerText(mail.from) + "\r\n";
    out += "To: " + joinedAddresses(mail.to) + "\r\n";
    out += "Subject: " + headerText(mail.subject) + "\r\n";
    out += "Date: " + dateHeader(mail.date) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    const std::string bodyType = std::string(mail.html ? "text/html" : "text/plain") + "; charset=UTF-8";
    if (mail.attachments.empty())
        return out + part(bodyType, "", mail.body);
    const std::string boundary = boundaryFor(mail);
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n" + part(bodyType, "", mail.body);
    for (const MailAttachment& a : mail.attachments) {
        std::string type = contentType(a.mimeType) + "; " + fileNameParameter("name", a.fileName);
        std::string disposition = "Content-Disposition: attachment; " + fileNameParameter("filename", a.fileName) + "\r\n";
        out += "--" + boundary + "\r\n" + part(type, disposition, a.bytes);
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace services

/*
 * Puts together the support mail from the settings pane: the device's model code, the system
 * version and a tail of the diagnostic log. `readLogTail` gets the log's size and bytes,
 * `bugReport` turns those into recipient, subject, body and attachment, and `fillMailSheet` sends
 * each part to a compose sheet through the runtime.
 */
#include "prefs/BugReport.h"
#include "platform/foundation/DeviceRoot.h"
#include "platform/foundation/ProcessInfo.h"
#include "platform/foundation/SystemName.h"
#include "platform/runtime/Send.h"
#include "settings/DiagnosticLog.h"

#include <fstream>
#include <vector>

namespace ombrel::prefs {

namespace {

// The log's last `cap` bytes at most, and its whole size; nothing when it cannot be read.
std::optional<std::string> readLogTail(std::size_t cap, std::size_t& size)
{
    // Reset first, so every failure path reports a size of 0.
    size = 0;
    auto path = foundation::hostPath(kDiagnosticLogPath);
    if (!path)
        return std::nullopt;
    // Opening at the end makes `tellg` give the file's size without reading it.
    std::ifstream in(*path, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    std::streamoff end = in.tellg();
    if (end < 0)
        return std::nullopt;
    size = std::size_t(end);
    std::size_t take = std::min(size, cap);
    // Skips everything but the last `take` bytes. A 10 MB log with a 4 MB cap is read from its 6
    // MB offset to its end.
    in.seekg(std::streamoff(size - take));
    std::string bytes(take, '\0');
    // An empty file reads nothing and returns an empty string, so it is still attached.
    if (take && !in.read(bytes.data(), std::streamsize(take)))
        return std::nullopt;
    return bytes;
}

} // namespace

BugReport bugReport(const std::string& device, const std::string& firmware, std::optional<std::string> log, std::size_t logSize)
{
    BugReport report;
    report.to = kSupportAddress;
    report.subject = "Ombrel -- " + device + "(" + firmware + ")";
    report.body = "Application: Ombrel\nDevice: " + device + "\nFirmware: " + firmware + "\n\nComments:\nPlease describe in detail what's wrong"
        + "\n\nReproduce:\nHow can I reproduce this issue?";
    // The note appears only when the log was cut. For example, a 4194304-byte tail of a
    // 10485760-byte file gets it, while a missing log or a whole log does not.
    if (log && log->size() < logSize)
        report.body += "\n\n(The log has " + std::to_string(logSize) + " bytes; only its last " + std::to_string(log->size())
            + " are attached.)";
    report.log = std::move(log);
    return report;
}

BugReport currentBugReport()
{
    std::size_t size = 0;
    std::optional<std::string> log = readLogTail(kLogAttachmentCap, size);
    return bugReport(foundation::uname().machine, foundation::systemVersionString(), std::move(log), size);
}

void fillMailSheet(runtime::Object* sheet, const BugReport& report)
{
    static const runtime::Sel setTo("setToRecipients:"), setSubject("setSubject:"), setBody("setMessageBody:isHTML:"),
        attach("addAttachmentData:mimeType:fileName:");
    runtime::send(sheet, setTo, std::vector<std::string> { report.to });
    runtime::send(sheet, setSubject, report.subject);
    runtime::send(sheet, setBody, report.body, false);
    // With no log, the mail goes out with no attachment.
    if (report.log)
        runtime::send(sheet, attach, *report.log, std::string("text/plain"), std::string("log"));
}

} // namespace ombrel::prefs

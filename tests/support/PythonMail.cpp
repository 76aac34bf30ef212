/*
 * Reads a mail file with Python's email package and returns its sender, recipients, headers, body,
 * attachments and defect count as JSON.
 */
#include "tests/support/PythonMail.h"

#include <cstdio>

namespace ombrel::testing {

nlohmann::json mailReadByPython(const std::string& path)
{
    const std::string script = R"(
import email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)
body = m.get_body(preferencelist=('plain', 'html'))
out = {'from': str(m['From']), 'to': [str(a) for a in m['To'].addresses] if m['To'] else [], 'subject': str(m['Subject']),
       'date': str(m['Date']), 'headers': list(m.keys()), 'bodyType': body.get_content_type(), 'body': body.get_content(),
       'attachments': [{'name': a.get_filename(), 'type': a.get_content_type(), 'hex': a.get_payload(decode=True).hex()}
                       for a in m.iter_attachments()], 'defects': len(m.defects)}
print(json.dumps(out))
)";
    std::string quoted;
    for (char c : script)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    const std::string command = "python3 -c '" + quoted + "' '" + path + "'";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        ::pclose(pipe);
    }
    // With exceptions off, parse returns a discarded value when python3 is missing, fails or
    // prints nothing.
    return nlohmann::json::parse(output, nullptr, false);
}

} // namespace ombrel::testing

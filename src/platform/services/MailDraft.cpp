/*
 * Builds a multipart message as one string. Header values are first reduced to a single line and,
 * where needed, encoded; the attachment's type and name are narrowed to characters that fit their
 * header unescaped. The body and the optional attachment then follow as base64 parts between
 * boundary lines.
 */
#include "platform/services/MailDraft.h"

#include <cctype>

namespace plat {
namespace {

constexpr const char* kCrlf = "\r\n";

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with = for each digit that
// has no input. "Hi" is 0x48 0x69, giving the digits 18, 6 and 36, so the result is "SGk=".
std::string base64(const std::string& bytes) {
    static const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
        // The cast keeps bytes from 0x80 up from turning negative and filling the higher bits with
        // ones.
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (n > 1) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (n > 2) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += n > 1 ? table[(v >> 6) & 63] : '=';
        out += n > 2 ? table[v & 63] : '=';
    }
    return out;
}

// Each break character becomes its own space, so a CR LF pair leaves two.
std::string oneLine(const std::string& s) {
    std::string out;
    for (char c : s) out += (c == '\r' || c == '\n') ? ' ' : c;
    return out;
}

// Control characters, tab included, count as not plain, so a header holding one gets encoded.
bool isPlainAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// A header value as it may stand in a header: ASCII as is, anything else as
// one UTF-8 encoded word.
std::string headerText(const std::string& s) {
    const std::string line = oneLine(s);
    return isPlainAscii(line) ? line : "=?UTF-8?B?" + base64(line) + "?=";
}

bool isToken(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '-' && c != '.' && c != '+' && c != '_') return false;
    return true;
}

std::string mimeTypeOrDefault(const std::string& type) {
    const auto slash = type.find('/');
    // The split is at the first slash and a token allows none, so "a/b/c" fails, as does
    // "text/plain; charset=x" with its semicolon and space.
    const bool ok = slash != std::string::npos && isToken(type.substr(0, slash)) && isToken(type.substr(slash + 1));
    return ok ? type : "application/octet-stream";
}

// The file name inside a quoted parameter: printable ASCII without quotes or
// backslashes.
std::string quotedName(const std::string& name) {
    std::string out;
    // Works byte by byte: a two-byte UTF-8 letter becomes two underscores.
    for (unsigned char c : name) out += (c < 0x20 || c > 0x7e || c == '"' || c == '\\') ? '_' : static_cast<char>(c);
    return out.empty() ? "attachment" : out;
}

}  // namespace

std::string base64Lines(const std::string& bytes) {
    const std::string flat = base64(bytes);
    std::string out;
    // 58 bytes encode to 80 characters, so they make a line of 76 and one of 4; empty input gives
    // no line.
    for (std::size_t i = 0; i < flat.size(); i += 76) out += flat.substr(i, 76) + kCrlf;
    return out;
}

std::string formatMailDraft(const MailDraft& d) {
    // Every part is base64, whose lines never begin with "--": the boundary
    // cannot turn up inside one.
    const std::string boundary = "=_vellora_part";
    std::string m;
    auto line = [&m](const std::string& text) { m += text + kCrlf; };
    if (!d.to.empty()) line("To: " + headerText(d.to));
    line("Subject: " + headerText(d.subject));
    line("X-Unsent: 1");  // mail programs open the file as a draft to send
    line("MIME-Version: 1.0");
    line("Content-Type: multipart/mixed; boundary=\"" + boundary + "\"");
    line("");
    line("--" + boundary);
    line("Content-Type: text/plain; charset=UTF-8");
    line("Content-Transfer-Encoding: base64");
    line("");
    // The encoded lines already end in CR LF, so the next boundary starts on a line of its own.
    m += base64Lines(d.body);
    // The name decides whether there is an attachment; bytes without a name are left out.
    if (!d.attachmentName.empty()) {
        const std::string name = quotedName(d.attachmentName);
        line("--" + boundary);
        line("Content-Type: " + mimeTypeOrDefault(d.attachmentType) + "; name=\"" + name + "\"");
        line("Content-Disposition: attachment; filename=\"" + name + "\"");
        line("Content-Transfer-Encoding: base64");
        line("");
        m += base64Lines(d.attachmentBytes);
    }
    line("--" + boundary + "--");
    return m;
}

}  // namespace plat

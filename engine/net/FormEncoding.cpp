// The bodies of form posts, written here rather than by the transport so that a caller can size
// its time-out on the bytes that are actually sent.
#include <atomic>
#include <cinttypes>
#include <cstdio>

#include "engine/net/HttpClient.h"

namespace engine::net {
namespace {

constexpr size_t kBoundaryDigits = 16;

// A boundary no part's data contains; always of the same length, so the size of a body does not
// depend on which boundary it got.
std::string BoundaryFor(const std::vector<FormPart>& parts) {
    static std::atomic<uint64_t> counter{0x9E3779B97F4A7C15ull};
    for (;;) {
        uint64_t x = counter.fetch_add(0x9E3779B97F4A7C15ull);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x ^= x >> 31;
        char digits[kBoundaryDigits + 1];
        std::snprintf(digits, sizeof digits, "%016" PRIx64, x);
        std::string boundary = std::string("VelmorFormBoundary") + digits;
        bool clash = false;
        for (const auto& p : parts) clash = clash || p.data.find(boundary) != std::string::npos;
        if (!clash) return boundary;
    }
}

// A name or file name inside a quoted header parameter: quotes and line breaks escaped.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Multipart(const std::vector<FormPart>& parts, const std::string& boundary) {
    std::string out;
    for (const auto& p : parts) {
        out += "--" + boundary + "\r\n";
        out += "Content-Disposition: form-data; name=" + Quoted(p.name);
        if (p.fileName) out += "; filename=" + Quoted(*p.fileName);
        out += "\r\n";
        if (p.fileName) {
            out += "Content-Type: " +
                   (p.contentType.empty() ? std::string("application/octet-stream") : p.contentType) + "\r\n";
        } else if (!p.contentType.empty()) {
            out += "Content-Type: " + p.contentType + "\r\n";
        }
        out += "\r\n";
        out += p.data;
        out += "\r\n";
    }
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace

EncodedForm EncodeForm(const HttpForm& form) {
    if (form.encoding == FormEncoding::UrlEncoded) {
        return {"application/x-www-form-urlencoded", UrlEncodeForm(form.parts)};
    }
    std::string boundary = BoundaryFor(form.parts);
    return {"multipart/form-data; boundary=" + boundary, Multipart(form.parts, boundary)};
}

}  // namespace engine::net

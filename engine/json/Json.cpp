#include "engine/json/Json.h"

#include <algorithm>

namespace engine::json_detail {

namespace {

// Outside input is bounded: a profile or content document is a few hundred KB.
constexpr std::size_t kMaxTextBytes = 64u << 20;
constexpr int kMaxDepth = 512;

// Nesting depth of the text's arrays and objects, outside strings; stops counting past `limit`.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

constexpr double kTwoTo53 = 9007199254740992.0;

bool IntegralDouble(double d) { return std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= kTwoTo53; }

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n = s.size() - i;
    auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return n >= 2 && cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (n < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogates
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (n < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

const char* KindName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "object";
        case Json::value_t::array: return "array";
        case Json::value_t::string: return "string";
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: return "number";
        default: return "value";
    }
}

bool ReadContext::Mismatch(std::string_view expected, const Json& j) {
    if (policy == Policy::Utility) return true;
    message = "expected " + std::string(expected) + ", got " + KindName(j);
    if (j.is_number()) message += " " + j.dump();
    return false;
}

std::string ReadContext::Describe() const {
    std::string where = "$";
    for (auto it = path.rbegin(); it != path.rend(); ++it) where += *it;
    return where + ": " + message;
}

bool ParseDocument(std::string_view text, Json& out, std::string& error) {
    if (text.size() > kMaxTextBytes) {
        error = "text too large (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        out = Json::parse(text.begin(), text.end());
        return true;
    } catch (const Json::exception& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return false;
}

bool ReadInt64(const Json& j, std::int64_t& out) {
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (j.is_number_integer()) {
        out = j.get<std::int64_t>();
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!IntegralDouble(d)) return false;
        out = static_cast<std::int64_t>(d);
        return true;
    }
    return false;
}

bool ReadUInt64(const Json& j, std::uint64_t& out) {
    if (j.is_number_unsigned()) {
        out = j.get<std::uint64_t>();
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < 0) return false;
        out = static_cast<std::uint64_t>(v);
        return true;
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        if (!IntegralDouble(d) || d < 0) return false;
        out = static_cast<std::uint64_t>(d);
        return true;
    }
    return false;
}

void Writer::Int(std::int64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void Writer::UInt(std::uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void Writer::Float(float v) {
    if (!std::isfinite(v)) return Null();
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void Writer::Double(double v) {
    if (!std::isfinite(v)) return Null();
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void Writer::String(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_.reserve(out_.size() + s.size() + 2);
    out_ += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // Names and texts from outside may carry broken UTF-8; write the replacement
            // character so the document stays readable.
            std::size_t n = Utf8Length(s, i);
            if (n == 0) {
                out_ += "\xEF\xBF\xBD";
                ++i;
            } else {
                out_.append(s.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    out_ += "\\u00";
                    out_ += kHex[c >> 4];
                    out_ += kHex[c & 0xF];
                } else {
                    out_ += static_cast<char>(c);
                }
        }
        ++i;
    }
    out_ += '"';
}

void Writer::NewLine() {
    out_ += '\n';
    out_.append(static_cast<std::size_t>(depth_) * 4, ' ');
}

void Writer::Open(char c) {
    out_ += c;
    ++depth_;
    hasItems_.push_back(false);
}

void Writer::Close(char c) {
    --depth_;
    bool had = hasItems_.back();
    hasItems_.pop_back();
    if (pretty_ && had) NewLine();
    out_ += c;
}

void Writer::Element() {
    if (hasItems_.back()) out_ += ',';
    hasItems_.back() = true;
    if (pretty_) NewLine();
}

void Writer::Key(std::string_view key) {
    Element();
    String(key);
    out_ += pretty_ ? ": " : ":";
}

}  // namespace engine::json_detail

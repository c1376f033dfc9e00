/*
 * Drives the record reader from a SAX parse and builds the writer's text. Reader::Run starts the
 * parser, ReaderEvents wraps each scalar in a Value, and the reader passes it to the frame on top
 * of its stack, or to the root callbacks while the stack is empty. A container that is entered
 * adds one frame and its end removes it, so the stack mirrors the open containers and also
 * supplies the path in an error. Writer appends to one string and needs Element or Key called
 * before each item of a container.
 */
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::json_detail {

namespace {

// Outside input is bounded: a profile or content document is a few hundred KB.
constexpr std::size_t kMaxTextBytes = 64u << 20;
constexpr int kMaxDepth = 512;

// Two to the 53rd: up to this size each integer has its own double, beyond it neighbouring
// integers start to share one.
constexpr double kTwoTo53 = 9007199254740992.0;

// True for 3.0, false for 3.5, for 1e300 and for values that are not finite.
bool IntegralDouble(double d) { return std::isfinite(d) && d == std::trunc(d) && std::fabs(d) <= kTwoTo53; }

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    std::size_t n = s.size() - i;
    // Checks the bound before reading, so a sequence cut off by the end of the text counts as
    // invalid.
    auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, so two-byte sequences begin at 0xC2.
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
        // After 0xF4, a second byte of 0x90 or more would pass U+10FFFF, the last code point.
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;
        return 4;
    }
    return 0;
}

}  // namespace

namespace {

const char* KindName(const Value& v) {
    switch (v.kind) {
        case Value::Kind::Null: return "null";
        case Value::Kind::Bool: return "boolean";
        case Value::Kind::Int:
        case Value::Kind::UInt: return "integer";
        case Value::Kind::Float: return "number";
        case Value::Kind::String: return "string";
    }
    return "value";
}

// For error messages. A value that is not a number gives an empty string, since r starts at the
// beginning of buf.
std::string NumberText(const Value& v) {
    char buf[40];
    std::to_chars_result r{buf, std::errc()};
    if (v.kind == Value::Kind::Int) r = std::to_chars(buf, buf + sizeof buf, v.i);
    if (v.kind == Value::Kind::UInt) r = std::to_chars(buf, buf + sizeof buf, v.u);
    if (v.kind == Value::Kind::Float) r = std::to_chars(buf, buf + sizeof buf, v.f);
    return std::string(buf, r.ptr);
}

}  // namespace

// Converts without loss or refuses: 5.0 gives 5, while 5.5 and an unsigned value above the signed
// maximum give false. A float-form number such as 1e18 is refused too, although it would fit,
// because it lies beyond the exact range of a double. `out` is untouched on false.
bool ToInt64(const Value& v, std::int64_t& out) {
    switch (v.kind) {
        case Value::Kind::Int: out = v.i; return true;
        case Value::Kind::UInt:
            if (v.u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
            out = static_cast<std::int64_t>(v.u);
            return true;
        case Value::Kind::Float:
            if (!IntegralDouble(v.f)) return false;
            out = static_cast<std::int64_t>(v.f);
            return true;
        default: return false;
    }
}

bool ToUInt64(const Value& v, std::uint64_t& out) {
    switch (v.kind) {
        case Value::Kind::Int:
            if (v.i < 0) return false;
            out = static_cast<std::uint64_t>(v.i);
            return true;
        case Value::Kind::UInt: out = v.u; return true;
        case Value::Kind::Float:
            if (!IntegralDouble(v.f) || v.f < 0) return false;
            out = static_cast<std::uint64_t>(v.f);
            return true;
        default: return false;
    }
}

// The policy decides here whether a wrong type is passed over or ends the parse. For the mapper, a
// 7 where a boolean belongs gives "expected a boolean, got integer 7".
R Reader::Mismatch(const char* expected, const Value& v) {
    if (policy_ == Policy::Utility) return R::Skip;
    std::string m = std::string("expected ") + expected + ", got " + KindName(v);
    if (v.kind == Value::Kind::Int || v.kind == Value::Kind::UInt || v.kind == Value::Kind::Float)
        m += " " + NumberText(v);
    return Fail(std::move(m));
}

R Reader::MismatchContainer(const char* expected, bool object) {
    if (policy_ == Policy::Utility) return R::Skip;
    return Fail(std::string("expected ") + expected + ", got " + (object ? "object" : "array"));
}

// The parser's side of the reader: each event becomes a Value for the frame on top.
class ReaderEvents final : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit ReaderEvents(Reader& reader) : r_(reader) {}

    bool null() override {
        Value v{Value::Kind::Null};
        return r_.OnScalar(v);
    }
    bool boolean(bool b) override {
        Value v{Value::Kind::Bool};
        v.b = b;
        return r_.OnScalar(v);
    }
    bool number_integer(number_integer_t i) override {
        Value v{Value::Kind::Int};
        v.i = i;
        return r_.OnScalar(v);
    }
    // The parser reports integers without a minus sign here, so even a small 5 arrives as UInt,
    // and both conversions above must accept both kinds.
    bool number_unsigned(number_unsigned_t u) override {
        Value v{Value::Kind::UInt};
        v.u = u;
        return r_.OnScalar(v);
    }
    bool number_float(number_float_t f, const string_t&) override {
        Value v{Value::Kind::Float};
        v.f = f;
        return r_.OnScalar(v);
    }
    bool string(string_t& s) override {
        Value v{Value::Kind::String};
        // Points at the parser's own string, valid only during this call. The receiver may move
        // the text out of it.
        v.s = &s;
        return r_.OnScalar(v);
    }
    bool binary(binary_t&) override {
        r_.Fail("binary values are not JSON");
        return false;
    }
    bool start_object(std::size_t) override { return r_.OnStart(true); }
    bool start_array(std::size_t) override { return r_.OnStart(false); }
    bool key(string_t& k) override {
        r_.OnKey(k);
        return true;
    }
    bool end_object() override { return r_.OnEnd(); }
    bool end_array() override { return r_.OnEnd(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        r_.OnParseError(e.what());
        return false;
    }

private:
    Reader& r_;
};

// The root and failure state is not reset here, so a Reader serves one text; Read makes a new one
// each time.
bool Reader::Run(std::string_view text, std::function<R(Value&, Reader&)> scalar,
                 std::function<R(bool, Reader&)> start, bool requireObject) {
    rootScalar_ = std::move(scalar);
    rootStart_ = std::move(start);
    requireObject_ = requireObject;
    if (text.size() > kMaxTextBytes) {
        error_ = "text too large (" + std::to_string(text.size()) + " bytes)";
        return false;
    }
    bool ok = false;
    ReaderEvents events(*this);
    // Whatever standard exception is thrown during the parse, such as a failed allocation, becomes
    // an error text and does not reach the caller.
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &events);
    } catch (const std::exception& e) {
        error_ = e.what();
        return false;
    }
    if (ok) return true;
    // A failed parse leaves its frames on the stack, so joining their slots from the bottom up
    // gives the place, for example "$.items[3].id: expected a number, got string".
    if (failed_) {
        std::string where = "$";
        for (const auto& f : stack_) where += f->Where();
        error_ = where + ": " + message_;
    } else if (error_.empty()) {
        error_ = "not JSON";
    }
    return false;
}

bool Reader::OnScalar(Value& v) {
    R result;
    if (stack_.empty()) {
        if (requireObject_) {
            Fail(std::string("expected an object, got ") + KindName(v));
            return false;
        }
        result = rootScalar_(v, *this);
    } else {
        result = stack_.back()->Scalar(v, *this);
    }
    // Skip goes on as Ok does, since a scalar has no content left to pass over.
    return result != R::Fail;
}

bool Reader::OnStart(bool object) {
    // Tested before the new frame is added: 512 open containers are accepted and the next one
    // fails. Skipped containers count as well.
    if (stack_.size() >= static_cast<std::size_t>(kMaxDepth)) {
        Fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    R result;
    if (stack_.empty()) {
        if (seenRoot_) return false;
        seenRoot_ = true;
        if (requireObject_ && !object) {
            Fail("expected an object, got array");
            return false;
        }
        result = rootStart_(object, *this);
    } else {
        result = stack_.back()->Start(object, *this);
    }
    // On Skip the frame below has pushed nothing. The SkipFrame swallows the container's content
    // and gives OnEnd something to pop; without it the parent's frame would be removed too early.
    if (result == R::Skip) Push(std::make_unique<SkipFrame>());
    return result != R::Fail;
}

bool Reader::OnEnd() {
    if (!stack_.empty()) stack_.pop_back();
    return true;
}

void Reader::OnKey(std::string& key) {
    if (!stack_.empty()) stack_.back()->Key(key);
}

void Reader::OnParseError(const char* what) {
    // A message from Fail takes precedence, because Run adds the path to it.
    if (!failed_) error_ = what;
}

// The longest value, the 64-bit minimum, takes 20 characters. to_chars writes no terminator, so
// r.ptr marks the end.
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
    // JSON has no form for NaN or infinity.
    if (!std::isfinite(v)) return Null();
    char buf[32];
    // Must stay on the float overload: widening v to double first would print the extra digits of
    // the double.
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
    // Room for the text and its two quotes; escapes may still make the string grow.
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
                // Moves one byte only, so reading resumes at the next possible start: a lone 0xC3
                // before "A" becomes the replacement character followed by "A".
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

// hasItems_ holds one flag per open container, telling Element whether a comma is due.
void Writer::Open(char c) {
    out_ += c;
    ++depth_;
    hasItems_.push_back(false);
}

void Writer::Close(char c) {
    // The depth drops before the line break so that the closing bracket lines up with the line
    // that opened it. An empty container gets no break and stays {} or [] even in pretty output.
    --depth_;
    bool had = hasItems_.back();
    hasItems_.pop_back();
    if (pretty_ && had) NewLine();
    out_ += c;
}

// Needs an open container, as it reads the innermost flag. The first item gets no comma.
void Writer::Element() {
    if (hasItems_.back()) out_ += ',';
    hasItems_.back() = true;
    if (pretty_) NewLine();
}

// The key already counts as the item, so its value follows directly, without a call to Element.
void Writer::Key(std::string_view key) {
    Element();
    String(key);
    out_ += pretty_ ? ": " : ":";
}

}  // namespace engine::json_detail

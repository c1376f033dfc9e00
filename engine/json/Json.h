#pragma once

// Reading and writing JSON for plain records, in two read policies and one writer, all
// driven by the record's field list (engine/json/JsonFields.h, which is all a header
// declaring records needs). Include this one where a record is read or written.
//
// Using it:
//
//     std::string body = engine::JsonUtility::ToJson(part);          // {"partType":1,"partId":4}
//     std::string file = engine::JsonUtility::ToJson(doc, true);     // pretty, 4-space indent
//
//     auto reward = engine::JsonUtility::FromJson<MatchReward>(text);  // field-name utility
//     auto profile = engine::JsonMapper::Deserialize<PrefsData>(text);  // object mapper
//     if (!profile) OnFail(text);                 // profile.error() says what and where
//     else use(*profile);                         // or std::make_shared<PrefsData>(profile.take())
//
// The two read policies:
//   JsonUtility (the engine's field-name utility): a missing key, a null or a value of the
//     wrong type leaves the field as the record's default; nested records are read into
//     the by-value member. Only text that is not JSON at all (or whose top level is not an
//     object) fails.
//   JsonMapper (the object mapper): a missing key leaves the default; null or a missing
//     key makes a std::optional / std::shared_ptr absent; null empties a string, list,
//     map or record; a value of the wrong type, a null for a number or bool, an integer
//     out of range or a fraction for an integer member fails the whole parse.
//   Both ignore keys the record does not list. Neither throws. Text over 64 MB, nested
//   deeper than 512 levels, or not valid UTF-8 fails under both.
//
// The writer (shared by both): keys in field-list order, compact or pretty; enums as
// their numbers; by-value nested records always written; absent std::optional /
// std::shared_ptr members left out (or null where the field list asks); floats in their
// shortest round-trip text (12.6f is written 12.6, not 12.600000381469727); 64-bit
// integers (ticks) written and read as integers, never through a double. A float that is
// not finite is written null.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/json/JsonFields.h"

namespace engine {

namespace json_detail {

template <class T>
concept Record = requires(const T* p) { EngineJsonFields(p); };

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsStringMap : std::false_type {};
template <class T, class C, class A>
struct IsStringMap<std::map<std::string, T, C, A>> : std::true_type {};

template <class T>
constexpr bool kNullable = IsOptional<T>::value || IsShared<T>::value;
// Members that hold "nothing" when the mapper meets null (value types fail instead).
template <class T>
constexpr bool kEmptiable = std::is_same_v<T, std::string> || IsVector<T>::value || IsStringMap<T>::value ||
                            Record<T>;

enum class Policy { Utility, Mapper };

// Reading runs on the JSON library's SAX parser, straight into the records: no document
// tree is built. A stack of frames, one per open array or object, routes each value to its
// member.

// One scalar JSON value as the parser delivers it.
struct Value {
    enum class Kind { Null, Bool, Int, UInt, Float, String } kind;
    bool b = false;
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double f = 0;
    std::string* s = nullptr;
};

// Ok: taken. Skip: left as it was (the utility's answer to a value of the wrong kind).
// Fail: the parse ends (the mapper's answer).
enum class R { Ok, Skip, Fail };

class Reader;

class Frame {
public:
    virtual ~Frame() = default;
    virtual R Scalar(Value& v, Reader& r) = 0;
    // A nested container starts in this frame's current slot; on Ok the callee pushed a frame.
    virtual R Start(bool object, Reader& r) = 0;
    virtual void Key(std::string& key) { (void)key; }
    // This frame's current slot, for error paths (".name", "[3]").
    virtual std::string Where() const = 0;
};

// The parser's events reach the reader through ReaderEvents (Json.cpp), which keeps the
// JSON library itself out of every file that reads a record.
class ReaderEvents;

class Reader {
public:
    explicit Reader(Policy policy) : policy_(policy) {}

    Policy policy() const { return policy_; }
    void Push(std::unique_ptr<Frame> f) { stack_.push_back(std::move(f)); }
    // A value of the wrong kind: Skip for the utility, Fail (with a message) for the mapper.
    R Mismatch(const char* expected, const Value& v);
    R MismatchContainer(const char* expected, bool object);
    R Fail(std::string message) {
        message_ = std::move(message);
        failed_ = true;
        return R::Fail;
    }

    // Parses `text`, handing the top-level value to `scalar` / `start`.
    bool Run(std::string_view text, std::function<R(Value&, Reader&)> scalar,
             std::function<R(bool, Reader&)> start, bool requireObject);
    const std::string& error() const { return error_; }

private:
    friend class ReaderEvents;

    bool OnScalar(Value& v);
    bool OnStart(bool object);
    void OnKey(std::string& key);
    bool OnEnd();
    void OnParseError(const char* what);

    Policy policy_;
    std::vector<std::unique_ptr<Frame>> stack_;
    std::function<R(Value&, Reader&)> rootScalar_;
    std::function<R(bool, Reader&)> rootStart_;
    bool requireObject_ = false;
    bool seenRoot_ = false;
    bool failed_ = false;
    std::string message_;
    std::string error_;
};

template <class T>
R ReadScalar(Value& v, T& out, Reader& r);
template <class T>
R StartContainer(bool object, T& out, Reader& r);

// A skipped container (unknown key, or a utility mismatch), nested ones included.
class SkipFrame final : public Frame {
public:
    R Scalar(Value&, Reader&) override { return R::Ok; }
    R Start(bool, Reader& r) override {
        r.Push(std::make_unique<SkipFrame>());
        return R::Ok;
    }
    std::string Where() const override { return ""; }
};

template <class T>
constexpr std::size_t FieldCount() {
    return std::tuple_size_v<decltype(EngineJsonFields(static_cast<const T*>(nullptr)))>;
}

// Calls fn(member) for the field at `index`.
template <class T, class F>
R WithField(std::size_t index, T& out, F&& fn) {
    R result = R::Ok;
    std::size_t i = 0;
    std::apply([&](const auto&... f) { (void)((i++ == index ? (result = fn(out.*(f.member)), true) : false) || ...); },
               EngineJsonFields(static_cast<const T*>(nullptr)));
    return result;
}

template <class T>
class RecordFrame final : public Frame {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    explicit RecordFrame(T& out) : out_(out) {}
    R Scalar(Value& v, Reader& r) override {
        if (field_ == kNone) return R::Ok;
        return WithField(field_, out_, [&](auto& member) { return ReadScalar(v, member, r); });
    }
    R Start(bool object, Reader& r) override {
        if (field_ == kNone) {
            r.Push(std::make_unique<SkipFrame>());
            return R::Ok;
        }
        return WithField(field_, out_, [&](auto& member) { return StartContainer(object, member, r); });
    }
    void Key(std::string& key) override {
        key_ = std::move(key);
        field_ = kNone;
        const auto& names = Names();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == key_) {
                field_ = i;
                break;
            }
    }
    std::string Where() const override { return "." + key_; }

private:
    static const std::array<std::string_view, FieldCount<T>()>& Names() {
        static const auto names = std::apply(
            [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; },
            EngineJsonFields(static_cast<const T*>(nullptr)));
        return names;
    }
    T& out_;
    std::string key_;
    std::size_t field_ = kNone;
};

template <class V>
class VectorFrame final : public Frame {
public:
    explicit VectorFrame(V& out) : out_(out) {}
    // An element of the wrong kind stays in the list as a default element (utility).
    R Scalar(Value& v, Reader& r) override {
        index_ = out_.size();
        out_.emplace_back();
        R result = ReadScalar(v, out_.back(), r);
        return result == R::Skip ? R::Ok : result;
    }
    R Start(bool object, Reader& r) override {
        index_ = out_.size();
        out_.emplace_back();
        return StartContainer(object, out_.back(), r);
    }
    std::string Where() const override {
        // Appended rather than "[" + text: g++ 12 warns falsely (-Wrestrict) on a literal
        // plus a temporary string.
        std::string where = "[";
        where += std::to_string(index_);
        where += ']';
        return where;
    }

private:
    V& out_;
    std::size_t index_ = 0;
};

template <class M>
class MapFrame final : public Frame {
public:
    explicit MapFrame(M& out) : out_(out) {}
    R Scalar(Value& v, Reader& r) override {
        R result = ReadScalar(v, current_->second, r);
        return result == R::Skip ? R::Ok : result;
    }
    R Start(bool object, Reader& r) override { return StartContainer(object, current_->second, r); }
    // Our own writer emits keys in order, so the end is the usual place for the next one.
    void Key(std::string& key) override { current_ = out_.try_emplace(out_.end(), std::move(key)); }
    std::string Where() const override { return "[\"" + current_->first + "\"]"; }

private:
    M& out_;
    typename M::iterator current_;
};

template <class T>
const char* Expected() {
    if constexpr (std::is_same_v<T, bool>)
        return "a boolean";
    else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return "a number";
    else if constexpr (std::is_same_v<T, std::string>)
        return "a string";
    else if constexpr (IsVector<T>::value)
        return "an array";
    else if constexpr (IsOptional<T>::value)
        return Expected<typename T::value_type>();
    else if constexpr (IsShared<T>::value)
        return Expected<typename T::element_type>();
    else
        return "an object";
}

// Whether T reads from a JSON object (true), an array (false), or neither.
template <class T>
constexpr int ContainerKind() {
    if constexpr (IsVector<T>::value)
        return 0;
    else if constexpr (IsStringMap<T>::value || Record<T>)
        return 1;
    else if constexpr (IsOptional<T>::value)
        return ContainerKind<typename T::value_type>();
    else if constexpr (IsShared<T>::value)
        return ContainerKind<typename T::element_type>();
    else
        return -1;
}

bool ToInt64(const Value& v, std::int64_t& out);
bool ToUInt64(const Value& v, std::uint64_t& out);

template <class T>
R ReadNull(T& out, Reader& r) {
    if constexpr (kNullable<T>) {
        out.reset();
        return R::Ok;
    } else if (r.policy() == Policy::Utility) {
        return R::Skip;
    } else if constexpr (kEmptiable<T>) {
        out = T{};
        return R::Ok;
    } else {
        return r.Fail("null where a value is required");
    }
}

template <class T>
R ReadScalar(Value& v, T& out, Reader& r) {
    if (v.kind == Value::Kind::Null) return ReadNull(out, r);
    const bool number = v.kind == Value::Kind::Int || v.kind == Value::Kind::UInt || v.kind == Value::Kind::Float;
    if constexpr (std::is_same_v<T, bool>) {
        if (v.kind != Value::Kind::Bool) return r.Mismatch("a boolean", v);
        out = v.b;
        return R::Ok;
    } else if constexpr (std::is_enum_v<T>) {
        // Enums travel as their numbers.
        using U = std::underlying_type_t<T>;
        U raw{};
        R result = ReadScalar(v, raw, r);
        if (result == R::Ok) out = static_cast<T>(raw);
        return result;
    } else if constexpr (std::is_integral_v<T>) {
        if (!number) return r.Mismatch("a number", v);
        if constexpr (std::is_signed_v<T>) {
            std::int64_t x = 0;
            if (!ToInt64(v, x) || x < std::numeric_limits<T>::min() || x > std::numeric_limits<T>::max())
                return r.Mismatch("an integer in range", v);
            out = static_cast<T>(x);
        } else {
            std::uint64_t x = 0;
            if (!ToUInt64(v, x) || x > std::numeric_limits<T>::max()) return r.Mismatch("an integer in range", v);
            out = static_cast<T>(x);
        }
        return R::Ok;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!number) return r.Mismatch("a number", v);
        double d = v.kind == Value::Kind::Float ? v.f
                   : v.kind == Value::Kind::Int ? static_cast<double>(v.i)
                                                : static_cast<double>(v.u);
        if constexpr (std::is_same_v<T, float>) {
            // Above FLT_MAX plus half its last step the value would not round to a float.
            if (!(std::fabs(d) < 3.4028235677973366e38)) return r.Mismatch("a number in range", v);
        }
        out = static_cast<T>(d);
        return R::Ok;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.kind != Value::Kind::String) return r.Mismatch("a string", v);
        out = std::move(*v.s);
        return R::Ok;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type x{};
        R result = ReadScalar(v, x, r);
        if (result == R::Ok) out = std::move(x);
        return result;
    } else if constexpr (IsShared<T>::value) {
        auto x = std::make_shared<typename T::element_type>();
        R result = ReadScalar(v, *x, r);
        if (result == R::Ok) out = std::move(x);
        return result;
    } else if constexpr (IsVector<T>::value || IsStringMap<T>::value || Record<T>) {
        return r.Mismatch(Expected<T>(), v);
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON form; give the record a field list");
    }
}

template <class T>
R StartContainer(bool object, T& out, Reader& r) {
    constexpr int kind = ContainerKind<T>();
    if (kind != (object ? 1 : 0)) return r.MismatchContainer(Expected<T>(), object);
    if constexpr (IsOptional<T>::value) {
        out.emplace();
        return StartContainer(object, *out, r);
    } else if constexpr (IsShared<T>::value) {
        out = std::make_shared<typename T::element_type>();
        return StartContainer(object, *out, r);
    } else if constexpr (IsVector<T>::value) {
        out.clear();
        r.Push(std::make_unique<VectorFrame<T>>(out));
        return R::Ok;
    } else if constexpr (IsStringMap<T>::value) {
        out.clear();
        r.Push(std::make_unique<MapFrame<T>>(out));
        return R::Ok;
    } else if constexpr (Record<T>) {
        r.Push(std::make_unique<RecordFrame<T>>(out));
        return R::Ok;
    } else {
        return R::Fail;  // not reached: scalars are refused above
    }
}

template <class T>
JsonResult<T> Read(std::string_view text, Policy policy, T initial) {
    Reader reader(policy);
    bool ok = reader.Run(
        text,
        [&](Value& v, Reader& r) {
            if (v.kind == Value::Kind::Null) {
                if constexpr (kNullable<T>) {
                    initial.reset();
                    return R::Ok;
                } else {
                    return r.Fail("expected a value, got null");
                }
            }
            return ReadScalar(v, initial, r);
        },
        [&](bool object, Reader& r) { return StartContainer(object, initial, r); },
        policy == Policy::Utility);
    if (!ok) return JsonResult<T>::Failure(reader.error());
    return JsonResult<T>::Success(std::move(initial));
}

// The writer.
class Writer {
public:
    explicit Writer(bool pretty) : pretty_(pretty) {}
    std::string& out() { return out_; }

    void Bool(bool v) { out_ += v ? "true" : "false"; }
    void Null() { out_ += "null"; }
    void Int(std::int64_t v);
    void UInt(std::uint64_t v);
    void Float(float v);
    void Double(double v);
    void String(std::string_view s);

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // Before each key of an object / element of an array.
    void Key(std::string_view key);
    void Element();

private:
    void Open(char c);
    void Close(char c);
    void NewLine();

    std::string out_;
    bool pretty_;
    int depth_ = 0;
    std::vector<bool> hasItems_;
};

template <class T>
void WriteValue(Writer& w, const T& v);

template <class T>
bool IsAbsent(const T& v) {
    if constexpr (IsOptional<T>::value)
        return !v.has_value();
    else if constexpr (IsShared<T>::value)
        return v == nullptr;
    else
        return false;
}

template <class T>
void WriteRecord(Writer& w, const T& v) {
    w.BeginObject();
    std::apply(
        [&](const auto&... field) {
            auto one = [&](const auto& f) {
                const auto& member = v.*(f.member);
                if (IsAbsent(member)) {
                    if (f.absent == JsonAbsent::LeaveOut) return;
                    w.Key(f.name);
                    w.Null();
                    return;
                }
                w.Key(f.name);
                WriteValue(w, member);
            };
            (one(field), ...);
        },
        EngineJsonFields(static_cast<const T*>(nullptr)));
    w.EndObject();
}

template <class T>
void WriteValue(Writer& w, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(v);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(w, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            w.Int(static_cast<std::int64_t>(v));
        else
            w.UInt(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(v);
    } else if constexpr (kNullable<T>) {
        if (IsAbsent(v))
            w.Null();
        else
            WriteValue(w, *v);
    } else if constexpr (IsVector<T>::value) {
        w.BeginArray();
        for (const auto& e : v) {
            w.Element();
            WriteValue(w, static_cast<const typename T::value_type&>(e));
        }
        w.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        w.BeginObject();
        for (const auto& [key, value] : v) {
            w.Key(key);
            WriteValue(w, value);
        }
        w.EndObject();
    } else if constexpr (Record<T>) {
        WriteRecord(w, v);
    } else {
        static_assert(sizeof(T) == 0, "this member type has no JSON form; give the record a field list");
    }
}

}  // namespace json_detail

// The engine's field-name JSON utility.
class JsonUtility {
public:
    // Compact by default; pretty output indents by 4 spaces.
    template <class T>
    static std::string ToJson(const T& value, bool pretty = false) {
        json_detail::Writer w(pretty);
        json_detail::WriteValue(w, value);
        return std::move(w.out());
    }
    // A fresh record filled from the text's object: missing keys, nulls and wrong types
    // keep the record's defaults.
    template <class T>
    static JsonResult<T> FromJson(std::string_view text) {
        return json_detail::Read<T>(text, json_detail::Policy::Utility, T{});
    }
    // Overwrites only the fields the text carries; `target` is unchanged on failure.
    template <class T>
    static bool FromJsonOverwrite(std::string_view text, T& target, std::string* error = nullptr) {
        auto r = json_detail::Read<T>(text, json_detail::Policy::Utility, target);
        if (!r) {
            if (error) *error = r.error();
            return false;
        }
        target = r.take();
        return true;
    }
};

// The JSON object mapper.
class JsonMapper {
public:
    // T may be a record, a list (a JSON array at the top), a map, a std::shared_ptr or a plain value.
    template <class T>
    static JsonResult<T> Deserialize(std::string_view text) {
        return json_detail::Read<T>(text, json_detail::Policy::Mapper, T{});
    }
    template <class T>
    static std::string Serialize(const T& value, bool pretty = false) {
        return JsonUtility::ToJson(value, pretty);
    }
};

}  // namespace engine

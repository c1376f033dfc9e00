/*
 * Turns the JSON text of one map into a MapDesign, or into messages that say what is wrong with
 * it. A bad value does not stop the read: Reader records it and returns the lower bound, so the
 * keys and segments after it are still checked. The error count taken on entry then decides
 * whether a design is returned. The order of the segments is checked last, once each of them has
 * read without error. One table turns type names into types while reading and types into names for
 * messages.
 */
#include "content/maps/MapDesign.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/format/NumberFormat.h"

namespace content::maps {

namespace {

struct TypeName {
    SegmentType type;
    const char* name;
};
// A type needs a row here to be usable in a design file; without one its name is refused as
// unknown and messages print it as "?".
constexpr TypeName kTypes[] = {{SegmentType::Start, "start"},   {SegmentType::Straight, "straight"},
                               {SegmentType::Bend, "bend"},     {SegmentType::Kicker, "kicker"},
                               {SegmentType::Gravel, "gravel"}, {SegmentType::Dirt, "dirt"},
                               {SegmentType::RunOut, "runout"}};

// The limits a course keeps so that a bike can ride it and the ground stays sound.
constexpr float kMaxSlope = 12.0f;
constexpr float kMaxLength = 2000.0f;
// Applies to either side, so one bend makes at most a half circle.
constexpr float kMaxTurn = 180.0f;

std::string Number(float v) { return engine::NumberFormat::Fixed(v, 1); }

// Reads numbers out of one JSON object and puts `where` before each error. The object and the
// error list are held by reference and must outlive the reader; the prefix is its own copy.
class Reader {
public:
    Reader(const nlohmann::json& object, std::string where, std::vector<std::string>& errors)
        : object_(object), where_(std::move(where)), errors_(errors) {}

    // A number the object must have, within lo..hi.
    float Number(const char* key, float lo, float hi, std::optional<float> fallback = std::nullopt) {
        auto it = object_.find(key);
        if (it == object_.end()) {
            // The fallback stands in for an absent key only. An optional key that is present but
            // null, a string or out of range is still an error.
            if (fallback) return *fallback;
            Error(std::string("'") + key + "' is missing");
            return lo;
        }
        if (!it->is_number()) {
            Error(std::string("'") + key + "' is not a number");
            return lo;
        }
        float v = it->get<float>();
        // Both bounds are allowed values. NaN compares false with either bound, so without the
        // finite test it would pass.
        if (!std::isfinite(v) || v < lo || v > hi) {
            // Qualified because inside the class the member Number hides the free function.
            Error(std::string("'") + key + "' is " + content::maps::Number(v) + ", outside " +
                  content::maps::Number(lo) + " to " + content::maps::Number(hi));
            return lo;
        }
        return v;
    }
    void Error(const std::string& what) { errors_.push_back(where_ + ": " + what); }

private:
    const nlohmann::json& object_;
    std::string where_;
    std::vector<std::string>& errors_;
};

}  // namespace

const char* SegmentTypeName(SegmentType type) {
    for (const auto& t : kTypes)
        if (t.type == type) return t.name;
    return "?";
}

std::optional<MapDesign> ParseMapDesign(std::string_view text, const std::string& file,
                                        std::vector<std::string>& errors) {
    // The caller's list may already hold errors, so failure is judged by its growth and not by
    // whether it is empty.
    const std::size_t before = errors.size();
    // The last argument turns exceptions off: text that does not parse comes back as a discarded
    // value.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        errors.push_back(file + ": not a JSON object");
        return std::nullopt;
    }
    MapDesign design;
    design.file = file;
    Reader top(root, file, errors);
    auto scene = root.find("sceneName");
    if (scene == root.end() || !scene->is_string() || scene->get<std::string>().empty())
        top.Error("'sceneName' is missing");
    else
        design.sceneName = scene->get<std::string>();
    // Whole numbers up to 1000 are exact in a float, so such an id survives the cast unchanged.
    design.mapId = static_cast<int>(top.Number("mapId", 0.0f, 1000.0f));
    design.roadWidth = top.Number("roadWidth", 4.0f, 20.0f, 6.0f);
    design.shoulderWidth = top.Number("shoulderWidth", 5.0f, 100.0f, 27.0f);
    design.finishBeforeEnd = top.Number("finishBeforeEnd", 5.0f, 500.0f, 30.0f);

    auto list = root.find("segments");
    if (list == root.end() || !list->is_array() || list->empty()) {
        top.Error("'segments' is missing or empty");
        // Returns at once because front() and back() below need at least one segment.
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& item = (*list)[i];
        std::string where = file + ": segment " + std::to_string(i);
        if (!item.is_object()) {
            errors.push_back(where + ": not an object");
            continue;
        }
        auto type = item.find("type");
        std::string typeName = type != item.end() && type->is_string() ? type->get<std::string>() : "";
        const TypeName* known = nullptr;
        for (const auto& t : kTypes)
            if (typeName == t.name) known = &t;
        if (!known) {
            errors.push_back(where + ": unknown type '" + typeName + "'");
            continue;
        }
        where += " (" + typeName + ")";
        Reader r(item, where, errors);
        Segment s;
        s.type = known->type;
        switch (s.type) {
            case SegmentType::Bend:
                s.radius = r.Number("radius", 1.0f, 1000.0f);
                s.angle = r.Number("angle", -kMaxTurn, kMaxTurn);
                s.slope = r.Number("slope", -kMaxSlope, kMaxSlope, 0.0f);
                // 0 lies inside the allowed range, so it needs its own test. A failed read returns
                // -180 and is not reported twice.
                if (s.angle == 0.0f) r.Error("'angle' is 0: a bend must turn");
                break;
            case SegmentType::Kicker:
                s.height = r.Number("height", 0.3f, 3.0f);
                // BuildMapGeometry divides the height by the tangent of this angle, so it must
                // stay above 0: a 1 m lip at 10 degrees needs about 5.7 m of ramp.
                s.ramp = r.Number("ramp", 5.0f, 30.0f);
                s.deck = r.Number("deck", 0.0f, 10.0f, 0.0f);
                s.landing = r.Number("landing", -30.0f, -5.0f);
                s.landingLength = r.Number("landingLength", 5.0f, 100.0f);
                break;
            default: {
                // A missing length also comes back as 0. Comparing the count keeps it from being
                // reported a second time as "must be above 0".
                const std::size_t known = errors.size();
                s.length = r.Number("length", 0.0f, kMaxLength);
                s.slope = r.Number("slope", -kMaxSlope, kMaxSlope, 0.0f);
                if (s.length <= 0.0f && errors.size() == known) r.Error("'length' must be above 0");
                break;
            }
        }
        design.segments.push_back(s);
    }
    // A skipped segment has left an error, so past this point the list matches the file one to one
    // and its indexes can be used in messages.
    if (errors.size() != before) return std::nullopt;
    const Segment& first = design.segments.front();
    const Segment& last = design.segments.back();
    // The start must be level because the geometry places the road one seat height below the start
    // points, 10 m into this segment.
    if (first.type != SegmentType::Start || first.slope != 0.0f)
        errors.push_back(file + ": segment 0 (" + SegmentTypeName(first.type) +
                         "): the course must begin with a level start");
    if (last.type != SegmentType::RunOut || last.slope != 0.0f)
        errors.push_back(file + ": segment " + std::to_string(design.segments.size() - 1) + " (" +
                         SegmentTypeName(last.type) + "): the course must end with a level run-out");
    // Written as i + 1 < size so that the unsigned size is never reduced below zero.
    for (std::size_t i = 1; i + 1 < design.segments.size(); ++i) {
        SegmentType t = design.segments[i].type;
        if (t == SegmentType::Start || t == SegmentType::RunOut)
            errors.push_back(file + ": segment " + std::to_string(i) + " (" + SegmentTypeName(t) +
                             "): only the first segment is a start and only the last a run-out");
    }
    if (errors.size() != before) return std::nullopt;
    return design;
}

}  // namespace content::maps

#include "content/maps/MapGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/format/NumberFormat.h"
#include "game/core/config/PresentationAssets.h"

namespace content::maps {

namespace {

using engine::Vector3;

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
// The longest step between two rows, and the widest cell across the road and the ground.
constexpr float kRowStep = 1.5f;
constexpr float kRoadCell = 1.5f;
constexpr float kGroundCell = 4.5f;
// Control points are spread evenly, this far apart or a little more or less.
constexpr float kControlPointSpacing = 4.5f;
// The start points stand at least this far inside the road's edge.
constexpr float kStartEdgeMargin = 0.6f;

enum class Surface { Asphalt, Gravel };

// A piece of course with one slope and an even turn.
struct Piece {
    float length;
    float slope;  // degrees
    float turn;   // degrees over the piece
    int segment;
};

std::string Where(const MapDesign& d, int segment) {
    return d.file + ": segment " + std::to_string(segment) + " (" +
           SegmentTypeName(d.segments[static_cast<std::size_t>(segment)].type) + ")";
}

std::string F1(float v) { return engine::NumberFormat::Fixed(v, 1); }

Vector3 Forward(float yawDeg) { return {std::sin(yawDeg * kDegToRad), 0.0f, std::cos(yawDeg * kDegToRad)}; }
Vector3 Right(float yawDeg) { return {std::cos(yawDeg * kDegToRad), 0.0f, -std::sin(yawDeg * kDegToRad)}; }

// A grid over rows first..last (inclusive), across from `from` to `to` metres right of
// the centre, in `cells` cells; its faces point up.
void AddStrip(engine::Mesh& mesh, const std::vector<CourseRow>& rows, std::size_t first, std::size_t last,
              float from, float to, int cells) {
    if (last <= first) return;
    std::vector<Vector3> vertices = mesh.vertices();
    std::vector<int> triangles = mesh.triangles();
    const int base = static_cast<int>(vertices.size());
    for (std::size_t i = first; i <= last; ++i)
        for (int j = 0; j <= cells; ++j) {
            float across = from + (to - from) * static_cast<float>(j) / static_cast<float>(cells);
            vertices.push_back(rows[i].centre + rows[i].right * across);
        }
    const int width = cells + 1;
    for (int i = 0; i < static_cast<int>(last - first); ++i)
        for (int j = 0; j < cells; ++j) {
            int a = base + i * width + j, b = a + 1, c = a + width, d = c + 1;
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    mesh.SetVertices(std::move(vertices));
    mesh.SetTriangles(std::move(triangles));
}

int Cells(float width, float cell) { return std::max(1, static_cast<int>(std::ceil(width / cell - 1e-4f))); }

// The course's centre and heading `along` metres from the start.
CourseRow RowAt(const std::vector<CourseRow>& rows, float along) {
    if (along <= rows.front().along) return rows.front();
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i].along < along) continue;
        const CourseRow& a = rows[i - 1];
        const CourseRow& b = rows[i];
        float t = (along - a.along) / std::max(1e-6f, b.along - a.along);
        CourseRow r = b;
        r.centre = Vector3::LerpUnclamped(a.centre, b.centre, t);
        r.forward = Vector3::LerpUnclamped(a.forward, b.forward, t).normalized();
        r.right = Vector3::LerpUnclamped(a.right, b.right, t).normalized();
        r.along = along;
        return r;
    }
    return rows.back();
}

TriggerPose PoseAt(const std::vector<CourseRow>& rows, float along, float lift) {
    CourseRow r = RowAt(rows, along);
    return {r.centre + Vector3::up() * lift, engine::Quaternion::LookRotation(r.forward), along};
}

}  // namespace

std::unique_ptr<MapGeometry> BuildMapGeometry(const MapDesign& design, const MapData& map,
                                              std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    const float half = design.roadWidth * 0.5f;
    const float reach = half + design.shoulderWidth;

    // The segments as pieces of one slope and an even turn; the kickers' lips.
    std::vector<Piece> pieces;
    std::vector<float> lipsAlong;
    std::vector<int> lipSegments;
    float total = 0.0f;
    for (int i = 0; i < static_cast<int>(design.segments.size()); ++i) {
        const Segment& s = design.segments[static_cast<std::size_t>(i)];
        switch (s.type) {
            case SegmentType::Bend: {
                // The inner shoulder must not fold over itself.
                if (s.radius < reach + 2.0f) {
                    errors.push_back(Where(design, i) + ": radius " + F1(s.radius) + " m is below " +
                                     F1(reach + 2.0f) + " m, where the inner shoulder folds");
                    break;
                }
                float length = s.radius * std::fabs(s.angle) * kDegToRad;
                pieces.push_back({length, s.slope, s.angle, i});
                total += length;
                break;
            }
            case SegmentType::Kicker: {
                float ramp = s.height / std::tan(s.ramp * kDegToRad);
                pieces.push_back({ramp, s.ramp, 0.0f, i});
                total += ramp;
                lipsAlong.push_back(total);
                lipSegments.push_back(i);
                if (s.deck > 0.0f) pieces.push_back({s.deck, 0.0f, 0.0f, i});
                pieces.push_back({s.landingLength, s.landing, 0.0f, i});
                total += s.deck + s.landingLength;
                break;
            }
            default:
                pieces.push_back({s.length, s.slope, 0.0f, i});
                total += s.length;
                break;
        }
    }
    if (errors.size() != before) return nullptr;

    auto geometry = std::make_unique<MapGeometry>();
    geometry->roadWidth = design.roadWidth;

    // The start points fix where the course begins: their middle stands kStartInto metres
    // into the level start, a seat's height above the road, facing the map's heading.
    if (map.playerStartPositions.empty()) {
        errors.push_back(Where(design, 0) + ": map " + std::to_string(design.mapId) + " has no start points");
        return nullptr;
    }
    Vector3 middle = Vector3::zero();
    for (const Vector3& p : map.playerStartPositions) middle += p;
    middle /= static_cast<float>(map.playerStartPositions.size());
    const float heading = map.playerStartRotation.y;
    const Vector3 origin = middle - Forward(heading) * kStartInto - Vector3::up() * kSeatHeight;

    // The rows.
    std::vector<CourseRow>& rows = geometry->rows;
    float yaw = heading;
    Vector3 at = origin;
    float along = 0.0f;
    rows.push_back({at, Forward(yaw), Right(yaw), 0.0f, 0});
    for (const Piece& piece : pieces) {
        int steps = Cells(piece.length, kRowStep);
        float ds = piece.length / static_cast<float>(steps);
        float dTurn = piece.turn / static_cast<float>(steps);
        float rise = std::tan(piece.slope * kDegToRad) * ds;
        for (int k = 0; k < steps; ++k) {
            yaw += dTurn * 0.5f;
            at += Forward(yaw) * ds;
            at.y += rise;
            yaw += dTurn * 0.5f;
            along += ds;
            rows.push_back({at, Forward(yaw), Right(yaw), along, piece.segment});
        }
    }
    geometry->length = along;

    // Each start point on the level start, inside the road.
    const Segment& start = design.segments.front();
    for (std::size_t i = 0; i < map.playerStartPositions.size(); ++i) {
        Vector3 offset = map.playerStartPositions[i] - (origin + Vector3::up() * kSeatHeight);
        float ahead = Vector3::Dot(offset, Forward(heading));
        float across = Vector3::Dot(offset, Right(heading));
        if (std::fabs(across) > half - kStartEdgeMargin || ahead < 0.0f || ahead > start.length - 2.0f)
            errors.push_back(Where(design, 0) + ": start point " + std::to_string(i) + " of map " +
                             std::to_string(design.mapId) + " is off the road (" + F1(ahead) + " m in, " +
                             F1(across) + " m across)");
    }
    if (start.length < kStartInto + 5.0f)
        errors.push_back(Where(design, 0) + ": the start is " + F1(start.length) + " m long, below " +
                         F1(kStartInto + 5.0f) + " m");

    // A course that comes back near itself would lay one part's ground over another's road.
    const float apart = 2.0f * reach;
    const float neighbours = kPi * reach;
    bool overlap = false;
    for (std::size_t j = 0; j < rows.size() && !overlap; ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (rows[j].along - rows[i].along <= neighbours) break;
            Vector3 d = rows[j].centre - rows[i].centre;
            d.y = 0.0f;
            if (d.sqrMagnitude() < apart * apart) {
                errors.push_back(Where(design, rows[j].segment) + ": the course comes back within " +
                                 F1(d.magnitude()) + " m of segment " + std::to_string(rows[i].segment) +
                                 " (at least " + F1(apart) + " m)");
                overlap = true;
                break;
            }
        }
    }
    if (design.finishBeforeEnd >= geometry->length - kStartInto - 5.0f)
        errors.push_back(Where(design, static_cast<int>(design.segments.size()) - 1) +
                         ": the finish would stand before the start");
    if (errors.size() != before) return nullptr;

    // The meshes: the road strip whole and by surface, the ground on both sides (dirt
    // beside the dirt stretches). The quad between two rows belongs to the later row's
    // segment.
    geometry->road = std::make_shared<engine::Mesh>();
    geometry->asphalt = std::make_shared<engine::Mesh>();
    geometry->gravel = std::make_shared<engine::Mesh>();
    geometry->ground = std::make_shared<engine::Mesh>();
    geometry->dirt = std::make_shared<engine::Mesh>();
    const int roadCells = Cells(design.roadWidth, kRoadCell);
    const int groundCells = Cells(design.shoulderWidth, kGroundCell);
    AddStrip(*geometry->road, rows, 0, rows.size() - 1, -half, half, roadCells);
    auto typeOf = [&](std::size_t row) {
        return design.segments[static_cast<std::size_t>(rows[row].segment)].type;
    };
    std::size_t first = 0;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        // Quad k joins rows k and k + 1; a stretch ends where the next quad's type differs.
        SegmentType type = typeOf(k + 1);
        if (k + 2 < rows.size() && typeOf(k + 2) == type) continue;
        engine::Mesh& surface = type == SegmentType::Gravel ? *geometry->gravel : *geometry->asphalt;
        engine::Mesh& side = type == SegmentType::Dirt ? *geometry->dirt : *geometry->ground;
        AddStrip(surface, rows, first, k + 1, -half, half, roadCells);
        AddStrip(side, rows, first, k + 1, -reach, -half, groundCells);
        AddStrip(side, rows, first, k + 1, half, reach, groundCells);
        first = k + 1;
    }

    // Control points along the centre line, evenly spread.
    const int spans = std::max(1, static_cast<int>(std::lround(geometry->length / kControlPointSpacing)));
    for (int k = 0; k <= spans; ++k) {
        float s = geometry->length * static_cast<float>(k) / static_cast<float>(spans);
        geometry->controlPoints.push_back(RowAt(rows, s).centre + Vector3::up() * kSeatHeight);
    }

    geometry->starts = map.playerStartPositions;
    geometry->startRotation = engine::Quaternion::Euler(map.playerStartRotation);
    geometry->finish = PoseAt(rows, geometry->length - design.finishBeforeEnd, 2.0f);
    for (float lip : lipsAlong) {
        geometry->jumpTriggers.push_back(PoseAt(rows, lip - kJumpTriggerBeforeLip, 1.0f));
        geometry->lips.push_back(PoseAt(rows, lip, 0.0f));
    }
    return geometry;
}

}  // namespace content::maps

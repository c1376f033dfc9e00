/*
 * Builds every map that MapSceneNames lists and checks the geometry: the same bits on each build,
 * control points along the road, even triangles, and starts, finish and triggers in place. A
 * second group sends small JSON designs through ParseMapDesign and then BuildMapGeometry, and
 * checks that a bad one gives no geometry and a first error that says where the fault lies. Both
 * steps write to one error list, so a test need not know which of them refused the design. The map
 * tests build their maps anew, so none depends on another's result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>

#include "content/maps/MapDesign.h"
#include "content/maps/MapGeometry.h"
#include "content/maps/MapLibrary.h"
#include "engine/geometry/NearestPointIndex.h"
#include "game/core/config/AssetLoader.h"
#include "game/core/config/PresentationAssets.h"
#include "tests/support/CaseNames.h"
#include "tests/support/EngineTest.h"

using namespace content::maps;
using engine::Vector3;

namespace {

class MapGeneration : public testing_support::EngineTest {};

// Compares raw bytes instead of using float equality, so 0.0f and -0.0f count as different and a
// NaN matches itself when its bits agree. The sizes are compared first because memcmp reads
// a.size() elements from both buffers. The byte count relies on Vector3 having no padding, whose
// bytes could differ between equal values.
bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0;
}

TEST_F(MapGeneration, EveryMapBuilds) {
    for (const auto& name : MapSceneNames()) {
        BuiltMap built = BuildMap(name);
        EXPECT_TRUE(built.geometry) << name;
        // A map can yield geometry and still report errors, so each message becomes a failure of
        // its own. ADD_FAILURE does not end the test, and the remaining maps are still built.
        for (const auto& e : built.errors) ADD_FAILURE() << e;
    }
}

TEST_F(MapGeneration, TwoGenerationsAreIdenticalBitForBit) {
    for (const auto& name : MapSceneNames()) {
        BuiltMap a = BuildMap(name), b = BuildMap(name);
        // Fatal, because the next lines dereference both geometries.
        ASSERT_TRUE(a.geometry && b.geometry) << name;
        EXPECT_TRUE(SameBits(a.geometry->road->vertices(), b.geometry->road->vertices())) << name;
        // Triangle indices compare exactly with plain equality; only the float vectors need
        // SameBits.
        EXPECT_EQ(a.geometry->road->triangles(), b.geometry->road->triangles()) << name;
        EXPECT_TRUE(SameBits(a.geometry->ground->vertices(), b.geometry->ground->vertices())) << name;
        EXPECT_TRUE(SameBits(a.geometry->controlPoints, b.geometry->controlPoints)) << name;
    }
}

TEST_F(MapGeneration, ControlPointsStandOnTheRoadEveryFourToFiveMetres) {
    for (const auto& name : MapSceneNames()) {
        BuiltMap built = BuildMap(name);
        ASSERT_TRUE(built.geometry) << name;
        const MapGeometry& g = *built.geometry;
        engine::MeshPointSearch road(*g.road);
        const auto& points = g.controlPoints;
        // With fewer than two points the spacing check below would have nothing to compare.
        ASSERT_GE(points.size(), 2u);
        for (std::size_t i = 0; i < points.size(); ++i) {
            // Straight over the road's centre, a seat's height above it.
            Vector3 below = points[i] - Vector3::up() * kSeatHeight;
            auto found = road.Closest(below);
            ASSERT_TRUE(found.found);
            // The search returns a squared distance, so the root brings it back to metres: the
            // point may miss the surface by less than 5 cm.
            EXPECT_LT(std::sqrt(found.sqrDistance), 0.05f) << name << " point " << i;
            // The first point has no predecessor, and i - 1 would wrap round on the unsigned
            // index.
            if (i == 0) continue;
            Vector3 d = points[i] - points[i - 1];
            // Spacing is measured on the plan, so a slope does not stretch it: a step of 4 m
            // across and 3 m down counts as 4 m, not 5 m.
            d.y = 0.0f;
            EXPECT_GE(d.magnitude(), 3.9f) << name << " point " << i;
            EXPECT_LE(d.magnitude(), 5.0f) << name << " point " << i;
        }
    }
}

TEST_F(MapGeneration, TheRoadIsEvenAndEveryVertexHasATriangle) {
    for (const auto& name : MapSceneNames()) {
        BuiltMap built = BuildMap(name);
        ASSERT_TRUE(built.geometry) << name;
        const engine::Mesh& road = *built.geometry->road;
        // An empty string means that Validate found nothing wrong; any other text is printed with
        // the failure.
        EXPECT_EQ(road.Validate(), "") << name;
        // Lists the triangles that use each vertex. The road search works from the nearest
        // vertex's triangles, so a vertex without one would leave it nothing to measure there.
        engine::VertexTriangleIndex vt(road.vertexCount(), road.triangles());
        for (int v = 0; v < road.vertexCount(); ++v)
            ASSERT_FALSE(vt.TrianglesOf(v).empty()) << name << " " << v;
        const auto& verts = road.vertices();
        const auto& tris = road.triangles();
        for (int t = 0; t < road.triangleCount(); ++t) {
            // The starting values make the first edge replace both. On flat ground a cell of 1 m
            // by 2 m has a diagonal of about 2.24 m and passes, while one of 2 m by 2 m has 2.83 m
            // and fails the upper bound.
            float longest = 0.0f, shortest = 1e9f;
            for (int k = 0; k < 3; ++k) {
                Vector3 a = verts[static_cast<std::size_t>(tris[static_cast<std::size_t>(t * 3 + k)])];
                // The remainder closes the triangle: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0.
                // For t = 5 the three indices are read from tris[15] to tris[17].
                Vector3 b =
                    verts[static_cast<std::size_t>(tris[static_cast<std::size_t>(t * 3 + (k + 1) % 3)])];
                float e = (a - b).magnitude();
                longest = std::fmax(longest, e);
                shortest = std::fmin(shortest, e);
            }
            // Cells of 1-2 m; the diagonal is the longest side.
            EXPECT_LE(longest, 2.6f) << name << " triangle " << t;
            EXPECT_GE(shortest, 0.8f) << name << " triangle " << t;
        }
    }
}

TEST_F(MapGeneration, TheStartsAreOnTheLevelStartAndTheTriggersInPlace) {
    auto maps = AssetLoader::Load<MapDataSO>("Tuning/MapData");
    for (const auto& name : MapSceneNames()) {
        BuiltMap built = BuildMap(name);
        ASSERT_TRUE(built.geometry) << name;
        const MapGeometry& g = *built.geometry;
        ASSERT_EQ(g.starts.size(), 2u);
        engine::MeshPointSearch road(*g.road);
        for (const Vector3& s : g.starts) {
            auto found = road.Closest(s);
            // Over the road, a seat's height up.
            EXPECT_NEAR(std::sqrt(found.sqrDistance), kSeatHeight, 0.05f) << name;
        }
        // The finish belongs in the last 100 m: on a course 1000 m long it must lie beyond 900 m.
        EXPECT_GT(g.finish.along, g.length - 100.0f) << name;
        EXPECT_FALSE(g.jumpTriggers.empty()) << name;
        EXPECT_GT(g.dirt->triangleCount(), 0) << name;
        EXPECT_GT(g.gravel->triangleCount(), 0) << name;
    }
}

// Bad designs: each gives an error naming the file and the segment, and no geometry.
struct BadDesignCase {
    const char* name;
    // Holds only the inside of the segments array; the test adds the scene name, the map id and
    // the closing brackets.
    const char* segments;
    // Looked for as a substring, so a case may leave out the parts of the message it does not want
    // to pin down.
    const char* error;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter;
// otherwise it would print the struct's raw bytes.
void PrintTo(const BadDesignCase& c, std::ostream* os) { *os << c.name; }

class BadDesign : public ::testing::TestWithParam<BadDesignCase> {};

// Two starts 1.2 m to either side of the centre line and 1 m up. The id 0 matches the mapId in the
// designs' JSON and appears in the messages as "map 0".
MapData StartsAtOrigin() {
    MapData map;
    map.mapId = 0;
    map.playerStartPositions = {{-1.2f, 1.0f, 0.0f}, {1.2f, 1.0f, 0.0f}};
    return map;
}

// Geometry is built only when the parse gives a design, so a refusal at either step leaves the
// pointer null. The expected text must be in the first error; later ones are not looked at.
TEST_P(BadDesign, IsRefusedNamingFileAndSegment) {
    const auto& c = GetParam();
    std::string text = std::string(R"({"sceneName": "Map_9", "mapId": 0, "segments": [)") + c.segments + "]}";
    std::vector<std::string> errors;
    std::unique_ptr<MapGeometry> geometry;
    if (auto design = ParseMapDesign(text, "Maps/Map_9", errors))
        geometry = BuildMapGeometry(*design, StartsAtOrigin(), errors);
    EXPECT_FALSE(geometry);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
}

// These are macros because adjacent string literals join at compile time, which named constants
// would not do. START is a sound segment 0, so the segment placed after it is number 1.
#define START R"({"type": "start", "length": 20})"
#define RUNOUT R"({"type": "runout", "length": 50})"

// Segment numbers count from zero and include START, so a fault after START is reported for
// segment 1 and a fault in the opening segment for segment 0. The overlap case turns 180 + 180 =
// 360 degrees at one radius and so closes a circle; its expected text leaves out the number of the
// bend that reports it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadDesign,
    ::testing::Values(
        BadDesignCase{"negative length", START R"(, {"type": "straight", "length": -5}, )" RUNOUT,
                      "Maps/Map_9: segment 1 (straight): 'length' is -5.0"},
        BadDesignCase{"unknown segment", START R"(, {"type": "loop", "radius": 5}, )" RUNOUT,
                      "Maps/Map_9: segment 1: unknown type 'loop'"},
        BadDesignCase{"too steep", START R"(, {"type": "straight", "length": 50, "slope": -20}, )" RUNOUT,
                      "Maps/Map_9: segment 1 (straight): 'slope' is -20.0"},
        BadDesignCase{"a bend tighter than its shoulders",
                      START R"(, {"type": "bend", "radius": 20, "angle": 40}, )" RUNOUT,
                      "Maps/Map_9: segment 1 (bend): radius 20.0 m is below"},
        BadDesignCase{
            "a course that overlaps itself",
            START
            R"(, {"type": "bend", "radius": 40, "angle": 180}, {"type": "bend", "radius": 40, "angle": 180}, )" RUNOUT,
            "(bend): the course comes back within"},
        BadDesignCase{"a start too short for its start points", R"({"type": "start", "length": 8}, )" RUNOUT,
                      "Maps/Map_9: segment 0 (start): start point 0 of map 0 is off the road"},
        BadDesignCase{"no level start", R"({"type": "straight", "length": 30}, )" RUNOUT,
                      "Maps/Map_9: segment 0 (straight): the course must begin with a level start"},
        BadDesignCase{"no run-out", START R"(, {"type": "straight", "length": 30})",
                      "Maps/Map_9: segment 1 (straight): the course must end with a level run-out"},
        BadDesignCase{"a kicker without its landing",
                      START R"(, {"type": "kicker", "height": 1, "ramp": 20, "landing": -10}, )" RUNOUT,
                      "Maps/Map_9: segment 1 (kicker): 'landingLength' is missing"}),
    testing_support::CaseName());

// Text that does not parse has no segment to blame, so the message carries only the file, and no
// second error follows it.
TEST(BadDesignText, NotJsonIsRefused) {
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseMapDesign("{segments", "Maps/Map_9", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Maps/Map_9: not a JSON object");
}

TEST(BadDesignText, AStartOffTheRoadIsRefused) {
    std::vector<std::string> errors;
    auto design = ParseMapDesign(R"({"sceneName": "Map_9", "mapId": 0, "segments": [)" START ", " RUNOUT "]}",
                                 "Maps/Map_9", errors);
    // The segments are sound, so the parse must succeed and the refusal must come from
    // BuildMapGeometry, the step that receives the start points.
    ASSERT_TRUE(design);
    MapData map = StartsAtOrigin();
    map.playerStartPositions = {{-6.0f, 1.0f, 0.0f}, {6.0f, 1.0f, 0.0f}};
    // Their middle lies on the centre line, but each stands beyond the road's edge.
    EXPECT_FALSE(BuildMapGeometry(*design, map, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("segment 0 (start): start point 0 of map 0 is off the road"), std::string::npos);
}

}  // namespace

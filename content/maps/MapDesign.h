#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The designers' description of one map (a file of content/resources/Maps/): the course as
// a list of segments from the start to the run-out. README.md beside the files describes
// every key.
namespace content::maps {

enum class SegmentType { Start, Straight, Bend, Kicker, Gravel, Dirt, RunOut };

struct Segment {
    SegmentType type = SegmentType::Straight;
    // Straights, gravel, dirt, start and run-out: metres along the course and the slope in
    // degrees (negative downhill).
    float length = 0.0f;
    float slope = 0.0f;
    // Bends: radius in metres and the turn in degrees (positive to the right).
    float radius = 0.0f;
    float angle = 0.0f;
    // Kickers: the lip's height, the ramp's angle, the level deck behind the lip, and the
    // landing's angle (negative) and length.
    float height = 0.0f;
    float ramp = 0.0f;
    float deck = 0.0f;
    float landing = 0.0f;
    float landingLength = 0.0f;
};

struct MapDesign {
    // The resource it came from ("Maps/Map_0"): every error names it.
    std::string file;
    // The scene it builds ("Map_0", "Map_0_Tutorial") and the map id of its start points.
    std::string sceneName;
    int mapId = 0;
    float roadWidth = 6.0f;
    // Off-road ground on each side of the road.
    float shoulderWidth = 27.0f;
    // Where the finish line stands, counted back from the end of the course.
    float finishBeforeEnd = 30.0f;
    std::vector<Segment> segments;
};

const char* SegmentTypeName(SegmentType type);

// Reads a design; none, with the reasons in `errors` ("Maps/Map_2: segment 3: unknown type
// 'loop'"), when it does not parse or a value is out of its range.
std::optional<MapDesign> ParseMapDesign(std::string_view text, const std::string& file,
                                        std::vector<std::string>& errors);

}  // namespace content::maps

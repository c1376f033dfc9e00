/*
 * Turns a height profile into a grid mesh: it first cuts the profile into rows, then lays the same
 * number of vertices across each row and joins neighbouring rows with two triangles per cell.
 * `cell` is a divisor and must be above zero.
 */
#include "content/scenes/CourseMesh.h"

#include <algorithm>
#include <cmath>

namespace content {

std::shared_ptr<engine::Mesh> ProfileStrip(float x0, float x1, const std::vector<ProfilePoint>& profile,
                                           float cell) {
    // The rows along the course: every profile point, and enough between them for the cell.
    std::vector<ProfilePoint> rows;
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
        const ProfilePoint& a = profile[i];
        const ProfilePoint& b = profile[i + 1];
        // From z 0 to 5 with a cell of 2, ceil(2.5) gives 3 steps, with rows at 0, 1.67 and 3.33;
        // the point at 5 comes from the next segment or the final push. The minimum of 1 keeps a
        // point whose z equals the next one's.
        int n = std::max(1, static_cast<int>(std::ceil((b.z - a.z) / cell)));
        for (int k = 0; k < n; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(n);
            rows.push_back({a.z + (b.z - a.z) * t, a.y + (b.y - a.y) * t});
        }
    }
    if (!profile.empty()) rows.push_back(profile.back());
    int across = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell)));
    std::vector<engine::Vector3> vertices;
    std::vector<int> triangles;
    for (const ProfilePoint& row : rows)
        for (int j = 0; j <= across; ++j)
            vertices.emplace_back(x0 + (x1 - x0) * static_cast<float>(j) / static_cast<float>(across), row.y,
                                  row.z);
    int width = across + 1;
    for (int i = 0; i + 1 < static_cast<int>(rows.size()); ++i) {
        for (int j = 0; j < across; ++j) {
            // With 4 cells across, width is 5, so cell i = 1, j = 2 has a = 7, b = 8, c = 12 and d
            // = 13.
            int a = i * width + j, b = a + 1, c = a + width, d = c + 1;
            // Clockwise seen from above.
            triangles.insert(triangles.end(), {a, c, d, a, d, b});
        }
    }
    return std::make_shared<engine::Mesh>(std::move(vertices), std::move(triangles));
}

}  // namespace content

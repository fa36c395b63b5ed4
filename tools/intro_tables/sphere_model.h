// The sphere model: 256 points on a sphere of radius 100, four fixed and the rest
// drawn from a fixed seed, so every machine makes the same model.
#pragma once
#include <string>
#include <vector>

namespace tools {

struct Point {
    int x, y, z;
    bool operator==(const Point&) const = default;
};

// The model's points, computed from the sine table's values.
std::vector<Point> ModelPoints(const std::vector<int>& sine);

// The source file of the stored SphereModel.
std::string SphereModelSource(const std::vector<Point>& points);

}  // namespace tools

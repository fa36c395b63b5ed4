#include "tools/intro_tables/sphere_model.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "sphereintro/sphere.h"
#include "tools/intro_tables/sine_table.h"
#include "tools/intro_tables/source_file.h"

namespace tools {
namespace {

// The intro's dot count: its erase lists are as long.
constexpr size_t ModelSize = SphereModelSize;
constexpr int Radius = 100;
// Kept points lie between 99.2 and 100.7 from the centre: squared, 9841..10140.
constexpr int MinSquaredDistance = 9841;
constexpr int MaxSquaredDistance = 10140;
constexpr uint32_t ModelSeed = 0x19940321u;

// The four points the model begins with.
constexpr std::array<Point, 4> FirstPoints = {{{-61, 16, -78}, {-51, 15, -85}, {23, -57, 79}, {-36, -4, 93}}};

// Marsaglia's xorshift: a fixed seed gives the same model on every machine.
class XorShift32 {
public:
    explicit XorShift32(uint32_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    int Below(int limit) { return static_cast<int>(Next() % static_cast<uint32_t>(limit)); }

private:
    uint32_t state_;
};

// Radius * f1 * f2 with both factors from the sine table (16384 = 1.0), rounded.
int Scaled(int f1, int f2) {
    int64_t product = int64_t{Radius} * f1 * f2;
    return static_cast<int>((product + (int64_t{1} << 27)) >> 28);
}

}  // namespace

// Latitude and longitude each drawn evenly from the table's angles, so the points
// crowd towards the poles on z; integer arithmetic only, so the model does not
// depend on the machine's floating point.
std::vector<Point> ModelPoints(const std::vector<int>& sine) {
    auto sin_of = [&](int angle) { return sine[angle & (AngleSteps - 1)]; };
    auto cos_of = [&](int angle) { return sine[(angle & (AngleSteps - 1)) + QuarterTurn]; };
    std::vector<Point> points(FirstPoints.begin(), FirstPoints.end());
    XorShift32 random(ModelSeed);
    while (points.size() < ModelSize) {
        int latitude = random.Below(2 * QuarterTurn + 1) - QuarterTurn;
        int longitude = random.Below(AngleSteps);
        Point p{Scaled(cos_of(latitude), cos_of(longitude)), Scaled(cos_of(latitude), sin_of(longitude)),
                Scaled(sin_of(latitude), 16384)};
        int squared = p.x * p.x + p.y * p.y + p.z * p.z;
        if (squared < MinSquaredDistance || squared > MaxSquaredDistance) continue;
        bool seen = false;
        for (const Point& q : points) seen = seen || q == p;
        if (!seen) points.push_back(p);
    }
    return points;
}

std::string SphereModelSource(const std::vector<Point>& points) {
    std::string text = Header("its fixed seed (integer latitude and longitude, radius 100)") +
                       "#include \"sphereintro/sphere.h\"\n\n" + "const SpherePoint SphereModel[SphereModelSize] = {\n";
    for (size_t i = 0; i < points.size(); ++i) {
        if (i % 4 == 0) text += "   ";
        text += " {" + std::to_string(points[i].x) + ", " + std::to_string(points[i].y) + ", " +
                std::to_string(points[i].z) + "},";
        if (i % 4 == 3) text += "\n";
    }
    return text + "};\n";
}

}  // namespace tools

// Rotation and perspective projection of the sphere model. The rotations multiply
// in 32 bits and scale back with an arithmetic shift by 14 (rounding toward minus
// infinity, as SAR does); the projection wraps at 16 bits and divides a 32-bit
// dividend by a 16-bit divisor, truncating toward zero, as IDIV does.
#include "sphereintro/sphere.h"

#include "sphereintro/loop_state.h"

int32_t CosZ, SinZ, CosY, SinY, CosX, SinX;

ScreenPoint NearList[SphereModelSize];
ScreenPoint FarList[SphereModelSize];
ScreenPoint* NearListEnd = NearList;
ScreenPoint* FarListEnd = FarList;

namespace {

constexpr uint16_t CosineOffset = 256;  // a quarter turn
constexpr int FixedShift = 14;          // 16384 stands for 1.0
constexpr int32_t ProjectionUnit = 4096;

// Z in front of the sphere's centre: depth, then the 16-bit perspective steps.
ScreenPoint Project(int16_t X, int16_t Y, int16_t Z) {
    int16_t D = static_cast<int16_t>(-static_cast<int16_t>(Z + SphereZ));
    int16_t d = static_cast<int16_t>(D + EyeZ);
    if (d <= MinDepth) return HiddenMark;
    int16_t n = static_cast<int16_t>(D + ScreenZ);
    int16_t q = static_cast<int16_t>(static_cast<int32_t>(n) * ProjectionUnit / d);
    int16_t F = static_cast<int16_t>(-q);
    int16_t dx = static_cast<int16_t>(static_cast<int32_t>(X) * F / ProjectionUnit);
    int16_t dy = static_cast<int16_t>(static_cast<int32_t>(Y) * F / ProjectionUnit);
    ScreenPoint screen;
    screen.x = static_cast<int16_t>(static_cast<int16_t>(X + dx) + ProjectionCentreX);
    screen.y = static_cast<int16_t>(static_cast<int16_t>(Y + dy) + CentreY);
    return screen;
}

}  // namespace

void LoadRotation() {
    SinZ = SineTable[AngleZ];
    CosZ = SineTable[AngleZ + CosineOffset];
    SinY = SineTable[AngleY];
    CosY = SineTable[AngleY + CosineOffset];
    SinX = SineTable[AngleX];
    CosX = SineTable[AngleX + CosineOffset];
}

void TransformSphere(const SpherePoint* model) {
    NearListEnd = NearList;
    FarListEnd = FarList;
    for (int i = 0; i < SphereModelSize; ++i) {
        int32_t x = model[i].x;
        int32_t y = model[i].y;
        int32_t z = model[i].z;
        // About the z axis, then the y axis (new x, model z), then the x axis.
        int32_t x1 = (x * CosZ - y * SinZ) >> FixedShift;
        int32_t y1 = static_cast<int16_t>((x * SinZ + y * CosZ) >> FixedShift);
        int16_t X = static_cast<int16_t>(static_cast<int16_t>((x1 * CosY - z * SinY) >> FixedShift) + SphereX);
        int32_t z1 = (x1 * SinY + z * CosY) >> FixedShift;
        int16_t Y = static_cast<int16_t>(static_cast<int16_t>((y1 * CosX - z1 * SinX) >> FixedShift) + SphereY);
        int16_t Z = static_cast<int16_t>((y1 * SinX + z1 * CosX) >> FixedShift);
        ScreenPoint*& end = Z > NearThreshold ? NearListEnd : FarListEnd;
        *end++ = Project(X, Y, Z);
    }
}

// The rotation and projection steps, on single points where the angles make the
// expected result plain, and on the stored model over a whole turn of the motion.
#include <gtest/gtest.h>

#include "sphereintro/loop_state.h"
#include "sphereintro/sphere.h"

namespace {

// Transforms a model of 256 copies of `point` with the given angles.
void TransformCopies(SpherePoint point, uint16_t angle_z, uint16_t angle_y, uint16_t angle_x, int16_t centre_y) {
    static SpherePoint model[SphereModelSize];
    for (SpherePoint& p : model) p = point;
    AngleZ = angle_z;
    AngleY = angle_y;
    AngleX = angle_x;
    CentreY = centre_y;
    LoadRotation();
    TransformSphere(model);
}

struct ProjectionCase {
    const char* what;
    SpherePoint point;
    uint16_t angle_z;
    bool near;
    int16_t screen_x, screen_y;
};

// With AngleY = AngleX = 0 and AngleZ = 0 (or 256), X, Y and Z follow from the
// point directly, so each case pins one step of the projection.
const ProjectionCase ProjectionCases[] = {
    {"angles 0: X = x, Z = 100 gives scale 1", {37, -21, 100}, 0, true, 37 + 80, -21 + 50},
    {"Z = 0, X = 100: q = 1365", {100, 0, 0}, 0, false, 147, 50},
    {"Z = 0, X = -100: symmetric about 80", {-100, 0, 0}, 0, false, 13, 50},
    {"Z = -100 halves, truncating toward zero", {37, -37, -100}, 0, false, 37 - 18 + 80, -37 + 18 + 50},
    {"Z = 16 goes to FarList", {0, 0, 16}, 0, false, 80, 50},
    {"Z = 17 goes to NearList", {0, 0, 17}, 0, true, 80, 50},
    // d = 131: q = (-69 * 4096) / 131 = -2157, F = 2157; 100 + (100 * 2157) / 4096 = 152.
    {"Z = 169 is still projected", {100, 100, 169}, 0, true, 152 + 80, 152 + 50},
    {"Z = 170 is too close: HiddenMark in NearList", {100, 100, 170}, 0, true, HiddenCoordinate, HiddenCoordinate},
    {"AngleZ = 256: X = -y, Y = x", {40, 30, 100}, 256, true, -30 + 80, 40 + 50},
    // (0 * 16383 - 1 * 101) >> 14 is -1: the shift rounds toward minus infinity.
    {"the shift rounds toward minus infinity", {0, 1, 100}, 1, true, -1 + 80, 1 + 50},
};

TEST(TransformSphere, ProjectsEachStepAsDefined) {
    for (const ProjectionCase& c : ProjectionCases) {
        SCOPED_TRACE(c.what);
        TransformCopies(c.point, c.angle_z, 0, 0, 50);
        ScreenPoint* list = c.near ? NearList : FarList;
        ASSERT_EQ(c.near ? NearListEnd : FarListEnd, list + SphereModelSize);
        ASSERT_EQ(c.near ? FarListEnd : NearListEnd, c.near ? FarList : NearList);
        EXPECT_EQ(list[0].x, c.screen_x);
        EXPECT_EQ(list[0].y, c.screen_y);
        EXPECT_EQ(list[SphereModelSize - 1].x, c.screen_x);
    }
}

struct WideCase {
    const char* what;
    SpherePoint point;
    uint16_t angle_z, angle_y, angle_x;
    bool near;
    int16_t screen_x, screen_y;
};

// Coordinates far beyond the model's radius, where the 16-bit steps show. Angle 128
// has sine and cosine 11585; the values follow the integer steps by hand.
const WideCase WideCases[] = {
    // y1 = (2 * 32767 * 11585) >> 14 = 46338, kept as -19198; then Y = Z = -13575,
    // q = (13675 * 4096) / 13875 = 4036. Kept whole, y1 would put the point at Z = 32765.
    {"y1 keeps its low 16 bits", {32767, 32767, 0}, 128, 0, 128, false, 80, -149},
    // x1 = 46338 stays whole for z1 = ((46338 - 32767) * 11585) >> 14 = 9595, while
    // X = ((46338 + 32767) * 11585) >> 14 = 55934 keeps its low 16 bits, -9602.
    {"x1 and z1 are held in 32 bits, X in 16", {32767, -32767, -32767}, 128, 128, 256, false, -6323, -6348},
    // Z + SphereZ = -33000 wraps to 32536, so the depth d = -32536 is too small.
    {"the depth wraps at 16 bits", {0, 0, -32700}, 0, 0, 0, false, HiddenCoordinate, HiddenCoordinate},
    // F = 2157: 32000 + (32000 * 2157) / 4096 = 48851 wraps to -16685, then + 80.
    {"screen x wraps at 16 bits", {32000, 0, 169}, 0, 0, 0, true, -16605, 50},
};

TEST(TransformSphere, WideInputsFollowTheSixteenBitSteps) {
    for (const WideCase& c : WideCases) {
        SCOPED_TRACE(c.what);
        TransformCopies(c.point, c.angle_z, c.angle_y, c.angle_x, 50);
        ScreenPoint* list = c.near ? NearList : FarList;
        ASSERT_EQ(c.near ? NearListEnd : FarListEnd, list + SphereModelSize);
        EXPECT_EQ(list[0].x, c.screen_x);
        EXPECT_EQ(list[0].y, c.screen_y);
    }
}

TEST(TransformSphere, AnglesZeroKeepThePoint) {
    TransformCopies({0, 0, 0}, 0, 0, 0, 0);
    EXPECT_EQ(CosZ, 16384);
    EXPECT_EQ(SinZ, 0);
    EXPECT_EQ(CosX, 16384);
    // Scale 1 at Z = 100 shows X and Y themselves.
    TransformCopies({-61, 16, 100}, 0, 0, 0, 0);
    EXPECT_EQ(NearList[0].x, -61 + 80);
    EXPECT_EQ(NearList[0].y, 16);
}

TEST(LoadRotation, ReadsSineAndCosineEntries) {
    AngleZ = 65;
    AngleY = 2;
    AngleX = 1023;
    LoadRotation();
    EXPECT_EQ(SinZ, SineTable[65]);
    EXPECT_EQ(CosZ, SineTable[321]);
    EXPECT_EQ(SinY, SineTable[2]);
    EXPECT_EQ(CosY, SineTable[258]);
    EXPECT_EQ(SinX, -101);  // sin(1023) sign-extended
    EXPECT_EQ(CosX, SineTable[1279]);
}

// The model's points split between the lists in table order, 256 entries in all.
TEST(TransformSphere, SplitsTheModelInTableOrder) {
    AngleZ = 65;
    AngleY = 2;
    AngleX = 3;
    CentreY = 200;
    LoadRotation();
    TransformSphere(SphereModel);
    ASSERT_EQ((NearListEnd - NearList) + (FarListEnd - FarList), SphereModelSize);
    // Transform each point alone and find it at the next place of its list.
    ScreenPoint near[SphereModelSize], far[SphereModelSize];
    std::copy(NearList, NearListEnd, near);
    std::copy(FarList, FarListEnd, far);
    int near_at = 0, far_at = 0;
    static SpherePoint single[SphereModelSize];
    for (int i = 0; i < SphereModelSize; ++i) {
        for (SpherePoint& p : single) p = SphereModel[i];
        TransformSphere(single);
        bool is_near = NearListEnd != NearList;
        const ScreenPoint& expected = is_near ? NearList[0] : FarList[0];
        const ScreenPoint& got = is_near ? near[near_at++] : far[far_at++];
        ASSERT_EQ(got.x, expected.x) << "point " << i;
        ASSERT_EQ(got.y, expected.y) << "point " << i;
    }
}

// Over the 1024 frames after which the motion repeats: every dot lies within
// columns 7..152 and 73 rows of the centre, and none comes near the eye.
TEST(TransformSphere, StoredModelStaysInsideItsBoundsOverAWholeTurn) {
    uint16_t z = 64, y = 0, x = 0;
    int min_x = 1000, max_x = -1000, max_dy = 0;
    for (int frame = 0; frame < 1024; ++frame) {
        z = (z + 1) & 0x3FF;
        y = (y + 2) & 0x3FF;
        x = (x + 3) & 0x3FF;
        AngleZ = z;
        AngleY = y;
        AngleX = x;
        CentreY = 200;
        LoadRotation();
        TransformSphere(SphereModel);
        ASSERT_EQ((NearListEnd - NearList) + (FarListEnd - FarList), SphereModelSize);
        for (const ScreenPoint* list :
             {static_cast<const ScreenPoint*>(NearList), static_cast<const ScreenPoint*>(FarList)}) {
            const ScreenPoint* end = list == NearList ? NearListEnd : FarListEnd;
            for (const ScreenPoint* p = list; p != end; ++p) {
                ASSERT_NE(p->x, HiddenCoordinate);
                min_x = std::min<int>(min_x, p->x);
                max_x = std::max<int>(max_x, p->x);
                max_dy = std::max(max_dy, std::abs(p->y - 200));
            }
        }
    }
    EXPECT_GE(min_x, 7);
    EXPECT_LE(max_x, 152);
    EXPECT_LE(max_dy, 73);
}

}  // namespace

// The dot sphere: its model, the rotation factors and the perspective projection
// into the two lists of screen points that the dot plotter draws.
#pragma once
#include <stdint.h>

struct SpherePoint {
    int16_t x, y, z;
};

struct ScreenPoint {
    int16_t x, y;
};

// A point too close to the eye: outside every clip window, never drawn.
constexpr int16_t HiddenCoordinate = -32768;
constexpr ScreenPoint HiddenMark = {HiddenCoordinate, HiddenCoordinate};

constexpr int SineTableSize = 1284;
constexpr int SphereModelSize = 256;

// 16384 * sin(2 pi i / 1024), rounded; cos(a) is entry a + 256.
extern const int16_t SineTable[SineTableSize];
// 256 points on the sphere of radius 100 about the origin.
extern const SpherePoint SphereModel[SphereModelSize];

// The view, fixed for the whole run.
constexpr int16_t SphereX = 0;
constexpr int16_t SphereY = 0;
constexpr int16_t SphereZ = -300;
constexpr int16_t EyeZ = 0;
constexpr int16_t ScreenZ = -200;
constexpr int16_t MinDepth = 130;
constexpr int16_t ProjectionCentreX = 80;  // centre column of the first of the four copies
constexpr int16_t NearThreshold = 16;      // Z above this goes to NearList

// Rotation factors, 16384 standing for 1.0.
extern int32_t CosZ, SinZ, CosY, SinY, CosX, SinX;

extern ScreenPoint NearList[SphereModelSize];
extern ScreenPoint FarList[SphereModelSize];
extern ScreenPoint* NearListEnd;
extern ScreenPoint* FarListEnd;

// Reads AngleZ, AngleY, AngleX; writes the six rotation factors.
void LoadRotation();

// Rotates and projects the 256 points of `model` into NearList and FarList,
// using the rotation factors and CentreY as they stand.
void TransformSphere(const SpherePoint* model);

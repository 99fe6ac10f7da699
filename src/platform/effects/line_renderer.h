#pragma once
// A ribbon through a list of points: widths from start to end, a colour
// gradient along it, a material whose texture is laid along it in one of four
// ways, and the direction its face turns to.

#include <string>
#include <vector>

#include "platform/effects/material.h"

namespace engine {

struct GradientColorKey {
    Color color;     // alpha included
    float time = 0;  // 0 (start) .. 1 (end)

    static void Bind(TypeBuilder<GradientColorKey>& t);
};

// Colours along 0..1, blended linearly between keys and held beyond the
// first and last; white without keys.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;

    Color Evaluate(float time) const;
    static Gradient TwoColors(const Color& start, const Color& end);
    static void Bind(TypeBuilder<Gradient>& t);
};

enum class LineTextureMode { Stretch, Tile, DistributePerSegment, RepeatPerSegment };
enum class LineAlignment { View, TransformZ };

class LineRenderer : public EffectRenderer {
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // false: positions are in the object's local space
    float startWidth = 1;
    float endWidth = 1;
    Gradient colorGradient;  // white until one is set
    LineTextureMode textureMode = LineTextureMode::Stretch;
    // View: the face turns towards the camera; TransformZ: it faces along the
    // object's own z axis (a ribbon lying flat when the object is turned).
    LineAlignment alignment = LineAlignment::View;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositions(std::vector<Vector3> points) { positions = std::move(points); }
    Vector3 GetPosition(int index) const;  // throws std::out_of_range outside 0..positionCount-1
    // The points in world space, whichever space they were given in.
    std::vector<Vector3> WorldPositions() const;
    // The width at `t` (0 start .. 1 end), linear between the two.
    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }

    // What the headless dump shows: "3 points (0.0, 0.1, 0.0) ...", in world space.
    static std::string Describe(const LineRenderer& line);
    static void Bind(TypeBuilder<LineRenderer>& t);
};

template <>
struct EnumValues<LineTextureMode> : EnumUpTo<LineTextureMode::RepeatPerSegment> {};
template <>
struct EnumValues<LineAlignment> : EnumUpTo<LineAlignment::TransformZ> {};

}  // namespace engine

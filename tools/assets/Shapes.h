#pragma once
// Sprites are painted from simple shapes tested at every pixel centre: each pixel takes the
// colour of the front-most shape over it, then outlines go where a shape meets the
// see-through background or a part behind it. The same description paints at any scale.

#include "Canvas.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct TPoint {
    double X = 0.0;
    double Y = 0.0;
};

// Where a sample fell inside a shape, for shading.
struct THit {
    TPoint At;         // the sample, in shape space
    double Along = 0;  // -1..1 along the shape's main axis (ellipses and capsules)
    double Across = 0; // -1..1 across it
    // The surface normal of a dome raised over the shape, in picture space (z towards us).
    double NX = 0, NY = 0, NZ = 1;
};

class TShape {
public:
    static TShape Ellipse(TPoint centre, double radiusX, double radiusY, double angle = 0.0);
    static TShape Circle(TPoint centre, double radius) { return Ellipse(centre, radius, radius); }
    // An ellipse spanning root to tip: a feather, a leaf, a petal.
    static TShape Feather(TPoint root, TPoint tip, double halfWidth);
    static TShape Capsule(TPoint from, TPoint to, double radius);
    static TShape Polygon(std::vector<TPoint> corners);

    std::optional<THit> Test(TPoint at) const;

private:
    enum class TKind { Ellipse, Capsule, Polygon };
    TKind FKind = TKind::Ellipse;
    TPoint FCentre;
    TPoint FEnd;
    double FRadiusX = 1, FRadiusY = 1, FCos = 1, FSin = 0;
    std::vector<TPoint> FCorners;

    std::optional<THit> TestEllipse(TPoint at) const;
    std::optional<THit> TestCapsule(TPoint at) const;
    std::optional<THit> TestPolygon(TPoint at) const;
};

// Lambert shading from the upper left, with a touch of highlight, in [0, 1].
double DomeLight(const THit& hit, double ambient, double strength, double shine);

// Picks the palette index of a pixel at (x, y) covered by a layer.
using TShader = std::function<std::uint8_t(const THit& hit, int x, int y)>;

struct TLayer {
    TShape Shape;
    int Part = 1;               // layers of one part are not separated by lines
    TShader Paint;              // the fill
    int Outline = -1;           // palette index where the layer meets transparency; -1 for none
    int Line = -1;              // palette index where it lies over another part; -1 for none
    std::optional<TShape> Clip; // when set, the layer only shows inside this shape
};

class TSpritePainter {
public:
    // A picture of width x height in which shape space point p lands at p * scale + offset.
    TSpritePainter(int width, int height, double scale, TPoint offset);

    void Add(TLayer layer) { FLayers.push_back(std::move(layer)); }
    TCanvas Paint() const;

private:
    int FWidth;
    int FHeight;
    double FScale;
    TPoint FOffset;
    std::vector<TLayer> FLayers;
};

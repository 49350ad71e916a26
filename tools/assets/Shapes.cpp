/*
 * Tests points against simple shapes and paints stacks of them into a canvas. A successful test
 * returns a THit with the position inside the shape and a surface normal, which a layer's shader
 * can turn into a palette index, for instance through DomeLight. TSpritePainter::Paint maps each
 * pixel centre back into shape space, fills it from the layers and records which layer ended up in
 * front. A second pass uses that record to place outlines and separating lines. Layers must be
 * added from back to front.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

TPoint Minus(TPoint a, TPoint b) {
    return {a.X - b.X, a.Y - b.Y};
}
double Dot(TPoint a, TPoint b) {
    return a.X * b.X + a.Y * b.Y;
}
double Length(TPoint a) {
    return std::sqrt(Dot(a, a));
}

// Takes a point in the shape's own unit disc, lifts it onto a half sphere and turns the normal
// back into picture space. A point at (0.6, 0) gets z = 0.8. The floor at 0 guards the root
// against rounding at the rim.
void SetDome(THit& hit, double localX, double localY, double cosA, double sinA) {
    const double rim = localX * localX + localY * localY;
    const double z = std::sqrt(std::max(0.0, 1.0 - rim));
    const double nx = localX * cosA - localY * sinA;
    const double ny = localX * sinA + localY * cosA;
    const double length = std::sqrt(nx * nx + ny * ny + z * z);
    hit.NX = nx / length;
    hit.NY = ny / length;
    hit.NZ = z / length;
}

// The clamp makes points beyond an end measure to that end. The tiny divisor covers a segment of
// no length, which then acts as the single point a.
double DistanceToSegment(TPoint p, TPoint a, TPoint b) {
    const TPoint ab = Minus(b, a);
    const double t = std::clamp(Dot(Minus(p, a), ab) / std::max(1e-9, Dot(ab, ab)), 0.0, 1.0);
    return Length(Minus(p, {a.X + ab.X * t, a.Y + ab.Y * t}));
}

} // namespace

// Both radii must be non-zero, as TestEllipse divides by them. Sine and cosine are kept so that
// they need not be worked out again for every pixel.
TShape TShape::Ellipse(TPoint centre, double radiusX, double radiusY, double angle) {
    TShape shape;
    shape.FKind = TKind::Ellipse;
    shape.FCentre = centre;
    shape.FRadiusX = radiusX;
    shape.FRadiusY = radiusY;
    shape.FCos = std::cos(angle);
    shape.FSin = std::sin(angle);
    return shape;
}

// The main axis points from root to tip, so Along is -1 at the root and 1 at the tip. The two must
// differ, or the main radius becomes zero.
TShape TShape::Feather(TPoint root, TPoint tip, double halfWidth) {
    const TPoint axis = Minus(tip, root);
    const TPoint centre{(root.X + tip.X) / 2, (root.Y + tip.Y) / 2};
    return Ellipse(centre, Length(axis) / 2, halfWidth, std::atan2(axis.Y, axis.X));
}

TShape TShape::Capsule(TPoint from, TPoint to, double radius) {
    TShape shape;
    shape.FKind = TKind::Capsule;
    // A capsule reuses the ellipse's fields: FCentre holds its start and FRadiusX its radius.
    shape.FCentre = from;
    shape.FEnd = to;
    shape.FRadiusX = radius;
    return shape;
}

TShape TShape::Polygon(std::vector<TPoint> corners) {
    TShape shape;
    shape.FKind = TKind::Polygon;
    shape.FCorners = std::move(corners);
    return shape;
}

std::optional<THit> TShape::Test(TPoint at) const {
    switch (FKind) {
    case TKind::Ellipse:
        return TestEllipse(at);
    case TKind::Capsule:
        return TestCapsule(at);
    case TKind::Polygon:
        return TestPolygon(at);
    }
    return std::nullopt;
}

std::optional<THit> TShape::TestEllipse(TPoint at) const {
    const TPoint d = Minus(at, FCentre);
    // Turning the offset by the opposite angle and dividing by the radii maps the ellipse onto a
    // unit circle, so one comparison with 1 decides the test.
    const double localX = (d.X * FCos + d.Y * FSin) / FRadiusX;
    const double localY = (-d.X * FSin + d.Y * FCos) / FRadiusY;
    if (localX * localX + localY * localY > 1.0) {
        return std::nullopt;
    }
    THit hit;
    hit.At = at;
    hit.Along = localX;
    hit.Across = localY;
    SetDome(hit, localX, localY, FCos, FSin);
    return hit;
}

std::optional<THit> TShape::TestCapsule(TPoint at) const {
    const TPoint axis = Minus(FEnd, FCentre);
    // When both ends coincide, the floor avoids a division by zero: the unit vector becomes zero,
    // and the shape acts as a disc whose normal faces the viewer.
    const double length = std::max(1e-9, Length(axis));
    const TPoint unit{axis.X / length, axis.Y / length};
    const TPoint d = Minus(at, FCentre);
    const double along = Dot(d, unit);
    const double across = d.X * -unit.Y + d.Y * unit.X;
    const double t = std::clamp(along, 0.0, length);
    const double distance = Length(Minus(at, {FCentre.X + unit.X * t, FCentre.Y + unit.Y * t}));
    if (distance > FRadiusX) {
        return std::nullopt;
    }
    THit hit;
    hit.At = at;
    hit.Along = t / length * 2.0 - 1.0;
    hit.Across = across / FRadiusX;
    // The normal tilts only across the axis, so the capsule is lit like a tube, without extra
    // rounding at its ends.
    SetDome(hit, 0.0, hit.Across, unit.X, unit.Y);
    return hit;
}

std::optional<THit> TShape::TestPolygon(TPoint at) const {
    bool inside = false;
    const std::size_t count = FCorners.size();
    // Counts how many edges a ray to the right crosses; an odd number means inside. Starting j at
    // the last corner closes the outline. The first comparison skips level edges, which keeps the
    // divisor from being zero, and an empty polygon never enters the loop.
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const TPoint& a = FCorners[i];
        const TPoint& b = FCorners[j];
        if ((a.Y > at.Y) != (b.Y > at.Y) && at.X < (b.X - a.X) * (at.Y - a.Y) / (b.Y - a.Y) + a.X) {
            inside = !inside;
        }
    }
    if (!inside) {
        return std::nullopt;
    }
    double nearest = 1e9;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        nearest = std::min(nearest, DistanceToSegment(at, FCorners[j], FCorners[i]));
    }
    // The edge band is 3 shape units wide, so a distance of 1.5 gives Across = 0.5. Along and the
    // normal keep their defaults, so DomeLight gives one even brightness over a polygon.
    THit hit;
    hit.At = at;
    hit.Across = 1.0 - std::min(1.0, nearest / 3.0); // 1 at the edge, 0 well inside
    return hit;
}

double DomeLight(const THit& hit, double ambient, double strength, double shine) {
    // Light from the upper left and a little in front.
    constexpr double LX = -0.48, LY = -0.62, LZ = 0.62;
    // Surfaces turned away from the light stop at 0, leaving them the ambient part. A normal
    // facing the viewer gets 0.62.
    const double diffuse = std::max(0.0, hit.NX * LX + hit.NY * LY + hit.NZ * LZ);
    // Half vector between the light and the viewer.
    const double hx = LX, hy = LY, hz = LZ + 1.0;
    const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const double facing = std::max(0.0, (hit.NX * hx + hit.NY * hy + hit.NZ * hz) / hl);
    // The high power keeps the highlight small: a facing of 0.9 already drops to about 0.08.
    const double highlight = std::pow(facing, 24.0);
    return std::clamp(ambient + strength * diffuse + shine * highlight, 0.0, 1.0);
}

TSpritePainter::TSpritePainter(int width, int height, double scale, TPoint offset)
    : FWidth(width), FHeight(height), FScale(scale), FOffset(offset) {}

TCanvas TSpritePainter::Paint() const {
    TCanvas canvas(FWidth, FHeight);
    // Which layer is in front at each pixel, -1 for none.
    std::vector<int> front(static_cast<std::size_t>(FWidth) * static_cast<std::size_t>(FHeight),
                           -1);
    const auto cell = [this](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(FWidth) +
               static_cast<std::size_t>(x);
    };
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            // Undoes the scale and offset at the pixel's centre. With scale 2 and offset 10, pixel
            // 14 samples 2.25 in shape space.
            const TPoint at{(x + 0.5 - FOffset.X) / FScale, (y + 0.5 - FOffset.Y) / FScale};
            // Every layer is tried and the last hit wins, so shaders also run for pixels that a
            // later layer covers.
            for (std::size_t i = 0; i < FLayers.size(); ++i) {
                const TLayer& layer = FLayers[i];
                if (layer.Clip && !layer.Clip->Test(at)) {
                    continue;
                }
                if (const auto hit = layer.Shape.Test(at)) {
                    canvas.Set(x, y, layer.Paint(*hit, x, y));
                    // The pixel counts as covered whatever index the shader returned, even the
                    // transparent one.
                    front[cell(x, y)] = static_cast<int>(i);
                }
            }
        }
    }
    // Lines are decided from the layer numbers in front, not from colours, so a line already drawn
    // cannot set off another beside it.
    TCanvas lined = canvas;
    for (int y = 0; y < FHeight; ++y) {
        for (int x = 0; x < FWidth; ++x) {
            const int mine = front[cell(x, y)];
            if (mine < 0) {
                continue;
            }
            const TLayer& layer = FLayers[static_cast<std::size_t>(mine)];
            bool edge = false;
            bool over = false;
            constexpr int Steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& step : Steps) {
                const int nx = x + step[0];
                const int ny = y + step[1];
                // Beyond the canvas counts as transparent, so a shape cut off by the border is
                // outlined there too.
                const int theirs = canvas.Contains(nx, ny) ? front[cell(nx, ny)] : -1;
                if (theirs < 0) {
                    edge = true;
                } else if (theirs < mine &&
                           FLayers[static_cast<std::size_t>(theirs)].Part != layer.Part) {
                    over = true;
                }
            }
            // The outline takes precedence where both apply. A layer without one can still get its
            // separating line on such a pixel. Only the front layer's side is marked, which avoids
            // a double line.
            if (edge && layer.Outline >= 0) {
                lined.Set(x, y, static_cast<std::uint8_t>(layer.Outline));
            } else if (over && layer.Line >= 0) {
                lined.Set(x, y, static_cast<std::uint8_t>(layer.Line));
            }
        }
    }
    return lined;
}

/*
 * Draws three small sprites as canvases of palette indices. Each function fills a painter with
 * shapes, a number, a shader and edge values for each, and calls Paint once they are all in. The
 * fly and the falling dropping then get a second pass over the painted canvas, for the legs and
 * for the rim, so that pass has to come after Paint.
 */
#include "Sprites.h"

#include "Shapes.h"

#include <algorithm>

namespace {

// Ignores the hit and the position, so a shape painted with it comes out in one flat index.
TShader Constant(std::uint8_t index) {
    return [index](const THit&, int, int) { return index; };
}

// The ramp and light settings are captured by value, because the shader runs later, inside Paint,
// when this function's parameters are gone.
TShader Dome(TRamp ramp, double ambient, double strength, double shine) {
    return [=](const THit& hit, int x, int y) {
        return ramp.Shade(DomeLight(hit, ambient, strength, shine), x, y);
    };
}

} // namespace

// The two frames differ only in the wing shapes. Body, head, eye and legs keep the same
// coordinates, so they hold still while the frames alternate.
TCanvas DrawFly(const TPalette& palette, bool wingsUp) {
    const TRamps& r = palette.Ramps();
    const TRamp wing = r.FlyWing;
    const TRamp body = r.FlyBody;
    TSpritePainter painter(FlyWidth, FlyHeight, 1.0, {0, 0});
    const TShape farWing = wingsUp ? TShape::Feather({9.0, 5.6}, {13.4, 0.5}, 1.9)
                                   : TShape::Feather({9.0, 6.0}, {15.6, 5.2}, 1.7);
    const TShape nearWing = wingsUp ? TShape::Feather({7.6, 5.4}, {10.2, 0.3}, 2.1)
                                    : TShape::Feather({8.0, 5.4}, {15.4, 2.2}, 1.9);
    // Pale and veined over the sky; where a wing lies over the body the body shows through.
    const TShader film = [wing](const THit& hit, int x, int y) {
        // With Across and Along both 0 the level is 0.72 + 0.28 = 1.0; with both at 1 it falls to
        // 0.72 - 0.2 = 0.52.
        return wing.Shade(0.72 + 0.28 * (1.0 - std::abs(hit.Across)) - 0.2 * hit.Along, x, y);
    };
    const TShader seen = [body](const THit&, int x, int y) { return body.Shade(0.62, x, y); };
    const TShape abdomen = TShape::Ellipse({11.0, 7.4}, 3.7, 2.5, 0.12);
    const TShape thorax = TShape::Ellipse({7.3, 6.8}, 2.6, 2.5);
    const TShape head = TShape::Circle({3.9, 6.7}, 2.4);

    painter.Add({farWing, 1, film, wing[0], wing[0], std::nullopt});
    painter.Add({nearWing, 2, film, wing[0], wing[0], std::nullopt});
    painter.Add({abdomen, 3, Dome(body, 0.08, 0.75, 0.5), body[0], body[0], std::nullopt});
    painter.Add({thorax, 3, Dome(body, 0.12, 0.8, 0.5), body[0], body[0], std::nullopt});
    painter.Add({head, 3, Dome(body, 0.1, 0.8, 0.4), body[0], body[0], std::nullopt});
    painter.Add({TShape::Circle({3.3, 6.1}, 1.7), 4, Dome(r.FlyEye, 0.15, 0.8, 0.6), body[0],
                 body[0], std::nullopt});
    // The near wing goes in a second time, now with the abdomen as the last value and a flat body
    // tone as its shader. This is the overlap where the body shows through.
    painter.Add({nearWing, 5, seen, -1, -1, abdomen});
    TCanvas fly = painter.Paint();

    // Thin legs hang under the thorax, drawn only where nothing else is.
    TCanvas legs(FlyWidth, FlyHeight);
    const std::uint8_t leg = body[1];
    legs.Line(6, 9, 4, 11, leg);
    legs.Line(8, 9, 8, 11, leg);
    legs.Line(10, 9, 12, 11, leg);
    // The fly is laid over the legs, not the legs over the fly, so its pixels hide the upper leg
    // ends. The finished picture is therefore in legs.
    legs.Blit(fly, 0, 0);
    return legs;
}

TCanvas DrawDropping(const TPalette& palette) {
    const TRamp ramp = palette.Ramps().Dropping;
    TSpritePainter painter(9, 12, 1.0, {0, 0});
    const TShader paint = Dome(ramp, 0.42, 0.62, 0.4);
    painter.Add(
        {TShape::Feather({4.5, 0.6}, {4.5, 9.5}, 2.7), 1, paint, ramp[0], -1, std::nullopt});
    painter.Add({TShape::Circle({4.5, 7.9}, 4.0), 1, paint, ramp[0], -1, std::nullopt});
    TCanvas dropping = painter.Paint();
    // The painter's outline leaves the pale body touching the background corner to corner
    // where the edge steps, and so small a sprite then melts into a pale sky. A mid grey
    // there closes the rim and keeps the curve round.
    const TCanvas painted = dropping;
    for (int y = 0; y < painted.Height(); ++y) {
        for (int x = 0; x < painted.Width(); ++x) {
            // On the border this asks for coordinates one step outside the canvas, such as (-1,
            // -1) for the first pixel, so At has to accept them.
            const auto open = [&painted, x, y](int dx, int dy) {
                return painted.At(x + dx, y + dy) == Transparent;
            };
            const bool corner = open(-1, -1) || open(1, -1) || open(-1, 1) || open(1, 1);
            // Outline pixels already in ramp[0] stay as they are, and transparent ones stay open,
            // so the silhouette does not grow.
            if (corner && painted.At(x, y) != Transparent && painted.At(x, y) != ramp[0]) {
                dropping.Set(x, y, ramp[1]);
            }
        }
    }
    return dropping;
}

TCanvas DrawDroppingMark(const TPalette& palette) {
    const TRamp ramp = palette.Ramps().Dropping;
    TSpritePainter painter(16, 6, 1.0, {0, 0});
    const TShader paint = Dome(ramp, 0.4, 0.6, 0.4);
    const TShader drop = Constant(ramp[5]);
    // The four specks take numbers 2 to 5 and -1 for both edge values. The three overlapping
    // shapes after them share number 1, one shader and ramp[0], so they are shaded alike.
    painter.Add({TShape::Circle({1.2, 4.9}, 1.0), 2, drop, -1, -1, std::nullopt});
    painter.Add({TShape::Circle({14.9, 4.6}, 1.1), 3, drop, -1, -1, std::nullopt});
    painter.Add({TShape::Circle({3.3, 1.4}, 0.75), 4, Constant(ramp[4]), -1, -1, std::nullopt});
    painter.Add({TShape::Circle({12.6, 1.6}, 0.7), 5, Constant(ramp[4]), -1, -1, std::nullopt});
    painter.Add({TShape::Ellipse({8.0, 4.6}, 6.6, 2.2), 1, paint, ramp[0], -1, std::nullopt});
    painter.Add({TShape::Ellipse({7.2, 3.2}, 2.6, 1.9), 1, paint, ramp[0], -1, std::nullopt});
    painter.Add({TShape::Circle({10.4, 3.5}, 1.6), 1, paint, ramp[0], -1, std::nullopt});
    return painter.Paint();
}

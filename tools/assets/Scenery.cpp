/*
 * Paints the background into one canvas from far to near, each step overwriting what lies behind
 * it. The height functions give the row where a layer begins in a column, and the steps share them
 * so that trees, hedge and grass tufts meet the ground. Most fills work out a brightness per
 * pixel, break it up with noise and hand it to a ramp's Shade for dithering. Each step with random
 * detail makes its own generator from a fixed seed, so changing the draws in one leaves the others
 * as they were. SkyAt stands outside the painter so that a single sky pixel can be asked for
 * without painting a scene.
 */
#include "Scenery.h"

#include "Dither.h"
#include "Noise.h"
#include "Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The row where the sky gradient reaches its end; rows further down keep that last value.
constexpr double SkyDepth = 330.0;
constexpr int PathTop = 466;

// Rows grow downwards, so a smaller result is a higher crest. The three waves add up to at most
// 23, which keeps the crest between rows 275 and 321.
double FarHill(double x) {
    return 298.0 - 13.0 * std::sin(x * 0.0095 + 0.6) - 7.0 * std::sin(x * 0.023 + 2.1) -
           3.0 * std::sin(x * 0.051 + 0.3);
}

// Lies between rows 308 and 346, just above the smallest value of MeadowTop, 347, so the meadow
// cannot climb over this crest. Keep that gap when changing either curve.
double NearHill(double x) {
    return 327.0 - 12.0 * std::sin(x * 0.0072 + 2.4) - 5.0 * std::sin(x * 0.019 + 0.9) -
           2.0 * std::sin(x * 0.047);
}

double MeadowTop(double x) {
    return 350.0 - 3.0 * std::sin(x * 0.013 + 1.0);
}

// Strays at most 2.5 rows from PathTop; the pebbles in Path rely on this to land on bare earth.
double PathEdge(double x) {
    return PathTop + 1.5 * std::sin(x * 0.045) + std::sin(x * 0.13 + 1.0);
}

struct TPuff {
    double X, Y, Radius;
};

struct TCloud {
    double Base; // the flat underside
    double Top;  // the highest point, for shading
    std::vector<TPuff> Puffs;
};

// Builds a row of small puffs along the base and a shorter row of larger ones above it, both
// shrinking towards the ends. A width of 150 gives 11 lower puffs and 5 upper ones; the minimums
// of 3 and 1 keep narrow clouds from coming out empty.
TCloud MakeCloud(TRng& rng, double centreX, double base, double width) {
    TCloud cloud{base, base, {}};
    const int lower = std::max(3, static_cast<int>(width / 13.0));
    for (int i = 0; i < lower; ++i) {
        const double t = (i + 0.5) / lower - 0.5;
        const double radius = rng.Range(11.0, 14.0) * (1.0 - 0.45 * std::abs(t));
        cloud.Puffs.push_back({centreX + t * width * 0.92, base - radius * 0.3, radius});
    }
    const int upper = std::max(1, lower / 2);
    for (int i = 0; i < upper; ++i) {
        const double t = (i + 0.5) / upper - 0.5;
        const double radius =
            rng.Range(13.0, 19.0) * (1.0 - 0.6 * std::abs(t)) * width / 140.0 + 6.0;
        // The radius is drawn before this sideways jitter. Swapping the two draws would reshape
        // this cloud and those made after it from the same generator.
        cloud.Puffs.push_back({centreX + t * width * 0.55 + rng.Range(-6.0, 6.0),
                               base - 10.0 - radius * 0.5, radius});
    }
    for (const TPuff& puff : cloud.Puffs) {
        // Top starts at the base and moves up to the highest rim, which is the smallest y.
        cloud.Top = std::min(cloud.Top, puff.Y - puff.Radius);
    }
    return cloud;
}

class TSceneryPainter {
public:
    explicit TSceneryPainter(const TPalette& palette)
        : FPalette(palette), FRamps(palette.Ramps()), FCanvas(ScreenWidth, ScreenHeight, 1) {}

    // The order matters beyond plain overlap: Fence darkens only pixels that already hold meadow
    // entries, so the grass has to be there first, and Path covers the feet of the lowest blades
    // before adding its own tufts.
    TCanvas Paint() {
        Sky();
        Clouds();
        Hills();
        Trees();
        Hedgerow();
        Meadow();
        Fence();
        Path();
        return FCanvas;
    }

private:
    // Both references point into the caller's palette, which must outlive the painter.
    const TPalette& FPalette;
    const TRamps& FRamps;
    TCanvas FCanvas;

    void Sky() {
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                FCanvas.Set(x, y, SkyAt(FPalette, x, y));
            }
        }
    }

    void Clouds() {
        // The clouds share this generator, and a braced list is evaluated from left to right, so
        // inserting a cloud or changing a width can alter the shapes of those after it.
        TRng rng(0xC10D5);
        // Kept clear of the counters in the top corners.
        const TCloud clouds[] = {MakeCloud(rng, 300, 96, 150), MakeCloud(rng, 112, 178, 110),
                                 MakeCloud(rng, 540, 150, 124), MakeCloud(rng, 424, 236, 78),
                                 MakeCloud(rng, 196, 262, 64)};
        for (const TCloud& cloud : clouds) {
            PaintCloud(cloud);
        }
    }

    void PaintCloud(const TCloud& cloud) {
        const TRamp ramp = FRamps.Cloud;
        // The puffs blend into one soft body: a sum of bumps, cut at a level set.
        constexpr double Edge = 0.06;
        constexpr double Tightness = 4.0;
        // The spare rows leave room for the soft rim above and for the ragged underside, which may
        // hang below the base by 1.5 times the threshold.
        const int top = static_cast<int>(cloud.Top) - 4;
        const int bottom = static_cast<int>(cloud.Base) + 2;
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                const double px = x + 0.5;
                const double py = y + 0.5;
                double field = 0.0;
                double gx = 0.0;
                double gy = 0.0;
                for (const TPuff& puff : cloud.Puffs) {
                    const double dx = (px - puff.X) / puff.Radius;
                    const double dy = (py - puff.Y) / puff.Radius;
                    // A bump is 1 at the puff's centre and about 0.018 at its radius. With the cut
                    // near 0.06, a lone puff ends at roughly 0.84 of its radius, while neighbours
                    // add up and fuse.
                    const double bump = std::exp(-Tightness * (dx * dx + dy * dy));
                    field += bump;
                    // The gradient is taken in units of the puff's radius, so small and large
                    // puffs get equally steep sides.
                    gx += -2.0 * Tightness * dx * bump;
                    gy += -2.0 * Tightness * dy * bump;
                }
                const double threshold = BayerThreshold(x, y);
                // Soft, dithered rims and a flat, slightly ragged underside.
                if (field < Edge * (0.85 + 0.3 * threshold) || py > cloud.Base + 1.5 * threshold) {
                    continue;
                }
                THit hit;
                // The slope of the field's logarithm rounds every lobe on its own.
                const double sx = -0.35 * gx / field;
                const double sy = -0.35 * gy / field;
                // The 1.0 is the z part of the normal, so the vector has length 1 after the
                // division and flat spots face the viewer.
                const double length = std::sqrt(sx * sx + sy * sy + 1.0);
                hit.NX = sx / length;
                hit.NY = sy / length;
                hit.NZ = 1.0 / length;
                // Runs from 0 at the base to 1 at the top, so clouds brighten upwards. The floor
                // of 1.0 avoids dividing by zero if a cloud has no height.
                const double height = (cloud.Base - py) / std::max(1.0, cloud.Base - cloud.Top);
                const double level = 0.25 + 0.4 * height + 0.5 * DomeLight(hit, 0.0, 1.0, 0.0);
                FCanvas.Set(x, y, ramp.Shade(level, x, y));
            }
        }
    }

    void Hills() {
        const TRamp ramp = FRamps.Hill;
        for (int x = 0; x < ScreenWidth; ++x) {
            const double far = FarHill(x);
            const double near = NearHill(x);
            const double slope = NearHill(x + 1.0) - NearHill(x - 1.0);
            for (int y = static_cast<int>(far); y < ScreenHeight; ++y) {
                const double py = y + 0.5;
                // Truncation can start the loop one row too high. With a crest at 300.7, the
                // centre of row 300 is at 300.5, still in the sky, and must keep its colour.
                if (py < far) {
                    continue;
                }
                double level;
                if (py < near) {
                    // The far hill fades from 0.88 at its crest to 0.76 from 40 rows down, before
                    // the noise is added.
                    level = 0.88 - 0.12 * std::min(1.0, (py - far) / 40.0) +
                            0.05 * (FractalNoise(x * 0.03, y * 0.06, 11, 3) - 0.5);
                } else {
                    // Slopes turned to the light (upper left) are brighter.
                    level = 0.62 - 0.16 * std::min(1.0, (py - near) / 30.0) + 1.2 * slope +
                            0.08 * (FractalNoise(x * 0.025, y * 0.05, 12, 3) - 0.5);
                }
                FCanvas.Set(x, y, ramp.Shade(level, x, y));
            }
        }
    }

    void Trees() {
        TRng rng(0x7EE5);
        const double spots[][2] = {{52, 15},  {78, 12},  {102, 17}, {300, 9},
                                   {476, 14}, {503, 18}, {528, 11}, {606, 15}};
        // Each pair is a column and a size. The trees draw from one generator in this order, so a
        // new spot is best added at the end if the others are to keep their shapes.
        for (const auto& spot : spots) {
            PaintTree(rng, spot[0], spot[1]);
        }
    }

    void PaintTree(TRng& rng, double x, double size) {
        // The trunk's foot sits 5 rows below the crest so that the tree stands in the hill. A size
        // of 18 puts the crown's centre 9.9 + 13.5 = 23.4 rows above that foot.
        const double ground = NearHill(x) + 5.0;
        const double trunk = size * 0.55;
        const TPoint crown{x, ground - trunk - size * 0.75};
        // The trunk, in shade under the crown.
        const TRamp bark = FRamps.Wood;
        // The trunk runs up to the middle of the crown, and the leaves painted afterwards hide its
        // upper part, so no gap opens between the two.
        for (int y = static_cast<int>(crown.Y); y < static_cast<int>(ground); ++y) {
            for (int dx = -1; dx <= 1; ++dx) {
                FCanvas.Set(static_cast<int>(x) + dx, y, bark[dx < 0 ? 3 : 2]);
            }
        }
        std::vector<TPuff> puffs{{crown.X, crown.Y, size * 0.75}};
        for (int i = 0; i < 6; ++i) {
            const double angle = i * 1.047 + rng.Range(-0.3, 0.3);
            const double reach = size * rng.Range(0.35, 0.55);
            puffs.push_back({crown.X + std::cos(angle) * reach * 1.1,
                             crown.Y + std::sin(angle) * reach * 0.8,
                             size * rng.Range(0.42, 0.55)});
        }
        const TRamp leaves = FRamps.Foliage;
        // A puff reaches at most 0.605 + 0.55 = 1.155 times the size from the crown's centre, so a
        // box of 1.4 times the size plus 2 cannot clip the leaves.
        const int reach = static_cast<int>(size * 1.4) + 2;
        for (int y = static_cast<int>(crown.Y) - reach; y <= static_cast<int>(crown.Y) + reach;
             ++y) {
            for (int px = static_cast<int>(x) - reach; px <= static_cast<int>(x) + reach; ++px) {
                const double cx = px + 0.5;
                const double cy = y + 0.5;
                double best = 0.0;
                THit hit;
                for (const TPuff& puff : puffs) {
                    const double nx = (cx - puff.X) / puff.Radius;
                    const double ny = (cy - puff.Y) / puff.Radius;
                    const double inside = 1.0 - std::sqrt(nx * nx + ny * ny);
                    // The pixel takes its normal from the puff it lies deepest in, relative to
                    // that puff's radius. This gives each clump its own rounded light, with a
                    // crease where two meet.
                    if (inside > best) {
                        best = inside;
                        hit.NX = nx;
                        hit.NY = ny;
                        hit.NZ = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
                    }
                }
                if (best < 0.1 * BayerThreshold(px, y)) {
                    continue;
                }
                // Leafy texture, lifted towards the haze so the trees stay calm.
                const double leafy = FractalNoise(cx * 0.35, cy * 0.35, 21, 2) - 0.5;
                const double level = 0.3 + 0.55 * DomeLight(hit, 0.05, 0.95, 0.0) + 0.2 * leafy;
                FCanvas.Set(px, y, leaves.Shade(level, px, y));
            }
        }
    }

    void Hedgerow() {
        const TRamp leaves = FRamps.Foliage;
        for (int x = 0; x < ScreenWidth; ++x) {
            // With the second noise coordinate held at 3.0, the noise becomes a height profile
            // along x, giving the hedge an uneven top.
            const double top = MeadowTop(x) - 4.0 - 5.0 * FractalNoise(x * 0.08, 3.0, 31, 3);
            // The hedge runs slightly past the meadow's top and Meadow then paints over the
            // overlap. With the top at row 350, the hedge ends at row 351, where the grass starts,
            // so no strip of hill shows between them.
            for (int y = static_cast<int>(top); y < static_cast<int>(MeadowTop(x)) + 2; ++y) {
                const double depth = (y + 0.5 - top) / 8.0;
                const double level =
                    0.62 - 0.35 * depth + 0.2 * (FractalNoise(x * 0.3, y * 0.3, 32, 2) - 0.5);
                FCanvas.Set(x, y, leaves.Shade(level, x, y));
            }
        }
    }

    void Meadow() {
        const TRamp grass = FRamps.Meadow;
        for (int y = 340; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                const double top = MeadowTop(x) + 1.0;
                if (y + 0.5 < top) {
                    continue;
                }
                // Runs from 0 at the far edge to 1 at the path and darkens the grass as it comes
                // nearer. The clamp covers the first row, which can start half a pixel above top,
                // and the rows below PathTop.
                const double depth = std::clamp((y - top) / (PathTop - top), 0.0, 1.0);
                // Long soft patches, as if the wind were combing the grass.
                const double patches = FractalNoise(x * 0.02, y * 0.09, 41, 3) - 0.5;
                const double level = 0.8 - 0.4 * depth + 0.16 * patches;
                FCanvas.Set(x, y, grass.Shade(level, x, y));
            }
        }
        Blades(380, PathTop + 2, 2400, 0xB1ADE);
        Flowers();
    }

    void Blades(int top, int bottom, int count, std::uint64_t seed) {
        const TRamp grass = FRamps.Meadow;
        TRng rng(seed);
        for (int i = 0; i < count; ++i) {
            const int x = rng.Between(0, ScreenWidth - 1);
            const int y = rng.Between(top, bottom);
            // The depth must follow the same fall in brightness as the fill, or the blades would
            // stand out from their surroundings. The division needs bottom to be greater than top.
            const double depth = static_cast<double>(y - top) / (bottom - top);
            const int length = 2 + static_cast<int>(depth * 5.0 * rng.Unit());
            const int lean = rng.Between(-1, 1);
            const bool light = rng.Unit() < 0.45;
            const double base = 0.8 - 0.4 * depth;
            // Blades sit 0.16 above or below the fill's brightness. The sum stays between 0.24 and
            // 0.96, so the index cannot leave the ramp.
            const std::uint8_t colour =
                grass[static_cast<int>((base + (light ? 0.16 : -0.16)) * (grass.Count() - 1))];
            FCanvas.Line(x, y, x + lean, y - length, colour);
        }
    }

    void Flowers() {
        const TRamp colours[] = {FRamps.FlowerRed, FRamps.FlowerYellow, FRamps.FlowerWhite,
                                 FRamps.FlowerViolet, FRamps.FlowerWhite};
        TRng rng(0xF10E5);
        for (int i = 0; i < 170; ++i) {
            // The square root crowds flowers towards the viewer: a draw of 0.25 gives depth 0.5
            // and row 410, halfway down the range.
            const double depth = std::sqrt(rng.Unit());
            const int y = 360 + static_cast<int>(depth * (PathTop - 366));
            const int x = rng.Between(2, ScreenWidth - 3);
            // The bounds must match the five entries of colours, where white appears twice and so
            // comes up twice as often as each other colour.
            const TRamp petal = colours[rng.Between(0, 4)];
            if (depth < 0.45) {
                FCanvas.Set(x, y, petal[1]);
                continue;
            }
            FCanvas.Set(x, y + 1, FRamps.Meadow[4]); // a shadow under the bloom
            FCanvas.Set(x - 1, y, petal[1]);
            FCanvas.Set(x + 1, y, petal[0]);
            FCanvas.Set(x, y - 1, petal[2]);
            FCanvas.Set(x, y + 1, petal[0]);
            FCanvas.Set(x, y, FRamps.FlowerYellow[depth > 0.8 ? 2 : 1]);
        }
    }

    void Fence() {
        const TRamp wood = FRamps.Wood;
        const int rails[] = {399, 421};
        constexpr int RailHeight = 7;
        for (const int rail : rails) {
            for (int x = 0; x < ScreenWidth; ++x) {
                const double grain = FractalNoise(x * 0.08, rail * 0.5, 51, 2) - 0.5;
                for (int dy = 0; dy < RailHeight; ++dy) {
                    std::uint8_t colour;
                    // Dark first and last rows outline the rail. Between them the level falls from
                    // 0.71 to 0.27 before the grain, which makes the rail look lit from above.
                    if (dy == 0 || dy == RailHeight - 1) {
                        colour = wood[0];
                    } else {
                        const double level = 0.82 - 0.11 * dy + 0.25 * grain;
                        colour = wood.Shade(level, x, rail + dy);
                    }
                    FCanvas.Set(x, rail + dy, colour);
                }
                // The rail's shadow on the grass behind.
                for (int dy = 0; dy < 3; ++dy) {
                    const int y = rail + RailHeight + 3 + dy;
                    const std::uint8_t below = FCanvas.At(x, y);
                    // Only meadow entries are darkened, in a checkerboard, so flowers keep their
                    // colours. The lower limit matters because indices of another ramp may lie
                    // below Meadow[0]: Meadow[1] becomes Meadow[0], not an entry two places under
                    // it.
                    if (FRamps.Meadow.Holds(below) && (x + dy) % 2 == 0) {
                        FCanvas.Set(
                            x, y,
                            static_cast<std::uint8_t>(std::max<int>(FRamps.Meadow[0], below - 3)));
                    }
                }
            }
        }
        // Posts come after the rails so that they stand in front. They start at columns 28, 124
        // and so on up to 604, and the last one ends at 612, inside the screen.
        for (int post = 28; post < ScreenWidth; post += 96) {
            PaintPost(post, 386, 447);
        }
    }

    void PaintPost(int left, int top, int bottom) {
        const TRamp wood = FRamps.Wood;
        constexpr int Width = 9;
        for (int y = top; y <= bottom; ++y) {
            // A pointed cap.
            const int inset = std::max(0, 3 - (y - top));
            // The inset shrinks from 3 to 0, so the top rows are 3, 5 and 7 pixels wide before the
            // full 9.
            for (int dx = inset; dx < Width - inset; ++dx) {
                const bool rim = dx == inset || dx == Width - 1 - inset || y == top;
                const double grain = FractalNoise(dx * 0.5, y * 0.09, 52 + left, 2) - 0.5;
                const double level = 0.86 - 0.07 * dx + 0.2 * grain - 0.1 * (y - top) / 60.0;
                FCanvas.Set(left + dx, y, rim ? wood[0] : wood.Shade(level, left + dx, y));
            }
        }
    }

    void Path() {
        const TRamp earth = FRamps.Earth;
        for (int x = 0; x < ScreenWidth; ++x) {
            const double edge = PathEdge(x);
            for (int y = static_cast<int>(edge); y < ScreenHeight; ++y) {
                const double below = y + 0.5 - edge;
                if (below < 0) {
                    continue;
                }
                // Darker under the grass lip, sunlit further down.
                const double lip = std::max(0.0, 1.0 - below / 4.0);
                const double soil = FractalNoise(x * 0.12, y * 0.3, 61, 3) - 0.5;
                const double level = 0.6 - 0.4 * lip + 0.25 * soil + 0.1 * below / 14.0;
                FCanvas.Set(x, y, earth.Shade(level, x, y));
            }
        }
        TRng rng(0x9EBB1E);
        for (int i = 0; i < 70; ++i) {
            const int x = rng.Between(0, ScreenWidth - 1);
            // Row 471 is below the lowest possible edge, 468.5, and stopping at ScreenHeight - 2
            // leaves a row for the shadow underneath.
            const int y = rng.Between(PathTop + 5, ScreenHeight - 2);
            const int size = rng.Between(1, 2);
            for (int dx = 0; dx < size + 1; ++dx) {
                // A pebble is 2 or 3 pixels wide, with its left pixel one step lighter, in keeping
                // with light from the left.
                FCanvas.Set(x + dx, y, earth[12 + (dx == 0 ? 1 : 0)]);
                FCanvas.Set(x + dx, y + 1, earth[3]);
            }
        }
        // Tufts hanging over the path's edge.
        const TRamp grass = FRamps.Meadow;
        // Tufts start 3 rows up in the grass and end 0 to 3 rows past the edge, which breaks up
        // the seam. They continue the pebbles' generator, so changing the pebble count moves them
        // too.
        for (int x = 0; x < ScreenWidth; x += rng.Between(2, 4)) {
            const int edge = static_cast<int>(PathEdge(x));
            const int length = rng.Between(2, 5);
            FCanvas.Line(x, edge - 3, x + rng.Between(-1, 1), edge + length - 2,
                         grass[rng.Between(3, 8)]);
        }
    }
};

} // namespace

// The result depends only on the palette and the position, so separate pictures agree pixel for
// pixel. The clamp also keeps a negative y out of the power. Before the haze, row 165 gives t =
// 0.5 and a level of about 0.54.
std::uint8_t SkyAt(const TPalette& palette, int x, int y) {
    const double t = std::clamp(y / SkyDepth, 0.0, 1.0);
    const double haze = 0.03 * (FractalNoise(x * 0.01, y * 0.02, 1, 2) - 0.5);
    return palette.Ramps().Sky.Shade(std::pow(t, 0.9) + haze, x, y);
}

TCanvas DrawBackground(const TPalette& palette) {
    return TSceneryPainter(palette).Paint();
}

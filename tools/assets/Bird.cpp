/*
 * Composes the bird from shapes in its own 82x50 space and, separately, a mask of where its open
 * beak catches. DrawBird makes a painter, has TBirdArtist add shapes to it from back to front,
 * then asks the painter for the finished canvas. Scale and offset go to the painter alone, so the
 * artist's coordinates stay the same at any size. The mask bypasses the painter and tests pixel
 * centres against one polygon at scale 1.
 */
#include "Bird.h"

#include <algorithm>
#include <vector>

namespace {

// One feather in bird space. Y grows downwards, so the tips of a raised wing have small Y values.
struct TFeather {
    TPoint Root;
    TPoint Tip;
    double HalfWidth;
};

// Listed from the trailing edge to the leading edge, so the leading feathers lie on top.
std::vector<TFeather> WingFeathers(TWings wings) {
    if (wings == TWings::Up) {
        return {{{44, 22}, {66.5, 16.5}, 3.3},
                {{42, 21}, {66, 10}, 3.4},
                {{41, 19.5}, {63, 4}, 3.4},
                {{40, 18.5}, {57, 0.8}, 3.3},
                {{39, 18}, {50, 0.6}, 3.0}};
    }
    return {{{46, 26}, {67.5, 33.5}, 3.3},
            {{44, 26}, {65, 38}, 3.4},
            {{42.5, 26}, {60, 41.5}, 3.4},
            {{41, 25.5}, {53.5, 43.2}, 3.2},
            {{40, 25}, {46.5, 43}, 3.0}};
}

// Wing adds this patch after the feathers, so it lies over the place where they start.
TShape WingCoverts(TWings wings) {
    if (wings == TWings::Up) {
        return TShape::Ellipse({44.5, 16.5}, 9.5, 5.2, -0.78);
    }
    return TShape::Ellipse({45.5, 28.5}, 9.5, 5.0, 0.72);
}

// Holds references to the ramps and the painter, so both must outlive it. Its methods only add
// shapes, and the order of the calls in Draw decides what covers what.
class TBirdArtist {
public:
    TBirdArtist(const TPalette& palette, TSpritePainter& painter)
        : FRamps(palette.Ramps()), FPainter(painter) {}

    // Tail, legs and crest start inside the body's outline, so they must come before Body, which
    // covers the joins: the tail starts at X 57 while the body ellipse reaches about 67. Beak, eye
    // and near wing follow because they sit on top of it.
    void Draw(TBirdPose pose) {
        if (pose.Wings == TWings::Up) {
            Wing(pose.Wings, {-5.5, 2.0}, 0.45, 60); // the far wing, in shade behind the body
        }
        Tail();
        Legs();
        Crest();
        Body();
        if (pose.BeakOpen) {
            OpenBeak();
        } else {
            ClosedBeak();
        }
        Eye();
        Wing(pose.Wings, {0.0, 0.0}, 1.0, 80);
    }

private:
    const TRamps& FRamps;
    TSpritePainter& FPainter;

    void Add(TShape shape, int part, TShader paint, int outline, int line) {
        FPainter.Add({std::move(shape), part, std::move(paint), outline, line, std::nullopt});
    }

    TShader Plumage(double ambient, double strength) const {
        const TRamp ramp = FRamps.BirdBody;
        // Copies the ramp and the numbers instead of reaching through this, because the artist in
        // DrawBird is a temporary that is gone before Paint runs. The other shaders in this class
        // keep to the same rule.
        return [ramp, ambient, strength](const THit& hit, int x, int y) {
            return ramp.Shade(DomeLight(hit, ambient, strength, 0.25), x, y);
        };
    }

    // Adds one wing moved by shift and dimmed by light. Parts count up from firstPart: 60 to 64
    // for the far wing, 80 to 84 for the near feathers and 85 for the near coverts.
    void Wing(TWings wings, TPoint shift, double light, int firstPart) {
        const TRamp ramp = FRamps.BirdBody;
        const auto moved = [shift](TPoint p) { return TPoint{p.X + shift.X, p.Y + shift.Y}; };
        const auto feathers = WingFeathers(wings);
        int part = firstPart;
        for (std::size_t i = 0; i < feathers.size(); ++i) {
            const TFeather& f = feathers[i];
            // Runs from 0 at the trailing feather to 1 at the leading one, in steps of 0.25 for
            // five feathers. The list needs at least two, or this divides by zero.
            const double lead = static_cast<double>(i) / static_cast<double>(feathers.size() - 1);
            const TShader paint = [ramp, light, lead](const THit& hit, int x, int y) {
                // Each feather: a lighter leading rim, darkening towards its tip.
                double level = 0.34 + 0.16 * lead - 0.12 * hit.Along;
                if (hit.Across < -0.45) {
                    level += 0.22;
                }
                // Off the rim and with Along at 0, the leading feather has level 0.5; the far
                // wing's light of 0.45 lowers that to 0.225.
                return ramp.Shade(level * light, x, y);
            };
            Add(TShape::Feather(moved(f.Root), moved(f.Tip), f.HalfWidth), part++, paint, ramp[0],
                ramp[1]);
        }
        const TShape coverts = WingCoverts(wings);
        const TShader covertPaint = [ramp, light](const THit& hit, int x, int y) {
            return ramp.Shade(DomeLight(hit, 0.28, 0.7, 0.3) * light, x, y);
        };
        // Only the unshifted near wing gets coverts. The exact comparison works because Draw
        // passes literal zeros.
        if (shift.X == 0.0 && shift.Y == 0.0) {
            Add(coverts, part, covertPaint, ramp[0], ramp[1]);
        }
    }

    void Tail() {
        const TRamp ramp = FRamps.BirdBody;
        // Listed from the lowest feather to the highest, so the upper ones overlap the lower.
        const TFeather feathers[] = {{{57, 28}, {79, 28}, 2.8},
                                     {{57, 26}, {81.5, 22}, 3.0},
                                     {{57, 24.5}, {81.5, 16.5}, 2.9}};
        int part = 10;
        for (const TFeather& f : feathers) {
            const TShader paint = [ramp](const THit& hit, int x, int y) {
                double level = 0.3 - 0.1 * hit.Along;
                if (hit.Across < -0.4) {
                    level += 0.2;
                }
                return ramp.Shade(level, x, y);
            };
            Add(TShape::Feather(f.Root, f.Tip, f.HalfWidth), part++, paint, ramp[0], ramp[1]);
        }
    }

    void Legs() {
        const TRamp ramp = FRamps.Beak;
        const TShader paint = [ramp](const THit& hit, int x, int y) {
            return ramp.Shade(0.3 + 0.25 * (1.0 - hit.Across), x, y);
        };
        // The feet lie at Y 48.7, and 1.05 more brings them to 49.75, just inside the bottom row.
        const TShape pieces[] = {TShape::Capsule({41, 36}, {39, 47.5}, 1.1),
                                 TShape::Capsule({32.6, 48.7}, {40.5, 48.7}, 1.05),
                                 TShape::Capsule({47, 36}, {46, 47.5}, 1.1),
                                 TShape::Capsule({40.6, 48.7}, {47.5, 48.7}, 1.05),
                                 TShape::Capsule({39.5, 48.2}, {43, 48.9}, 0.8)};
        for (const TShape& piece : pieces) {
            Add(piece, 20, paint, ramp[1], -1);
        }
    }

    void Crest() {
        const TShader paint = Plumage(0.25, 0.7);
        Add(TShape::Feather({23, 9}, {29.5, 1.6}, 2.1), 3, paint, FRamps.BirdBody[0],
            FRamps.BirdBody[1]);
        Add(TShape::Feather({20, 9}, {24.5, 2.4}, 1.8), 4, paint, FRamps.BirdBody[0],
            FRamps.BirdBody[1]);
    }

    void Body() {
        const TRamp body = FRamps.BirdBody;
        const TRamp belly = FRamps.BirdBelly;
        const TShader paint = [body, belly](const THit& hit, int x, int y) {
            // The cream front runs from the throat under the beak back along the belly.
            const double edge = 19.5 + (hit.At.X - 12.0) * 0.36;
            const double light = DomeLight(hit, 0.2, 0.78, 0.3);
            // The edge slopes down towards the tail: Y 19.5 at X 12, 31.02 at X 44. Points above
            // it, and everything from X 64 on, take the body ramp.
            if (hit.At.Y > edge && hit.At.X < 64.0) {
                return belly.Shade(0.15 + light * 0.95, x, y);
            }
            return body.Shade(light, x, y);
        };
        const int outline = body[0];
        const int line = body[1];
        // Torso, neck and head share part 1 and one shader. The shader works from the position in
        // bird space, so the cream edge runs on unbroken from one shape to the next.
        Add(TShape::Ellipse({44, 27.5}, 23, 13.2, -0.07), 1, paint, outline, line);
        Add(TShape::Ellipse({31, 22}, 10.5, 9.5, -0.5), 1, paint, outline, line);
        Add(TShape::Circle({21, 17}, 11), 1, paint, outline, line);
    }

    TShader BeakPaint(double top, double bottom, double light) const {
        const TRamp ramp = FRamps.Beak;
        return [ramp, top, bottom, light](const THit& hit, int x, int y) {
            // Darkens by up to 0.35 from top to bottom. With bounds 16 and 21, Y 18.5 gives 0.5
            // and takes off 0.175. The bounds must differ, or this divides by zero.
            const double t = std::clamp((hit.At.Y - top) / (bottom - top), 0.0, 1.0);
            return ramp.Shade(light - 0.35 * t + 0.15 * (1.0 - hit.Across), x, y);
        };
    }

    void ClosedBeak() {
        const TRamp ramp = FRamps.Beak;
        Add(TShape::Polygon({{14.5, 16.1}, {1.2, 16.1}, {6, 18.8}, {13.5, 20.8}}), 31,
            BeakPaint(16, 21, 0.55), ramp[0], ramp[1]);
        Add(TShape::Polygon({{13.5, 9.6}, {6, 11.6}, {0.2, 15.8}, {14.5, 16.1}}), 32,
            BeakPaint(9.5, 16, 0.85), ramp[0], ramp[1]);
    }

    void OpenBeak() {
        const TRamp beak = FRamps.Beak;
        const TRamp mouth = FRamps.Mouth;
        const TShader inside = [mouth](const THit& hit, int x, int y) {
            // Brightens towards the opening on the left: 0.35 at X 15, about 0.71 at X 10.
            return mouth.Shade(0.35 + 0.5 * (15.0 - hit.At.X) / 7.0, x, y);
        };
        // The inside of the mouth goes first so that the two mandibles cover its edges.
        Add(TShape::Polygon({{15.5, 13.6}, {10, 12.6}, {10, 19.4}, {15.5, 18.2}}), 30, inside,
            mouth[0], mouth[0]);
        Add(TShape::Polygon(
                {{14.6, 16.6}, {8, 19.6}, {1.2, 22.2}, {2.0, 24.8}, {8, 24.8}, {13.6, 22.0}}),
            31, BeakPaint(17, 24.8, 0.62), beak[0], beak[1]);
        Add(TShape::Polygon(
                {{13.2, 8.2}, {7, 6.4}, {0.2, 6.0}, {1.4, 9.0}, {8, 12.2}, {14.6, 15.2}}),
            32, BeakPaint(6.0, 15.2, 0.9), beak[0], beak[1]);
    }

    void Eye() {
        const TRamp belly = FRamps.BirdBelly;
        const TRamp body = FRamps.BirdBody;
        const std::uint8_t white = belly.Lightest();
        const std::uint8_t shadow = belly[6];
        const std::uint8_t pupil = body[0];
        // White, pupil and highlight share part 40 and must be added in this order, each smaller
        // circle over the last. The pupil sits left of centre, the way the bird faces.
        Add(
            TShape::Circle({17.6, 12.8}, 3.4), 40,
            [white, shadow](const THit& hit, int, int) { return hit.At.Y > 14.6 ? shadow : white; },
            body[0], body[0]);
        Add(
            TShape::Circle({16.7, 13.2}, 2.05), 40,
            [pupil](const THit&, int, int) { return pupil; }, -1, -1);
        Add(
            TShape::Circle({15.9, 12.3}, 0.8), 40, [white](const THit&, int, int) { return white; },
            -1, -1);
    }
};

// Generous around the open beak so a fly brushing the mandibles still counts.
TShape CatchZone() {
    return TShape::Polygon({{0, 5.5}, {9, 7}, {15.5, 12.5}, {15.5, 19}, {9, 25}, {0, 26.5}});
}

} // namespace

TCanvas DrawBird(const TPalette& palette, TBirdPose pose, int width, int height, double scale,
                 TPoint offset) {
    TSpritePainter painter(width, height, scale, offset);
    TBirdArtist(palette, painter).Draw(pose);
    return painter.Paint();
}

TCanvas DrawMouthMask(const TPalette& palette) {
    TCanvas mask(BirdWidth, MouthHeight);
    const TShape zone = CatchZone();
    // Ramps start at palette entry 1, so this mark can't be 0, the value that means no catch.
    const std::uint8_t mark = palette.Ramps().Mouth[2];
    for (int y = 0; y < MouthHeight; ++y) {
        for (int x = 0; x < BirdWidth; ++x) {
            // Mask row 0 is bird row 4, so its centres are tested at Y 4.5. The zone begins at
            // 5.5, which leaves that row empty.
            if (zone.Test({x + 0.5, y + MouthTop + 0.5})) {
                mask.Set(x, y, mark);
            }
        }
    }
    return mask;
}

// Draws the splash pictures, written as 24-bit bottom-up BMP files: the design
// program's (its name over a deck-and-garden scene, which the splash and
// About boxes show) or, with "estimator", the estimator's (its name over a
// cost sheet on a desk).
// Usage: make_splash OUTPUT.BMP [estimator]
//
// The scene is drawn at three times the final size with hard-edged shapes and
// then averaged down, which gives smooth edges without any outside library.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Paints a scene from simple shapes and writes it out as a picture file. main picks the scene;
// DrawSplash or DrawEstimatorSplash fills a Canvas by calling the Draw functions from back to
// front, Reduce averages it down, and EncodeBmp turns the result into bytes. Later shapes cover
// earlier ones, so the order of the calls is the depth order. Shapes and lettering all end in
// Canvas::Paint, except Gradient, which overwrites whole rows directly. Coordinates are pixels of
// the final picture with y pointing down.
constexpr int kWidth = 506;
constexpr int kHeight = 356;
// Memory and painting time grow with the square of this: at 3 the canvas holds 1518 x 1068 samples
// of three doubles, about 39 MB.
constexpr int kScale = 3;  // supersampling factor
constexpr double kPi = 3.14159265358979323846;

// Channels run from 0 to 255 but stay doubles, so repeated blending and averaging lose nothing to
// rounding until EncodeBmp makes bytes of them.
struct Rgb {
    double r, g, b;
};

// t = 0 gives a and t = 1 gives b; t is not clamped here. Halfway between 46 and 186 the result is
// 116.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The unit depends on the user: picture pixels on the canvas, grid steps in the glyphs, and
// fractions of the crown radius in DrawTree.
struct Pt {
    double x, y;
};

// A canvas in final-picture coordinates, stored at kScale times the size.
class Canvas {
public:
    Canvas() : w_(kWidth * kScale), h_(kHeight * kScale), px_(size_t(w_) * h_, Rgb{0, 0, 0}) {}

    // Paints every sample whose centre satisfies inside(x, y), blended by alpha.
    template <class F>
    void Paint(double x0, double y0, double x1, double y1, Rgb c, double alpha, F inside) {
        // The box is rounded outward and then cut to the canvas, so shapes may hang over the
        // edges, as the sun's halo does on the right. A shape wholly outside leaves an empty range
        // and paints nothing.
        int sx0 = std::max(0, int(std::floor(x0 * kScale)));
        int sy0 = std::max(0, int(std::floor(y0 * kScale)));
        int sx1 = std::min(w_ - 1, int(std::ceil(x1 * kScale)));
        int sy1 = std::min(h_ - 1, int(std::ceil(y1 * kScale)));
        for (int sy = sy0; sy <= sy1; ++sy) {
            // Samples are tested at their centres: the three samples of pixel 0 lie at 0.167, 0.5
            // and 0.833.
            double y = (sy + 0.5) / kScale;
            for (int sx = sx0; sx <= sx1; ++sx) {
                double x = (sx + 0.5) / kScale;
                if (inside(x, y)) {
                    Rgb& p = px_[size_t(sy) * w_ + sx];
                    p = Mix(p, c, alpha);
                }
            }
        }
    }

    // The right and bottom edges are excluded, so rectangles that share an edge do not both paint
    // it. Fractional sizes survive as tints: a bar from y = 178 to 179.2 covers four sample rows,
    // which Reduce turns into one full pixel row and a one-third tint of the next.
    void Rect(double x0, double y0, double x1, double y1, Rgb c, double alpha = 1.0) {
        Paint(x0, y0, x1, y1, c, alpha,
              [&](double x, double y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
    }

    // The offsets are divided by the radii, so the test is against the unit circle; a zero radius
    // paints nothing.
    void Ellipse(double cx, double cy, double rx, double ry, Rgb c, double alpha = 1.0) {
        Paint(cx - rx, cy - ry, cx + rx, cy + ry, c, alpha, [&](double x, double y) {
            double dx = (x - cx) / rx, dy = (y - cy) / ry;
            return dx * dx + dy * dy <= 1.0;
        });
    }

    void Polygon(const std::vector<Pt>& pts, Rgb c, double alpha = 1.0) {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const Pt& p : pts) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        Paint(x0, y0, x1, y1, c, alpha, [&](double x, double y) {
            bool in = false;  // even-odd rule
            // j starts at the last point, so the closing edge is included and callers need not
            // repeat the first point.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Pt &a = pts[i], &b = pts[j];
                // An edge counts when exactly one of its ends lies below the sample's row. A
                // corner shared by two edges is thus not counted twice by mistake, and a
                // horizontal edge is skipped before the division by b.y - a.y could see zero.
                if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y)) {
                    in = !in;
                }
            }
            return in;
        });
    }

    // A straight stroke of the given half width with round ends.
    void Stroke(Pt a, Pt b, double r, Rgb c, double alpha = 1.0) {
        double vx = b.x - a.x, vy = b.y - a.y, len2 = vx * vx + vy * vy;
        Paint(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
              std::max(a.y, b.y) + r, c, alpha, [&](double x, double y) {
                  // t is the position along a-b of the point nearest to the sample, 0 at a and 1
                  // at b. When both ends coincide the length is zero, and the fixed t = 0 turns
                  // the stroke into a disc.
                  double t = len2 > 0 ? ((x - a.x) * vx + (y - a.y) * vy) / len2 : 0.0;
                  // Without the clamp the distance would be taken to the endless line; with it,
                  // samples past an end are measured from that end, which makes the round caps.
                  t = std::clamp(t, 0.0, 1.0);
                  double dx = x - (a.x + t * vx), dy = y - (a.y + t * vy);
                  return dx * dx + dy * dy <= r * r;
              });
    }

    void Polyline(const std::vector<Pt>& pts, double r, Rgb c, double alpha = 1.0) {
        // Neighbouring strokes overlap with their round ends, which fills the corners. Writing i +
        // 1 < size() instead of subtracting keeps an empty list from wrapping the unsigned size.
        for (size_t i = 0; i + 1 < pts.size(); ++i) Stroke(pts[i], pts[i + 1], r, c, alpha);
        // One point has no segment for the loop, so it is drawn as a dot; the dots of 'i' and '!'
        // depend on this.
        if (pts.size() == 1) Stroke(pts[0], pts[0], r, c, alpha);
    }

    // Vertical gradient over a band of rows.
    void Gradient(double y0, double y1, Rgb top, Rgb bottom) {
        // Replaces whatever was in these rows over the full width, without alpha, so a gradient
        // has to come before the shapes that stand on it.
        for (int sy = std::max(0, int(y0 * kScale)); sy < std::min(h_, int(y1 * kScale)); ++sy) {
            double t = (sy / double(kScale) - y0) / (y1 - y0);
            Rgb c = Mix(top, bottom, std::clamp(t, 0.0, 1.0));
            for (int sx = 0; sx < w_; ++sx) px_[size_t(sy) * w_ + sx] = c;
        }
    }

    // The final picture: each pixel the mean of its kScale x kScale samples.
    std::vector<Rgb> Reduce() const {
        std::vector<Rgb> out(size_t(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                Rgb s{0, 0, 0};
                for (int j = 0; j < kScale; ++j) {
                    for (int i = 0; i < kScale; ++i) {
                        // Skips y * kScale + j whole sample rows, then x * kScale + i samples
                        // within the row.
                        const Rgb& p = px_[size_t(y * kScale + j) * w_ + x * kScale + i];
                        s.r += p.r, s.g += p.g, s.b += p.b;
                    }
                }
                // Nine samples a pixel: if a white shape covers three of them on black, the pixel
                // becomes 255 * 3 / 9 = 85.
                double n = kScale * kScale;
                out[size_t(y) * kWidth + x] = {s.r / n, s.g / n, s.b / n};
            }
        }
        return out;
    }

private:
    // The constructor computes the size of px_ from w_ and h_, and members are initialised in the
    // order of declaration, so these two must stay above px_.
    int w_, h_;
    std::vector<Rgb> px_;
};

// ---- Lettering: a small stroke font on a grid 0..4 wide, cap height 0..6,
// baseline 6, descenders to 8. Each glyph is a few polylines.

using Strokes = std::vector<std::vector<Pt>>;

// Returns points along an ellipse from a0 to a1, both ends included. An a1 below a0 runs
// clockwise, so 180 to 0 goes from left to right over the top.
std::vector<Pt> Arc(double cx, double cy, double rx, double ry, double a0, double a1) {
    std::vector<Pt> pts;  // angles in degrees, counter-clockwise with y up
    // About one segment for every 12 degrees and at least two: a full circle gets 30, a 270-degree
    // arc 22.
    int n = std::max(2, int(std::fabs(a1 - a0) / 12));
    for (int i = 0; i <= n; ++i) {
        double a = (a0 + (a1 - a0) * i / n) * kPi / 180;
        // The sine is subtracted because y grows downward on the grid.
        pts.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return pts;
}

// Appends b to a copy of a. When the end of a and the start of b differ, the pen draws a straight
// line between them, which is how an arch in 'm' gets its leg.
std::vector<Pt> Join(std::vector<Pt> a, const std::vector<Pt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// width is the advance without the letter gap. It is 0 for upright single strokes such as 'l',
// whose ink comes from the stroke's thickness alone.
struct Glyph {
    double width;
    Strokes strokes;
};

// Holds just the letters that the titles and subtitles use. Any other character falls to the
// default and leaves a blank 1.6 wide without an error, so new wording may need new glyphs.
Glyph GlyphFor(char ch) {
    // The round body shared by 'd', 'o', 'p' and 'g'. It spans y = 4.75 - 1.25 = 3.5 to 6, and 3.5
    // is the height the other small letters keep to.
    const std::vector<Pt> bowl = Arc(1.5, 4.75, 1.5, 1.25, 0, 360);
    switch (ch) {
        case 'V': return {4, {{{0, 0}, {2, 6}, {4, 0}}}};
        case 'W': return {5, {{{0, 0}, {1.25, 6}, {2.5, 1.5}, {3.75, 6}, {5, 0}}}};
        case 'C': return {4, {Arc(2, 3, 2, 3, 45, 315)}};
        case 'E': return {3.2, {{{3.2, 0}, {0, 0}, {0, 6}, {3.2, 6}}, {{0, 3}, {2.6, 3}}}};
        case 't': return {2, {{{0.8, 1.5}, {0.8, 5.4}, {1.3, 6}, {2, 6}}, {{0, 3.5}, {2, 3.5}}}};
        case 'm':
            return {4.4,
                    {{{0, 3.5}, {0, 6}},
                     Join(Arc(1.1, 4.6, 1.1, 1.1, 180, 0), {{2.2, 6}}),
                     Join(Arc(3.3, 4.6, 1.1, 1.1, 180, 0), {{4.4, 6}})}};
        case 'T': return {4, {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}}};
        case 'D':
            // One continuous line: up the stem, along the top to x = 1, clockwise round the bow to
            // the baseline, and back to the start.
            return {4, {Join(Join({{0, 6}, {0, 0}, {1, 0}}, Arc(1, 3, 3, 3, 90, -90)), {{0, 6}})}};
        case 'L': return {3.2, {{{0, 0}, {0, 6}, {3.2, 6}}}};
        case 'a': return {3, {Arc(1.45, 4.75, 1.45, 1.25, 0, 360), {{3, 3.5}, {3, 6}}}};
        case 'd': return {3, {bowl, {{3, 0}, {3, 6}}}};
        case 'o': return {3, {bowl}};
        case 'p': return {3, {bowl, {{0, 3.5}, {0, 8}}}};
        // The sweep from 0 to -150 degrees passes below the centre, so the hook reaches down to
        // 7.9, just within the descender limit.
        case 'g': return {3, {bowl, Join({{3, 3.5}, {3, 6.9}}, Arc(1.5, 6.9, 1.5, 1.0, 0, -150))}};
        case 'c': return {3, {Arc(1.5, 4.75, 1.5, 1.25, 50, 310)}};
        case 'e': return {3, {Join({{0, 4.75}, {3, 4.75}}, Arc(1.5, 4.75, 1.5, 1.25, 0, 315))}};
        case 'r': return {2.4, {{{0, 3.5}, {0, 6}}, Arc(2.0, 5.0, 2.0, 1.5, 180, 80)}};
        case 'n': return {3, {{{0, 3.5}, {0, 6}}, Join(Arc(1.5, 4.6, 1.5, 1.1, 180, 0), {{3, 6}})}};
        case 'u':
            return {3, {Join({{0, 3.5}}, Arc(1.5, 4.9, 1.5, 1.1, 180, 360)), {{3, 3.5}, {3, 6}}}};
        case 'k': return {2.8, {{{0, 0}, {0, 6}}, {{2.7, 3.5}, {0, 5.1}}, {{1.0, 4.5}, {2.8, 6}}}};
        case 'l': return {0, {{{0, 0}, {0, 6}}}};
        case 'i': return {0, {{{0, 3.5}, {0, 6}}, {{0, 2.0}}}};
        case '!': return {0, {{{0, 0}, {0, 4.2}}, {{0, 6}}}};
        case 's':
            return {2.8,
                    {{{2.8, 3.9},
                      {2.1, 3.5},
                      {0.8, 3.5},
                      {0.1, 4.0},
                      {0.4, 4.6},
                      {2.4, 4.9},
                      {2.9, 5.5},
                      {2.3, 6.0},
                      {0.8, 6.0},
                      {0.0, 5.6}}}};
        default: return {1.6, {}};  // space
    }
}

constexpr double kLetterGap = 1.35;

// Every letter adds its width and a gap, and the gap after the last one is taken off again: "oil"
// is 3 + 0 + 0 + 2 * 1.35 = 5.7 grid steps. The text must not be empty, or the result is one
// negative gap.
double TextWidth(const std::string& s) {
    double w = 0;
    for (char ch : s) w += GlyphFor(ch).width + kLetterGap;
    return w - kLetterGap;
}

// Draws text with its top-left at (x, y); unit = pixels per grid step.
void Text(Canvas& cv, const std::string& s, double x, double y, double unit, double r, Rgb c,
          double alpha = 1.0) {
    for (char ch : s) {
        Glyph g = GlyphFor(ch);
        for (const auto& line : g.strokes) {
            std::vector<Pt> pts;
            for (const Pt& p : line) pts.push_back({x + p.x * unit, y + p.y * unit});
            cv.Polyline(pts, r, c, alpha);
        }
        // This advance has to match TextWidth, or DrawTitle's centring would be off. At 6.4 pixels
        // a step, an 'o' moves x by (3 + 1.35) * 6.4 = 27.84.
        x += (g.width + kLetterGap) * unit;
    }
}

// ---- The scene.

const Rgb kSkyTop{46, 104, 178}, kSkyLow{186, 216, 240};
const Rgb kLawnFar{110, 176, 76}, kLawnNear{52, 128, 44};
const Rgb kWood{204, 148, 88}, kWoodDark{176, 120, 64}, kWoodEdge{116, 72, 34};
const Rgb kWhite{255, 255, 255}, kInk{28, 52, 30};

void DrawSky(Canvas& cv) {
    cv.Gradient(0, 215, kSkyTop, kSkyLow);
    // Five faint discs with radii from 61 down to 33 lie on top of each other, so the glow builds
    // up toward the sun: where all five overlap, the blend reaches 1 - 0.92^5, about 0.34.
    for (int i = 5; i >= 1; --i) cv.Ellipse(480, 26, 26 + i * 7, 26 + i * 7, {255, 246, 200}, 0.08);
    cv.Ellipse(480, 26, 26, 26, {255, 244, 170});
    for (Pt p : {Pt{60, 170}, Pt{86, 162}, Pt{112, 170}, Pt{236, 150}, Pt{258, 143}, Pt{280, 150}})
        cv.Ellipse(p.x, p.y, 26, 11, kWhite, 0.55);
}

void DrawLand(Canvas& cv) {
    std::vector<Pt> far{{0, 215}}, near{{0, 230}};
    for (int x = 0; x <= kWidth; x += 4) {
        // Two sine waves of different length keep the ridge from looking regular. The points
        // before and after the loop close the shape along its base.
        far.push_back({double(x), 196 - 18 * std::sin(x / 90.0) - 8 * std::sin(x / 37.0)});
        near.push_back({double(x), 212 - 10 * std::sin(x / 70.0 + 2)});
    }
    far.push_back({kWidth, 215});
    near.push_back({kWidth, 230});
    cv.Polygon(far, {126, 168, 112});
    cv.Polygon(near, {98, 158, 82});
    // Starts one pixel above the end of the sky at 215, so no unpainted black shows between them,
    // and hides the bases of the hills.
    cv.Rect(0, 214, kWidth, kHeight, kLawnFar);
    // Begins with the same colour as the rectangle above it, so the change to a gradient leaves no
    // seam.
    cv.Gradient(222, kHeight, kLawnFar, kLawnNear);
}

void DrawHouse(Canvas& cv) {
    cv.Rect(300, 170, 480, 268, {238, 228, 204});
    for (double y = 178; y < 268; y += 8) cv.Rect(300, y, 480, y + 1.2, {206, 194, 168});
    cv.Polygon({{284, 172}, {390, 112}, {496, 172}}, {164, 58, 42});
    for (double y = 128; y < 172; y += 9) {  // shingle courses
        // Half the roof's width at this height, from the apex at y = 112 to 106 at y = 172. At y =
        // 128 it is 16 * 106 / 60 = 28.3, so the course ends on the slopes.
        double half = (y - 112) * 106 / 60;
        cv.Rect(390 - half, y, 390 + half, y + 1.3, {128, 40, 30});
    }
    cv.Rect(282, 170, 498, 175, {110, 36, 26});
    // window with white trim and panes
    cv.Rect(318, 188, 368, 236, kWhite);
    cv.Rect(322, 192, 364, 232, {150, 200, 240});
    // The glare goes on before the glazing bars, so that they stay solid white across it.
    cv.Polygon({{326, 228}, {344, 194}, {350, 194}, {332, 228}}, kWhite, 0.35);
    cv.Rect(342, 192, 344, 232, kWhite);
    cv.Rect(322, 211, 364, 213, kWhite);
    // door
    cv.Rect(404, 194, 440, 268, {250, 250, 246});
    cv.Rect(408, 198, 436, 268, {120, 70, 32});
    cv.Rect(412, 204, 432, 228, {138, 84, 40});
    cv.Rect(412, 236, 432, 262, {138, 84, 40});
    cv.Ellipse(431, 233, 2.2, 2.2, {240, 200, 60});
}

void DrawDeck(Canvas& cv) {
    // boards in perspective, parallel to the house wall
    const double yTop = 266, yFront = 304;
    // The deck's left edge moves 1.2 pixels outward for each pixel down: 262 at the wall, 216.4 at
    // the front, where the railing begins at 216.
    auto left = [&](double y) { return 262 - (y - yTop) * 1.2; };
    // Eight boards fill the 38 pixels. Multiples of 4.75 are exact in binary, so y lands on yFront
    // exactly and no ninth board appears.
    for (double y = yTop; y < yFront; y += 4.75) {
        bool dark = int((y - yTop) / 4.75) % 2;
        cv.Polygon({{left(y), y}, {506, y}, {506, y + 4.75}, {left(y + 4.75), y + 4.75}},
                   dark ? kWoodDark : kWood);
        cv.Rect(left(y), y + 4.0, 506, y + 4.75, {150, 98, 50});
    }
    cv.Polygon(
        {{left(yFront), yFront}, {506, yFront}, {506, yFront + 12}, {left(yFront), yFront + 12}},
        kWoodEdge);
    // steps down to the path
    cv.Rect(290, 316, 350, 323, kWood);
    cv.Rect(290, 323, 350, 326, kWoodEdge);
    cv.Rect(284, 326, 356, 333, kWood);
    cv.Rect(284, 333, 356, 336, kWoodEdge);
    // railing along the front, open at the steps
    const Rgb rail{240, 236, 224}, railShade{196, 188, 170};
    // The gap from 290 to 350 is as wide as the upper step; moving the steps means changing these
    // ends and the two posts below the loop as well.
    for (auto [x0, x1] : {std::pair{216.0, 290.0}, std::pair{350.0, 506.0}}) {
        cv.Rect(x0, 272, x1, 277, rail);
        cv.Rect(x0, 277, x1, 278.5, railShade);
        // Stops four pixels short of the end to keep clear of the next post: the left run gets six
        // balusters, at 224 to 279.
        for (double x = x0 + 8; x < x1 - 4; x += 11) cv.Rect(x, 278, x + 3, 304, rail);
        cv.Rect(x0, 266, x0 + 6, 306, rail);
        cv.Rect(x0 + 4.5, 266, x0 + 6, 306, railShade);
    }
    // The loop sets a post at the left end of each run; this one closes the left run beside the
    // steps.
    cv.Rect(284, 266, 290, 306, rail);
    cv.Rect(350, 266, 356, 306, rail);
}

void DrawPath(Canvas& cv) {
    // stepping stones from the deck steps down to the front of the garden
    const Rgb stone{206, 200, 186}, stoneShade{150, 144, 130};
    for (int i = 0; i < 5; ++i) {
        double t = i / 4.0;
        // The stones run from x = 320 to 120 while the sine bows the line to the right: the middle
        // one, at t = 0.5, sits at 320 - 100 + 30 = 250.
        double x = 320 - 200 * t + 30 * std::sin(t * kPi);
        double y = 344 + 10 * t;
        cv.Ellipse(x + 1.5, y + 2, 19, 7, stoneShade);
        cv.Ellipse(x, y, 19, 7, stone);
    }
}

// (cx, cy) is the centre of the crown and r its rough radius; the trunk's foot is at cy + r + 46.
// The trunk comes before the leaves so that the crown hides its top.
void DrawTree(Canvas& cv, double cx, double cy, double r) {
    cv.Ellipse(cx + 8, cy + r + 44, r * 0.9, 9, {40, 100, 36}, 0.6);  // shadow on the lawn
    cv.Polygon({{cx - 7, cy + r + 46}, {cx - 4, cy}, {cx + 4, cy}, {cx + 8, cy + r + 46}},
               {104, 66, 34});
    const Rgb dark{34, 110, 40}, mid{58, 146, 52}, light{110, 186, 80};
    for (Pt p : {Pt{-0.55, 0.25}, Pt{0.5, 0.3}, Pt{0.0, -0.35}, Pt{0.0, 0.35}})
        cv.Ellipse(cx + p.x * r, cy + p.y * r, r * 0.62, r * 0.55, dark);
    // Each lighter layer has smaller blobs shifted further up and to the left, so the darker one
    // shows as shade at the lower right.
    for (Pt p : {Pt{-0.45, 0.1}, Pt{0.4, 0.1}, Pt{0.0, -0.45}, Pt{-0.1, 0.15}})
        cv.Ellipse(cx + p.x * r - 3, cy + p.y * r - 4, r * 0.5, r * 0.45, mid);
    for (Pt p : {Pt{-0.4, -0.2}, Pt{0.05, -0.55}, Pt{0.35, -0.15}})
        cv.Ellipse(cx + p.x * r - 6, cy + p.y * r - 6, r * 0.26, r * 0.22, light);
}

void DrawShrub(Canvas& cv, double cx, double cy, double rx, Rgb flower) {
    cv.Ellipse(cx, cy, rx, rx * 0.62, {38, 112, 40});
    cv.Ellipse(cx - rx * 0.2, cy - rx * 0.12, rx * 0.75, rx * 0.45, {62, 150, 56});
    for (int i = 0; i < 9; ++i) {
        // A turn of 2.4 radians, about 137 degrees, spreads the flowers round the bush. (i * 37) %
        // 10 gives nine different digits, so d varies between 0.25 and 0.745 of the radius; with
        // no random numbers, every run draws the same picture.
        double a = i * 2.4, d = 0.25 + 0.55 * ((i * 37) % 10) / 10.0;
        cv.Ellipse(cx + std::cos(a) * rx * d * 0.9, cy + std::sin(a) * rx * d * 0.5 - 2, 2.6, 2.6,
                   flower);
    }
}

void DrawTitle(Canvas& cv, const std::string& title = "Varko! Terralune",
               const std::string& sub = "Deck and Landscape Design") {
    const double unit = 6.4, r = 2.6;
    // Centres the title: the default one is 60.85 grid steps or 389.4 pixels wide and starts at x
    // = 58.3.
    double w = TextWidth(title) * unit, x = (kWidth - w) / 2, y = 26;
    Text(cv, title, x + 3, y + 3, unit, r + 1.0, {10, 30, 60}, 0.35);
    // The dark pass is 2.2 pixels thicker on each side than the white one that follows, and what
    // stays visible forms the outline. The two must keep this order.
    Text(cv, title, x, y, unit, r + 2.2, kInk);
    Text(cv, title, x, y, unit, r, kWhite);
    const double su = 2.45, sr = 0.95;
    double sw = TextWidth(sub) * su;
    Text(cv, sub, (kWidth - sw) / 2 + 1, 84 + 1, su, sr, {10, 30, 60}, 0.4);
    Text(cv, sub, (kWidth - sw) / 2, 84, su, sr, {255, 248, 214});
}

void DrawFrame(Canvas& cv) {
    cv.Rect(0, 0, kWidth, 2, {20, 40, 70});
    cv.Rect(0, kHeight - 2, kWidth, kHeight, {20, 40, 70});
    cv.Rect(0, 0, 2, kHeight, {20, 40, 70});
    cv.Rect(kWidth - 2, 0, kWidth, kHeight, {20, 40, 70});
}

std::vector<Rgb> DrawSplash() {
    Canvas cv;
    DrawSky(cv);
    DrawLand(cv);
    DrawHouse(cv);
    // Stands between house and deck in depth: it covers the wall, and the deck boards then cover
    // its foot.
    DrawShrub(cv, 282, 262, 24, {236, 70, 90});
    DrawDeck(cv);
    DrawPath(cv);
    DrawTree(cv, 96, 178, 62);
    DrawShrub(cv, 52, 322, 34, {250, 220, 70});
    DrawShrub(cv, 200, 316, 26, {240, 120, 180});
    DrawTitle(cv);
    // Comes last so that shapes running over the picture's edge do not break the border.
    DrawFrame(cv);
    return cv.Reduce();
}

// ---- The estimator's scene: a cost sheet and a pencil on a desk.

void DrawDesk(Canvas& cv) {
    // Fills the whole canvas, though the desk then covers it from y = 118, so just the upper third
    // of the blend remains visible.
    cv.Gradient(0, kHeight, {58, 92, 150}, {26, 48, 92});
    cv.Rect(0, 118, kWidth, kHeight, {150, 98, 54});
    for (double y = 124; y < kHeight; y += 13) cv.Rect(0, y, kWidth, y + 1.5, {128, 80, 42});
    cv.Rect(0, 116, kWidth, 120, {96, 60, 30});
}

void DrawCostSheet(Canvas& cv) {
    const double x0 = 78, y0 = 132, x1 = 372, y1 = 346;
    cv.Rect(x0 + 6, y0 + 6, x1 + 6, y1 + 6, {40, 24, 10}, 0.35);  // shadow
    cv.Rect(x0, y0, x1, y1, {252, 252, 246});
    const double rowH = 16, labelW = 130;
    const Rgb heading{160, 192, 240}, value{224, 224, 224}, input{224, 255, 224};
    const Rgb grid{200, 200, 200}, ink{70, 70, 70};
    for (int row = 0; row < 13; ++row) {
        double y = y0 + 8 + row * rowH;
        // Rows 0 and 7 are the section headings; rows 4 to 6 stay blank between the two sections.
        if (row == 0 || row == 7) cv.Rect(x0 + 8, y, x1 - 8, y + rowH, heading);
        if (row >= 1 && row <= 3) cv.Rect(x0 + 8, y, x0 + 8 + labelW + 40, y + rowH, value);
        if (row >= 8 && row <= 10) cv.Rect(x0 + 8 + labelW + 80, y, x1 - 48, y + rowH, input);
        if (row == 11) cv.Rect(x0 + 8, y, x1 - 8, y + rowH, value);
        cv.Rect(x0 + 8, y + rowH - 1, x1 - 8, y + rowH, grid);
        // pencilled figures: a label bar and numbers to the right
        if (row != 0 && row != 7 && row != 4 && row != 5 && row != 6) {
            // Varies the label length between 40 and 99 pixels by row number, which keeps each
            // label within its 130-pixel column.
            double len = 40 + ((row * 53) % 60);
            cv.Rect(x0 + 14, y + 6, x0 + 14 + len, y + 9, ink, 0.55);
            for (int c = 0; c < 3; ++c) {
                // Right-aligns the figures at 290, 330 and 370, six pixels before the column
                // boundaries. The remainder can be just 0 or 7, so the widths alternate between 12
                // and 19 as row + c is even or odd.
                double right = x0 + 8 + labelW + 40 * (c + 2) - 6, w = 12 + ((row + c) * 7) % 14;
                cv.Rect(right - w, y + 6, right, y + 9, ink, 0.65);
            }
        }
    }
    for (int c = 0; c < 4; ++c) {
        double x = x0 + 8 + labelW + 40 * c;
        // Twelve rows tall, so the column lines stop above the last row, which holds the total.
        cv.Rect(x, y0 + 8, x + 1, y0 + 8 + 12 * rowH, grid);
    }
    // the total, underlined twice
    double ty = y0 + 8 + 12 * rowH + 2;
    cv.Rect(x1 - 56, ty, x1 - 12, ty + 1.5, ink);
    cv.Rect(x1 - 56, ty + 3.5, x1 - 12, ty + 5, ink);
}

void DrawPencil(Canvas& cv) {
    // a is the eraser end and b the point, which rests on the cost sheet.
    Pt a{470, 162}, b{330, 318};
    cv.Stroke({a.x + 4, a.y + 5}, {b.x + 4, b.y + 5}, 7, {40, 24, 10}, 0.3);
    cv.Stroke(a, b, 7, {244, 196, 48});
    cv.Stroke({a.x + 2, a.y - 1}, {b.x + 2, b.y - 1}, 2, {255, 226, 110});
    // Eight percent of the way back from the point, at about (341.2, 305.5): the bare wood reaches
    // from b to here, and the lead covers the first 35 percent of that.
    Pt tipBase{b.x + (a.x - b.x) * 0.08, b.y + (a.y - b.y) * 0.08};
    cv.Stroke(b, tipBase, 6.5, {238, 206, 160});
    cv.Stroke(b, {b.x + (tipBase.x - b.x) * 0.35, b.y + (tipBase.y - b.y) * 0.35}, 2.2,
              {50, 50, 50});
    cv.Stroke(a, {a.x - 9, a.y + 10}, 7, {226, 110, 120});
}

std::vector<Rgb> DrawEstimatorSplash() {
    Canvas cv;
    DrawDesk(cv);
    DrawCostSheet(cv);
    // Has to follow the cost sheet, since the pencil lies partly over it.
    DrawPencil(cv);
    DrawShrub(cv, 440, 326, 30, {250, 220, 70});
    DrawTitle(cv, "Varko! Wardle", "Deck and Landscape Cost Estimates");
    DrawFrame(cv);
    return cv.Reduce();
}

// Writes the low byte first, as BMP requires, and drops anything above 16 bits.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

// The low half goes first, so 541120 (0x841C0) is stored as C0 41 08 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

// A BMP file: 14-byte file header, 40-byte info header, then bottom-up rows of
// blue, green, red bytes, each row padded to a multiple of four bytes.
std::vector<uint8_t> EncodeBmp(const std::vector<Rgb>& px) {
    // Rounds up to a multiple of four: 506 * 3 = 1518 becomes 1520, so the pixel data takes 1520 *
    // 356 = 541120 bytes and the whole file 541174.
    const uint32_t rowBytes = (kWidth * 3 + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * kHeight;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, 14 + 40 + imageBytes);
    Put32(out, 0);
    Put32(out, 14 + 40);
    Put32(out, 40);
    Put32(out, kWidth);
    Put32(out, kHeight);  // positive: bottom-up
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);  // BI_RGB
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // Rounds to the nearest integer and clamps before the cast, since a value outside 0 to 255
    // would wrap round to a quite different shade.
    auto byte = [](double v) { return uint8_t(std::clamp(int(std::lround(v)), 0, 255)); };
    // The last picture row is written first, to agree with the positive height in the header.
    for (int y = kHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& p = px[size_t(y) * kWidth + x];
            out.push_back(byte(p.b));
            out.push_back(byte(p.g));
            out.push_back(byte(p.r));
        }
        // Two zero bytes end each row here. Without them the rows would be shorter than rowBytes,
        // and a reader would see the picture skewed.
        for (uint32_t i = kWidth * 3; i < rowBytes; ++i) out.push_back(0);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // The count is tested first, so argv[2] is read just when it exists. A third argument other
    // than "estimator" ends in the usage message and exit code 2.
    bool estimator = argc == 3 && std::string(argv[2]) == "estimator";
    if (argc != 2 && !estimator) {
        std::fprintf(stderr, "usage: make_splash OUTPUT [estimator]\n");
        return 2;
    }
    std::vector<uint8_t> bmp = EncodeBmp(estimator ? DrawEstimatorSplash() : DrawSplash());
    // Binary mode matters on Windows, where text mode would put a carriage return before each byte
    // of value 10. Opening also empties an existing file, which is why the picture is finished
    // beforehand.
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(bmp.data(), 1, bmp.size(), f) == bmp.size();
    // Buffered data may not reach the disk until the close, so a full disk can show up here first.
    // fclose stands on the left of && so that it runs even after a failed write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "make_splash: cannot write %s\n", argv[1]);
        // Removes the partial file, so that a failed run does not leave behind something that
        // looks like a finished picture.
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}

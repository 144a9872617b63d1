#pragma once
// Draws the scene tree as the phone shows it, on the 1080 x 2340 reference screen scaled to the
// output. Roots are drawn in order of their canvas's sort order, each depth first in sibling
// order (later siblings and children on top); a nested canvas that overrides sorting moves its
// subtree to its own order. Inactive objects, disabled canvases and disabled graphics draw
// nothing. Alpha groups multiply down the tree (a group that ignores its parents starts afresh);
// masks and scroll-view viewports clip their children to their rectangle (rounded when the
// mask's image has rounded corners). Images draw their colour or sprite with rounded corners,
// kept aspect and partial fills; labels draw exactly the glyphs of their text layout.
//
// A rotated object is drawn turned about its pivot, with its children; the clips of masks and
// of partial bar fills below it stay upright, and touches still see it upright.
//
// The picture is kept between draws, and a draw redraws only what changed: each thing drawn is
// compared with the last draw (its place, clip, fade, turn and everything its look depends on),
// and only the pixels around what differs are drawn again, clipped to them. The picture is
// always whole and the same as a draw from nothing; a frame where nothing moved draws nothing.
//
// What a plain opaque shape drawn later covers whole (its middle, away from rounded corners) is
// left out of everything under it: those pixels end up the shape's colour whatever lay there.
//
// The damage is drawn in bands of rows small enough to stay in the processor's cache: each band
// draws everything that reaches it, in order, clipped to its rows, so the layers of a band (a
// page, a card, a bar, its text) meet in the cache and the picture is written out once. What
// each item draws is worked out once, on the calling thread (text layouts, glyphs, pictures
// rasterised at their size), and a large damage has its bands drawn by a few helper threads
// beside the calling one. The pixels are the same for any band height and any thread count.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Surface.h"

namespace engine {
class Scene;
class SceneObject;
class Graphic;
class Image;
class Label;
class TextInput;
}  // namespace engine
namespace engine::media {
class Texture;
}

namespace engine::render {

class BandPool;

class Renderer {
  public:
    // `scale` output pixels per reference unit (0.5 draws a 540 x 1170 picture).
    explicit Renderer(float scale = 0.5f);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    float scale() const { return scale_; }
    void SetScale(float scale);
    int pixelWidth() const;
    int pixelHeight() const;

    // Shown where nothing is drawn.
    Color background = Color::Black();

    // Draws every root of the scene (whose layout must be up to date) and returns the picture,
    // valid until the next Draw.
    const Surface& Draw(const Scene& scene);
    const Surface& surface() const { return surface_; }
    // The pixels the last Draw changed, in whole pixels: empty when nothing moved, the whole
    // picture after a full draw.
    PixelRect damage() const { return damage_; }
    // The next Draw draws the whole picture from nothing.
    void Invalidate() { whole_ = true; }

    // Leaves out what opaque shapes drawn later cover (on by default; off draws every pixel of
    // everything, to compare).
    bool skipHidden = true;
    // The pixels of the last draw's items left out because something opaque covers them.
    int64_t hiddenPixels() const { return hiddenPixels_; }
    // The height of the bands the damage is drawn in, in rows; 0 picks about a quarter of a
    // megabyte of pixels per band, a height past the picture's draws the damage in one band.
    int bandRows = 0;
    // Threads that draw bands beside the calling one when the damage is large (they are started
    // on the first such draw and kept); -1 picks up to three, as the machine allows.
    int helperThreads = -1;

    // A reference-screen rectangle (origin at the centre, y up) in output pixels (y down).
    PixelRect ToPixels(const Rect& world) const;

  private:
    struct State {
        int sort = 0;
        float alpha = 1;
        Clip clip;
        bool turned = false;  // a rotation above or here
        Transform xf;
    };
    // The rows [top, bottom) being drawn.
    struct Rows {
        int top, bottom;
    };
    // One drawing call on the surface, kept to be made in each band it reaches, clipped to it.
    struct Op {
        enum class Kind : uint8_t { Clear, Fill, Stroke, Picture, Pixels, Mask };
        explicit Op(Kind k) : kind(k) {}
        Kind kind;
        bool turned = false;
        Rows rows{0, 0};  // the rows it may touch
        Color color;      // the colour, tint or fade (alpha)
        PixelRect to, from;
        Radii radii;
        float width = 0;  // of a border
        Clip clip;
        Transform xf;
        PixelSource src;                // a picture, or a colour glyph
        const uint8_t* mask = nullptr;  // a glyph's coverage
        int x = 0, y = 0;               // where a glyph's bitmap lands
    };
    struct Item {
        int sort;
        const Graphic* graphic;
        float alpha;
        Clip clip;
        const TextInput* caretOf;  // the focused input whose caret this label shows
        bool turned;
        Transform xf;
        uint64_t look = 0;  // everything else the drawing depends on
        PixelRect bounds;   // the pixels it may touch
        // The parts of `bounds` it is drawn in (pieces_[firstPiece] onwards): none when opaque
        // shapes drawn later hide it; `cut` when they hide some of it.
        uint32_t firstPiece = 0, pieceCount = 0;
        bool cut = false;
        const Image* image = nullptr;  // the graphic as what it is, found once
        const Label* label = nullptr;
        bool Same(const Item& o) const;
    };

    void Collect(const SceneObject& o, State state);
    // Fills in the item's look and bounds.
    void Describe(Item& item) const;
    // Where this draw differs from the last one (the whole picture when they cannot be matched).
    PixelRect Changed(size_t first) const;
    // Works out the drawing calls of the background's pieces and of the items' (from `first`
    // on), in order, into `ops_`.
    void Record(size_t first);
    // Works out what the item draws (its drawing calls, in order).
    void DrawItem(const Item& item);
    // Keeps a drawing call (its rows worked out here), or makes it at once in `immediate_` mode.
    void Emit(Op op);
    // Makes the drawing calls of `ops_` that reach `rows`, in order, clipped to them.
    void DrawRows(Rows rows);
    void Make(const Op& op, Rows rows);
    // Draws the kept calls band after band, on the helpers too when there are many pixels.
    void DrawBands();
    // The part of `clip` in `rows`: inside them every pixel's coverage is the same as the whole
    // clip's.
    static Clip InRows(const Clip& clip, Rows rows);
    // Works out the pieces of each item (from `first` on) and of the background (when shown)
    // inside the damage, from the top down.
    void PlanPieces(size_t first, bool background);
    // Up to two whole-pixel rectangles the item paints with its own opaque colour whatever lies
    // under them; returns how many.
    int OpaqueBands(const Item& item, PixelRect bands[2]) const;
    // An opaque, upright, square-cornered plain panel over every pixel of the screen.
    bool CoversScreen(const Item& item) const;
    void DrawImage(const Image& image, float alpha, const Clip& clip, const Transform* xf);
    void DrawLabel(const Label& label, float alpha, const Clip& clip, const TextInput* caretOf,
                   const Transform* xf);
    // The object's rectangle `local` (relative to its pivot) in output pixels.
    PixelRect LocalToPixels(const SceneObject& o, const Rect& local) const;

    float scale_;
    Surface surface_;
    std::vector<Item> items_;
    std::vector<Item> shown_;  // what the picture shows: the last draw's items from the first drawn
    bool shownBackground_ = false;
    Color shownBackgroundColor_;
    bool whole_ = true;
    PixelRect damage_;
    const TextInput* focused_ = nullptr;
    std::vector<PixelRect> pieces_, occluders_, scratch_, spare_;
    uint32_t firstBackgroundPiece_ = 0, backgroundPieces_ = 0;
    int64_t hiddenPixels_ = 0;
    std::vector<Op> ops_;
    std::vector<std::shared_ptr<const media::Texture>> rasters_;  // pictures the kept calls draw from
    bool immediate_ = false;   // drawing calls are made as they come, over the whole damage
    bool glyphsLost_ = false;  // the glyph cache let go of glyphs kept calls point at
    std::unique_ptr<BandPool> pool_;
};

}  // namespace engine::render

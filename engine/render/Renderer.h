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
#include <cstdint>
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

namespace engine::render {

class Renderer {
  public:
    // `scale` output pixels per reference unit (0.5 draws a 540 x 1170 picture).
    explicit Renderer(float scale = 0.5f);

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
    struct Item {
        int sort;
        const Graphic* graphic;
        float alpha;
        Clip clip;
        const TextInput* caretOf;  // the focused input whose caret this label shows
        bool turned;
        Transform xf;
    };

    void Collect(const SceneObject& o, State state);
    void DrawItem(const Item& item);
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
    const TextInput* focused_ = nullptr;
};

}  // namespace engine::render

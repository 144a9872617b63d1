#pragma once
// One walk over a layout root that gives what a layout pass needs:
// - its signature: a hash of everything layout depends on (the root's size; every active
//   object's place in the tree, sizes, anchors and pivot; its components' layout inputs);
// - the objects the pass must visit: those with a layout controller at or below them (a row
//   whose subtree has none is sized and placed by its parent's group, never entered);
// - the transforms the pass may write: the children of groups and the objects of size fitters.
// Layout controllers write nothing but those transforms' sizes, anchors and positions, so after a
// pass the signature is brought up to date by rehashing those transforms alone.
//
// The signature is a sum of one term per object (its place in the walk is part of the term), so
// one object's term can be replaced without walking the others.
#include <cstdint>
#include <vector>

namespace engine {

class RectTransform;
class SceneObject;

class LayoutPlan {
  public:
    // Walks the tree below `root` (nothing when it is inactive).
    void Walk(SceneObject& root);
    uint64_t signature() const { return signature_; }
    // Lays out the walked tree, width first, then height.
    void Run();
    // The signature as it is after Run, from the transforms layout may have written.
    uint64_t Refresh();

  private:
    struct Node {
        SceneObject* object;
        uint32_t end;  // one past the last node below it
    };
    struct Placed {
        const RectTransform* rect;
        uint64_t fixed;  // the object's term without its transform's fields
        uint64_t shape;  // its transform's fields at the walk
    };

    // Walks one active object; whether a controller is at or below it.
    bool Visit(SceneObject& o, uint32_t depth, bool placed);
    void Calculate(uint32_t node, int axis);
    void Set(uint32_t node, int axis);
    uint64_t RootTerm() const;

    SceneObject* root_ = nullptr;
    uint64_t signature_ = 0;
    uint64_t rootTerm_ = 0;
    uint64_t index_ = 0;
    std::vector<Node> nodes_;
    std::vector<Placed> placed_;
};

}  // namespace engine

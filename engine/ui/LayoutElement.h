#pragma once
// What a layout group asks of a child: minimum, preferred and flexible size per axis. Labels,
// images and layout groups answer from their content; a LayoutElement overrides them (a value
// below zero leaves the content's answer).
#include "engine/core/Component.h"
#include "engine/ui/LayoutHash.h"

namespace engine {

class RectTransform;

class ILayoutElement {
  public:
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return -1; }
    virtual float preferredWidth() const { return -1; }
    virtual float flexibleWidth() const { return -1; }
    virtual float minHeight() const { return -1; }
    virtual float preferredHeight() const { return -1; }
    virtual float flexibleHeight() const { return -1; }
    // Higher answers win; among equal priorities the largest value.
    virtual int layoutPriority() const { return 0; }
    // Adds what the answers above depend on (a label's text, a group's settings).
    virtual void HashLayoutInputs(LayoutHash&) const {}
};

class LayoutElement : public Component, public ILayoutElement {
  public:
    bool ignoreLayout = false;  // the parent's group leaves this child alone
    float minWidthValue = -1, minHeightValue = -1;
    float preferredWidthValue = -1, preferredHeightValue = -1;
    float flexibleWidthValue = -1, flexibleHeightValue = -1;
    int priority = 1;

    LayoutElement& MinSize(float w, float h) { return minWidthValue = w, minHeightValue = h, *this; }
    LayoutElement& PreferredSize(float w, float h) {
        return preferredWidthValue = w, preferredHeightValue = h, *this;
    }
    LayoutElement& Flexible(float w, float h) {
        return flexibleWidthValue = w, flexibleHeightValue = h, *this;
    }

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    void HashLayoutInputs(LayoutHash& h) const override {
        h.Add(ignoreLayout), h.Add(minWidthValue), h.Add(minHeightValue), h.Add(preferredWidthValue);
        h.Add(preferredHeightValue), h.Add(flexibleWidthValue), h.Add(flexibleHeightValue), h.Add(priority);
    }
};

namespace layout {
// Sizes of a child as its parent's group sees them (axis 0 = width, 1 = height).
float MinSize(const RectTransform& rt, int axis);
float PreferredSize(const RectTransform& rt, int axis);  // never below the minimum
float FlexibleSize(const RectTransform& rt, int axis);
bool IgnoresLayout(const RectTransform& rt);
}  // namespace layout

}  // namespace engine

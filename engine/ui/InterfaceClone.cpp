// Copying interface elements for Clone: each control adds its like to the copied node with the
// same configured values; running state (drags, presses, layout caches) starts fresh.

#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalRow.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Gives each interface component its copying step: CloneInto puts a component of the same type on
// the target node, fills in its settings and returns it. Fields shared through a base class go
// through CopyGraphicTo and CopyTextTo. References to other objects are first copied as they are
// and replaced later by RemapReferences, which needs the finished CloneMap. A field that is not
// assigned here keeps its default in the copy, so a new setting needs a line here too.
Component* RectTransform::CloneInto(Node& target) const {
    RectTransform& copy = RectTransform::Of(target);
    // Every value at once and the node put in place once: a card's rectangles are copied by the
    // thousand when a tray fills, and each setter would put the node in place again.
    const Vec2 anchored = anchoredPosition();
    copy.Absorb();
    copy.a0 = a0;
    copy.a1 = a1;
    copy.pivotPoint = pivotPoint;
    copy.delta = delta;
    copy.position = anchored;
    // Comes after all five values are written, so it acts on the complete rectangle.
    copy.Changed(true);
    return &copy;
}

// Image, RawImage and, through CopyTextTo, both text types rely on this for the Graphic part of
// their copy.
void Graphic::CopyGraphicTo(Graphic& copy) const {
    copy.color = color;
    copy.raycastTarget = raycastTarget;
}

Component* Image::CloneInto(Node& target) const {
    Image& copy = target.AddComponent<Image>();
    CopyGraphicTo(copy);
    copy.sprite = sprite;
    copy.type = type;
    // Set directly, since the source's fill already lies in [0, 1].
    copy.fill = fill;
    return &copy;
}

Component* RawImage::CloneInto(Node& target) const {
    RawImage& copy = target.AddComponent<RawImage>();
    CopyGraphicTo(copy);
    copy.texture = texture;
    copy.picture = picture;
    return &copy;
}

void TextGraphic::CopyTextTo(TextGraphic& copy) const {
    CopyGraphicTo(copy);
    copy.text = text;
    copy.font = font;
    copy.fontSize = fontSize;
    copy.alignment = alignment;
    copy.markup = markup;
}

Component* Text::CloneInto(Node& target) const {
    Text& copy = target.AddComponent<Text>();
    CopyTextTo(copy);
    return &copy;
}

Component* RichText::CloneInto(Node& target) const {
    RichText& copy = target.AddComponent<RichText>();
    CopyTextTo(copy);
    return &copy;
}

Component* ScrollRect::CloneInto(Node& target) const {
    ScrollRect& copy = target.AddComponent<ScrollRect>();
    // Until RemapReferences runs, content and viewport still name the source's objects.
    copy.content = content;
    copy.viewport = viewport;
    copy.horizontal = horizontal;
    copy.vertical = vertical;
    copy.movementType = movementType;
    copy.elasticity = elasticity;
    copy.inertia = inertia;
    copy.decelerationRate = decelerationRate;
    copy.onValueChanged.CopyBoundListenersFrom(onValueChanged);
    return &copy;
}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Map(content);
    viewport = map.Map(viewport);
}

// laidOut is left empty in the copy, so NeedsRebuild holds for it until its first Rebuild.
Component* HorizontalRow::CloneInto(Node& target) const {
    HorizontalRow& copy = target.AddComponent<HorizontalRow>();
    copy.padding = padding;
    copy.spacing = spacing;
    copy.childAlignment = childAlignment;
    copy.fitWidth = fitWidth;
    return &copy;
}

Component* RectMask::CloneInto(Node& target) const { return &target.AddComponent<RectMask>(); }

Component* CanvasGroup::CloneInto(Node& target) const {
    CanvasGroup& copy = target.AddComponent<CanvasGroup>();
    copy.alpha = alpha;
    copy.interactable = interactable;
    copy.blocksRaycasts = blocksRaycasts;
    copy.ignoreParentGroups = ignoreParentGroups;
    return &copy;
}

Component* Toggle::CloneInto(Node& target) const {
    Toggle& copy = target.AddComponent<Toggle>();
    copy.interactable = interactable;
    // A plain field write, which raises no onValueChanged on the copy.
    copy.on = on;
    copy.toggleGroup = toggleGroup;
    copy.onValueChanged.CopyBoundListenersFrom(onValueChanged);
    return &copy;
}

void Toggle::RemapReferences(const CloneMap& map) { toggleGroup = map.Map(toggleGroup); }

Component* Button::CloneInto(Node& target) const {
    Button& copy = target.AddComponent<Button>();
    copy.interactable = interactable;
    // Listeners added by code stay behind: a button with two bound and three added gives a copy
    // with two bound and none added.
    copy.onClick.CopyBoundListenersFrom(onClick);
    return &copy;
}

}  // namespace engine

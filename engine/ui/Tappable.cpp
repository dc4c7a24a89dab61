/*
 * Lists the controls a press at their centre would reach, working from what is drawn. Each visible
 * graphic is traced up to its nearest active control, the controls are ordered by drawing, and
 * each is then tested for interactability, screen position and cover. The search by name runs over
 * that finished list, so it returns the topmost match.
 */
#include "engine/ui/Tappable.h"

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InterfaceSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

Selectable* ControlOf(const Node& drawn) {
    for (const Node* n = &drawn; n != nullptr; n = n->parent())
        if (auto* control = n->GetComponent<Selectable>(); control != nullptr && control->isActiveAndEnabled())
            return control;
    return nullptr;
}

bool Inside(const Node* inner, const Node& outer) {
    // A null inner node gives false, so a control with nothing hit at its centre is left out.
    for (const Node* n = inner; n != nullptr; n = n->parent())
        if (n == &outer) return true;
    return false;
}

bool OnScreen(Vec2 point) {
    // The far edges are excluded: on a screen 100 pixels wide, x = 99.5 counts and x = 100 does
    // not.
    return point.x >= 0 && point.y >= 0 && point.x < static_cast<float>(Screen::width()) &&
           point.y < static_cast<float>(Screen::height());
}

std::string ShownText(const Node& control) {
    const auto* text = control.GetComponentInChildren<TextGraphic>(false);
    return text != nullptr && text->isActiveAndEnabled() ? text->PlainText() : std::string();
}

}  // namespace

std::vector<TappableElement> FindTappable(const InterfaceSystem& ui) {
    std::vector<InterfaceDrawItem> drawn;
    ui.CollectDrawList(drawn);
    // The controls in the order their last visible graphic is drawn: later is on top.
    std::vector<Selectable*> controls;
    for (const InterfaceDrawItem& item : drawn) {
        if (item.culled || item.color.a <= 0.0f) continue;
        Selectable* control = ControlOf(item.graphic->node());
        if (control == nullptr) continue;
        // Moves a control already listed to the end, so that it appears once, at the place of its
        // last graphic.
        std::erase(controls, control);
        controls.push_back(control);
    }
    std::vector<TappableElement> found;
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        Selectable& control = **it;
        if (!control.IsInteractable()) continue;
        Node& node = control.node();
        const RectTransform& rect = RectTransform::Of(node);
        const Vec2 centre = rect.LocalToScreen(rect.rect().center());
        // A hit on a child, such as a button's label, counts as reaching the control.
        if (!OnScreen(centre) || !Inside(ui.TopmostAt(centre), node)) continue;
        found.push_back(TappableElement{Handle<Node>(&node), centre, ShownText(node)});
    }
    return found;
}

TappableElement FindTappable(const InterfaceSystem& ui, const std::string& name) {
    for (TappableElement& element : FindTappable(ui))
        if (element.node->name == name || (!element.text.empty() && element.text == name)) return element;
    return {};
}

}  // namespace engine

#pragma once
// Dialog: a panel that pops open and shrinks closed, and can keep one action for its confirm
// button (Register opens the dialog with the action, Invoke runs it). The dialog marked isInstance
// is the shared one that any screen can ask to confirm something.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

#include <functional>

namespace engine {
class Node;
}

namespace game {

class Dialog : public engine::Component {
public:
    static constexpr float AnimationSeconds = 0.1f;

    /// The shared dialog, or nullptr when no dialog marked isInstance is alive.
    static Dialog* Instance() { return instance.Get(); }

    void OnCreate() override;
    void OnDisable() override;

    /// Keeps the action and opens the dialog.
    void Register(std::function<void()> action);
    /// Shows the panel and pops it from 1.2 to its size over 0.1 s.
    void Open();
    /// Shrinks the panel to nothing over 0.1 s, then hides it.
    void Close();
    /// Runs the kept action (which stays kept).
    void Invoke();
    /// Open, or opening, and not closing.
    bool IsOpen() const;

    // Scene configuration
    std::function<void()> action;
    engine::Handle<engine::Node> panel;
    bool isInstance = false;

private:
    static inline engine::Handle<Dialog> instance;
    engine::Tween running;
    bool closing = false;
};

/// Opens the node the way its dialog opens it (a Dialog or TransitionDialog on the node), or just
/// shows it when it carries neither.
void OpenPanel(engine::Node& node);
/// Closes the node through its dialog's animation, or hides it at once.
void ClosePanel(engine::Node& node);

}  // namespace game

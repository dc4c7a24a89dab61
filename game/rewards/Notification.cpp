/*
 * Sets or clears a badge's text and switches the icon's node along with it; an empty handle skips
 * its own half and leaves the other working.
 */
#include "game/rewards/Notification.h"

#include "engine/scene/Node.h"

namespace game {

void Notification::Push(const std::string& content) {
    if (engine::Text* label = text.Get()) label->text = content;
    if (engine::Image* badge = icon.Get()) badge->node().SetActive(true);
}

void Notification::Pull() {
    if (engine::Text* label = text.Get()) label->text.clear();
    if (engine::Image* badge = icon.Get()) badge->node().SetActive(false);
}

}  // namespace game

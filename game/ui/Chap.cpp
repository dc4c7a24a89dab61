/*
 * Fills one list entry from a title, a lock flag and a press action, skipping each configured part
 * that is absent.
 */
#include "game/ui/Chap.h"

#include "engine/scene/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <utility>

namespace game {

void Chap::Init(const std::string& title, bool isLock, std::function<void()> action) {
    if (engine::Text* label = nameChap.Get()) {
        label->text = title;
        // An unlocked label keeps the colour it already has.
        if (isLock) label->color = engine::Color{1, 1, 1, 1};
    }
    if (engine::Image* lock = lockImage.Get()) lock->sprite = isLock ? lockSprite : unlockSprite;
    if (engine::Node* mark = lockTarget.Get()) mark->SetActive(isLock);
    // Added whatever isLock says; an empty action is not added.
    if (engine::Button* press = button.Get(); press != nullptr && action) press->onClick.AddListener(std::move(action));
}

}  // namespace game

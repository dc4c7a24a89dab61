/*
 * Shows either the lock or the content panel according to one flag; the label's text is set even
 * when locked.
 */
#include "game/ui/Page.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"

namespace game {

void Page::Init(bool isLock, const std::string& content) {
    if (engine::Node* lock = lockImage.Get()) lock->SetActive(isLock);
    if (engine::Node* open = panel.Get()) open->SetActive(!isLock);
    if (engine::Text* label = text.Get()) label->text = content;
}

}  // namespace game

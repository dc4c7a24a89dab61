/*
 * Keeps a text element in step with Translation: Refresh looks the phrase up and writes it, once
 * on enabling and again on each change event until OnDisable unsubscribes.
 */
#include "game/localization/LocalizedText.h"

#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "game/localization/Translation.h"

namespace game {

void LocalizedText::OnEnable() {
    Translation::LanguageChanged().Add(this, &LocalizedText::Refresh);
    // Changes made while disabled were not heard, so the text is read afresh.
    Refresh();
}

void LocalizedText::OnDisable() { Translation::LanguageChanged().Remove(this, &LocalizedText::Refresh); }

engine::Component* LocalizedText::CloneInto(engine::Node& targetNode) const {
    LocalizedText& copy = targetNode.AddComponent<LocalizedText>();
    copy.key = key;
    copy.fallback = fallback;
    copy.target = target;
    return &copy;
}

void LocalizedText::RemapReferences(const engine::CloneMap& map) { target = map.Map(target); }

void LocalizedText::Refresh() {
    engine::TextGraphic* shown = target.Get();
    if (shown == nullptr) return;
    shown->text = fallback ? Translation::Get(key, *fallback) : Translation::Get(key);
}

}  // namespace game

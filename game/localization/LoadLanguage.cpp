/*
 * Carries the stored language preference into Translation, both for this component and for
 * ChangeLanguage, which calls RestoreLanguage itself.
 */
#include "game/localization/LoadLanguage.h"

#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/Translation.h"

namespace game {

void LoadLanguage::OnCreate() { RestoreLanguage(); }

engine::Component* LoadLanguage::CloneInto(engine::Node& target) const { return &target.AddComponent<LoadLanguage>(); }

// A stored name without a table is refused by SetCurrentLanguage with a logged warning, and the
// current language stays.
void LoadLanguage::RestoreLanguage() {
    if (!engine::Prefs::HasKey(ChangeLanguagePrefKey::Language)) return;
    (void)Translation::SetCurrentLanguage(engine::Prefs::GetString(ChangeLanguagePrefKey::Language));
}

}  // namespace game

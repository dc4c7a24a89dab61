/*
 * Drives the language picker through the shared Translation state. On creation the stored language
 * is restored, its name is shown and one button per entry of data is cloned, each holding its
 * entry's index. A click comes back through that index to Choose, which switches Translation first
 * and then stores the choice, updates the label and hides the panel.
 */
#include "game/localization/ChangeLanguage.h"

#include "engine/scene/Clone.h"
#include "engine/scene/Node.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "game/localization/LoadLanguage.h"
#include "game/localization/LocalizationKeys.h"
#include "game/localization/Translation.h"

namespace game {

void ChangeLanguage::OnCreate() {
    // Must run before ShowCurrent, which reads the current language.
    LoadLanguage::RestoreLanguage();
    ShowCurrent();
    CreateEntries();
}

void ChangeLanguage::ChangeText(std::string_view s) {
    if (engine::Text* shown = text.Get()) shown->text = std::string(s);
}

void ChangeLanguage::Choose(std::size_t index) {
    if (index >= data.size()) return;
    const Data& entry = data[index];
    if (!Translation::SetCurrentLanguage(entry.language)) return;  // no table for it: nothing is stored
    engine::Prefs::SetString(ChangeLanguagePrefKey::Language, entry.language);
    ChangeText(entry.tile);
    if (engine::Node* shownPanel = panel.Get()) shownPanel->SetActive(false);
}

void ChangeLanguage::Init() {
    data.clear();
    for (const std::string& language : Translation::Languages()) data.push_back(Data{language, {}});
}

void ChangeLanguage::ShowCurrent() {
    for (const Data& entry : data) {
        if (entry.language == Translation::CurrentLanguage()) {
            ChangeText(entry.tile);
            return;
        }
    }
}

void ChangeLanguage::CreateEntries() {
    engine::Node* source = temp.Get();
    if (source == nullptr) return;
    // The listener keeps an index into data, so data must keep its order once the buttons exist.
    // It holds a Handle instead of a bare this and tests it on each click.
    for (std::size_t i = 0; i < data.size(); ++i) {
        engine::Node& entry = engine::Clone(*source, parent.Get());
        entry.SetActive(true);
        if (auto* label = entry.GetComponentInChildren<engine::Text>(true)) label->text = data[i].tile;
        if (auto* button = entry.GetComponent<engine::Button>())
            button->onClick.AddListener([self = engine::Handle<ChangeLanguage>(this), i] {
                if (ChangeLanguage* picker = self.Get()) picker->Choose(i);
            });
    }
}

}  // namespace game

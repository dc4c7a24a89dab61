#pragma once
// ChangeLanguage: the language picker. It lists one button per language under `parent` (copies
// of `temp`), shows the current language's name in `text`, and on a choice makes that language
// current, stores it under "Language", shows its name and hides `panel`.

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace game {

class ChangeLanguage : public engine::Component {
public:
    struct Data {
        std::string language;  // as the phrase tables name it: "Thai"
        std::string tile;      // as the player reads it: "ไทย"
    };

    /// Restores the stored language, shows the current one and creates the entries.
    void OnCreate() override;

    /// Shows s in `text`.
    void ChangeText(std::string_view s);
    /// Choosing entry index: the language becomes current and is remembered.
    void Choose(std::size_t index);
    /// Authoring aid, not called by the game: one entry per language of the tables, in their
    /// order, with an empty `tile`.
    void Init();

    // Scene configuration
    std::vector<Data> data;
    engine::Handle<engine::Text> text;  // the current language's name
    engine::Handle<engine::Node> temp;  // one entry: a button with a text inside
    engine::Handle<engine::Node> parent;
    engine::Handle<engine::Node> panel;

private:
    void ShowCurrent();
    void CreateEntries();
};

}  // namespace game
